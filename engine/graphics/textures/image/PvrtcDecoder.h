#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of PVRTC data for one image of width x height: 8-byte blocks of 8 x 4 pixels (2 bits per pixel) or 4 x 4
// (4 bits per pixel), at least 2 x 2 blocks.
size_t PvrtcDataSize(uint32_t width, uint32_t height, bool twoBit);

// Decodes PVRTC data of width x height pixels (blocks in Morton order) into 4 bytes per pixel, red, green, blue,
// alpha, rows without padding. With `wrap` each pixel's block neighbourhood wraps around the image edges, without it
// the edges clamp. False, with `out` untouched, unless width and height are powers of two up to kMaxImageSide and
// `size` holds at least PvrtcDataSize bytes.
bool DecompressPvrtc(const uint8_t* data, size_t size, bool twoBit, uint32_t width, uint32_t height, bool wrap,
                     uint8_t* out);
