#pragma once

#include <cstdint>

struct cMatrix;

// The image-description part of a texture: where the image sits in it, its engine format, and the factors that
// map image coordinates to texture coordinates when the texture is larger than the image.
struct cTextureInfo
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint32_t format = 0;
    float uScale = 1.0f, vScale = 1.0f, wScale = 1.0f;
    bool renderTarget = false;
    bool screenSized = false;

    // Fits a material layer's texture matrix to this texture: rows 1 to 3 scaled by u, v and w, the translation
    // by u and v; a render target's result is then pre-multiplied by the device's render-target adjustment.
    cMatrix& AdjustTextureMatrix(cMatrix& matrix) const;
};
