#pragma once

#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <vector>

// A vertex declaration of more elements than this is taken as damaged input.
constexpr uint32_t kMaxDeclarationElements = 64;

// Where each attribute sits inside one vertex, for a flexible vertex format or a declaration.
// Offsets are -1 for attributes the vertex does not have.
struct cVertexLayout
{
    static constexpr int kMaxTexSets = 8;

    uint32_t stride = 0;
    int position = -1;
    int positionComponents = 3; // 4 for pre-transformed (x, y, z, rhw) positions
    int normal = -1;
    int diffuse = -1;
    int specular = -1;
    int texCount = 0;
    int texOffset[kMaxTexSets] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int texComponents[kMaxTexSets] = {2, 2, 2, 2, 2, 2, 2, 2};
    bool pretransformed = false;
};

// Size in bytes of one vertex of the given flexible vertex format.
uint32_t GetFVFVertexSize(uint32_t fvf);
cVertexLayout LayoutFromFVF(uint32_t fvf);
// Elements up to (not including) the end marker; unknown element types are skipped with their real sizes.
cVertexLayout LayoutFromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements);
// Byte size of one declaration element type (0 for types this build does not know).
uint32_t DeclTypeSize(uint8_t type);
// Number of vertices a primitive count needs indices for.
uint32_t IndexCountForPrimitives(uint32_t primitiveType, uint32_t primitiveCount);
