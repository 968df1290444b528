#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct cDecodedImage;

// DDS files: the 4-byte magic "DDS " and a 124-byte header, then the top level's pixels (further mip levels and
// faces follow; they are never read).
constexpr size_t kDdsHeaderBytes = 128;

struct cDdsHeader
{
    bool magic = false;  // the file starts with "DDS " and a header of size 124
    uint32_t width = 0;  // at byte 16
    uint32_t height = 0; // at byte 12
    uint32_t fourCC = 0; // the pixel format's four-character code, at byte 84
    // The device format of the top level: DXT1/3/5 from the four-character code, or one of the uncompressed
    // formats from the pixel format's bit masks; D3DFMT_UNKNOWN for anything else.
    uint32_t format = 0;
};

// Reads the header fields. False when fewer than 128 bytes are present.
bool ReadDdsHeader(const uint8_t* data, size_t size, cDdsHeader& header);
// True for data that starts like a DDS file.
bool IsDdsFile(const uint8_t* data, size_t size);
// The top level of a DDS file in its own format (ownFormat set). False, with the reason, for a pixel format this
// reader does not know, a size no texture can hold, or pixel data cut short.
bool DecodeDds(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error);

// The image as a DDS file (header and its one level), for the formats DecodeDds reads. False for any other format.
bool WriteDds(const cDecodedImage& image, std::vector<uint8_t>& file);
