#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct cDecodedImage;

// Level 0 of surface 0 of a PVR texture, as the PVR reader found it.
struct sPvrImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Engine format of the pixels; PVRTC data is decoded to A8R8G8B8 (2).
    uint32_t format = 0;
    // The pixels inside the reader's input, rows without padding (every type but PVRTC).
    const uint8_t* source = nullptr;
    // Decoded PVRTC: red, green, blue, alpha per pixel, rows without padding.
    std::vector<uint8_t> decoded;

    const uint8_t* Pixels() const { return decoded.empty() ? source : decoded.data(); }
    bool OwnsPixels() const { return !decoded.empty(); }
};

// Reads a PVR texture (44- or 52-byte header) from the bytes. False for anything it does not accept: input that is
// not a PVR file quietly, a PVR file it refuses with a log line. `image->source` points into `data`.
bool ReadPvrImage(const uint8_t* data, size_t size, sPvrImage* image);

// Writes the image's pixels, converted from the file's layout to that of its engine format in memory (A8R8G8B8 as
// the bytes blue, green, red, alpha; R8G8B8 as blue, green, red; the 16-bit formats as little-endian values), one row
// of width texels every `pitch` bytes.
void CopyPvrPixels(const sPvrImage& image, uint8_t* texels, uint32_t pitch);

// The image layer's PVR reader: true when the data starts with a PVR header size (44 or 52), with the size the
// header gives; the decode gives the pixels in the format of their pixel type (the file's own).
bool ProbePvr(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height);
bool DecodePvr(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error);
