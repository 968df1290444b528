#pragma once

#include <cstdint>

// One 4 x 4 block of the S3TC formats (D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5). Pixels are 16 B, G, R, A quads,
// row by row.
constexpr uint32_t kDxtBlockPixels = 16;

// Bytes of one block: 8 for DXT1, 16 for DXT3 and DXT5, 0 for any other format.
uint32_t DxtBlockBytes(uint32_t format);
// As Direct3D decodes them: DXT1 blocks whose first colour is not above the second have three colours and
// transparent black; DXT3 and DXT5 colour blocks always have four colours.
void DecodeDxtBlock(uint32_t format, const uint8_t* block, uint8_t* bgra);
// The colour part through stb_dxt; DXT3 alpha is the top 4 bits of each alpha, DXT5 alpha comes from stb_dxt too.
// DXT1 blocks come out opaque.
void EncodeDxtBlock(uint32_t format, const uint8_t* bgra, uint8_t* block);
