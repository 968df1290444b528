#pragma once

#include <cstdint>

struct cDecodedImage;

// Conversion between the device formats a texture can hold (32-bit, R8G8B8, the 16-bit formats and the DXT block
// formats) through B, G, R, A bytes. 5- and 6-bit channels are widened by repeating their top bits and narrowed
// with rounding; the block formats are encoded through DxtCodec (partial edge blocks repeat the edge pixels).

// target := source in `format`, same size. False (target empty) for a format no texture can hold.
bool ConvertImage(const cDecodedImage& source, uint32_t format, cDecodedImage& target);

// Writes source, converted to the format, into `rows` rows of `pitch` bytes at destination (rows of blocks for the
// block formats); what does not fit is left out, so a destination smaller than the image is never overrun. False
// for a format no texture can hold.
bool WritePixels(const cDecodedImage& source, uint32_t format, uint8_t* destination, uint32_t pitch, uint32_t rows);
