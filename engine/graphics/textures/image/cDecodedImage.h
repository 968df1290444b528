#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The pixels of one picture in a device format (a D3DFMT_* value), in Direct3D's memory layout: rows top to bottom,
// `pitch` bytes apart; for the block formats each row is a row of 4 x 4 blocks. Every image reader produces one.
struct cDecodedImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    uint32_t pitch = 0;
    std::vector<uint8_t> bytes;
    // The file chose its pixel format (a DDS does); a load that asks for no particular format keeps it.
    bool ownFormat = false;
    // The picture's own size where it sits in the top-left corner of a larger image (a GIM in its power-of-two
    // texture); 0 x 0 means the picture is the whole image.
    uint32_t pictureWidth = 0;
    uint32_t pictureHeight = 0;

    // Sizes the bytes for width x height pixels of the format, zeroed. False (leaving the image empty) for a size
    // or format no texture can hold.
    bool Allocate(uint32_t newWidth, uint32_t newHeight, uint32_t newFormat);
    // Rows of `pitch` bytes the image has (rows of blocks for the block formats).
    uint32_t RowCount() const;
    uint8_t* Row(uint32_t row) { return bytes.data() + size_t(row) * pitch; }
    const uint8_t* Row(uint32_t row) const { return bytes.data() + size_t(row) * pitch; }
};
