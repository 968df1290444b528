/*
 * Turns a flexible-vertex-format bit mask, or a vertex declaration, into a cVertexLayout of byte
 * offsets, and counts the indices that primitive types need. In an FVF the attributes follow a
 * fixed order: position, normal, point size, diffuse, specular, then texture sets. Each is packed
 * right after the one before, so the stride is the final running offset. A declaration gives its
 * offsets directly, and its stride is the furthest byte any element reaches.
 */
#include "platform/gpu/VertexFormats.h"

namespace
{
uint32_t PositionSize(uint32_t fvf)
{
    // Only the masked position field is switched on. For example, XYZB2 is 12 bytes of position
    // plus two 4-byte weights, which makes 20. An unknown code gives 0, and LayoutFromFVF then
    // treats the vertex as having no position.
    switch (fvf & D3DFVF_POSITION_MASK)
    {
    case D3DFVF_XYZ: return 12;
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZW:
    case D3DFVF_XYZB1: return 16;
    case D3DFVF_XYZB2: return 20;
    case D3DFVF_XYZB3: return 24;
    case D3DFVF_XYZB4: return 28;
    case D3DFVF_XYZB5: return 32;
    default: return 0;
    }
}

// The two size bits of texture set k: 0 two floats, 1 three, 2 four, 3 one.
int TexSetComponents(uint32_t fvf, int k)
{
    // Indexed by the two size bits: code 0 is two floats, 1 is three, 2 is four and 3 is one.
    static const int kComponents[4] = {2, 3, 4, 1};
    // Set k's bits start at bit 16 + 2k. If fvf has bits 18 and 19 set to 1, set 1 gets 3
    // components.
    return kComponents[(fvf >> (16 + 2 * k)) & 3];
}
} // namespace

cVertexLayout LayoutFromFVF(uint32_t fvf)
{
    cVertexLayout layout;
    uint32_t offset = 0;
    if (PositionSize(fvf) > 0)
    {
        layout.position = 0;
        // Only XYZRHW counts as pretransformed. XYZW and the blend-weight forms keep 3 position
        // components, and their extra floats just move the offsets.
        layout.pretransformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
        layout.positionComponents = layout.pretransformed ? 4 : 3;
        offset = PositionSize(fvf);
    }
    if (fvf & D3DFVF_NORMAL)
    {
        layout.normal = int(offset);
        offset += 12;
    }
    // The point size takes 4 bytes, but no offset is recorded for it.
    if (fvf & D3DFVF_PSIZE)
        offset += 4;
    if (fvf & D3DFVF_DIFFUSE)
    {
        layout.diffuse = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
    {
        layout.specular = int(offset);
        offset += 4;
    }
    int sets = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // The field can say up to 15 sets, but the layout holds at most 8, so any sets past 8 are
    // dropped. The stride then counts only the first 8.
    if (sets > cVertexLayout::kMaxTexSets)
        sets = cVertexLayout::kMaxTexSets;
    layout.texCount = sets;
    for (int k = 0; k < sets; ++k)
    {
        layout.texOffset[k] = int(offset);
        layout.texComponents[k] = TexSetComponents(fvf, k);
        offset += uint32_t(layout.texComponents[k]) * 4;
    }
    // Worked case for XYZ | NORMAL | DIFFUSE | TEX1: position at 0, normal at 12, diffuse at 24
    // and set 0 at 28 with two floats. That gives a stride of 36.
    layout.stride = offset;
    return layout;
}

uint32_t GetFVFVertexSize(uint32_t fvf)
{
    return LayoutFromFVF(fvf).stride;
}

uint32_t DeclTypeSize(uint8_t type)
{
    switch (type)
    {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4: return 4;
    default: return 0;
    }
}

cVertexLayout LayoutFromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements)
{
    cVertexLayout layout;
    // end keeps the furthest byte any element reaches, so the order of elements and any gaps
    // between them do not matter. FLOAT3 at 0 plus FLOAT2 at 24 gives a stride of 32.
    uint32_t end = 0;
    for (const D3DVERTEXELEMENT9& e : elements)
    {
        if (e.Stream == 0xff || e.Type == D3DDECLTYPE_UNUSED)
            break;
        // An unknown type has size 0. It adds nothing to the stride and has 0 components, which
        // every usage check below turns down.
        const uint32_t size = DeclTypeSize(e.Type);
        if (e.Offset + size > end)
            end = e.Offset + size;
        const int components = int(size / 4);
        switch (e.Usage)
        {
        case D3DDECLUSAGE_POSITION:
            // Only the first position with at least two floats is used, and later ones are
            // ignored.
            if (layout.position < 0 && components >= 2)
            {
                layout.position = e.Offset;
                layout.positionComponents = components;
            }
            break;
        case D3DDECLUSAGE_NORMAL:
            if (layout.normal < 0 && components == 3)
                layout.normal = e.Offset;
            break;
        case D3DDECLUSAGE_COLOR:
            // There is no "first only" test here, so a later D3DCOLOR element with UsageIndex 0
            // overwrites an earlier one.
            if (e.Type == D3DDECLTYPE_D3DCOLOR && e.UsageIndex == 0)
                layout.diffuse = e.Offset;
            break;
        case D3DDECLUSAGE_TEXCOORD:
            // Only the float types (FLOAT1 to FLOAT4) qualify. texCount becomes the highest index
            // seen plus 1, so a set number that was skipped keeps offset -1.
            if (e.UsageIndex < cVertexLayout::kMaxTexSets && e.Type <= D3DDECLTYPE_FLOAT4)
            {
                layout.texOffset[e.UsageIndex] = e.Offset;
                layout.texComponents[e.UsageIndex] = components;
                if (e.UsageIndex + 1 > layout.texCount)
                    layout.texCount = e.UsageIndex + 1;
            }
            break;
        default: break;
        }
    }
    layout.stride = end;
    return layout;
}

uint32_t IndexCountForPrimitives(uint32_t primitiveType, uint32_t primitiveCount)
{
    // A count of 0 gives 0 for every type, so strips and fans do not report 1 or 2.
    if (primitiveCount == 0)
        return 0;
    switch (primitiveType)
    {
    case D3DPT_POINTLIST: return primitiveCount;
    case D3DPT_LINELIST: return primitiveCount * 2;
    // n joined line segments share their ends, so they need n + 1 vertices.
    case D3DPT_LINESTRIP: return primitiveCount + 1;
    case D3DPT_TRIANGLELIST: return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    // After the first triangle, each new triangle adds one vertex: n triangles need n + 2.
    case D3DPT_TRIANGLEFAN: return primitiveCount + 2;
    // An unknown type needs no indices.
    default: return 0;
    }
}
