/*
 * Keeps a vertex buffer whose layout is either a flexible vertex format code or an explicit list
 * of declaration elements, and turns that layout into a vertex size and element offsets. SetFormat
 * derives the stride and drops any storage. Assign grows the storage and writes vertices, while
 * SetData only overwrites vertices that already exist. BindTo sets the stream and then either the
 * format code or a device declaration. GetDeclaration builds that declaration lazily and rebuilds
 * it when the render device changes, and CopyFormat lets two buffers share one cDeclaration.
 * OnDeviceReset sets the contents-lost flag, and the next Assign clears it.
 */
#include "engine/graphics/device/cDirectXVertexBuffer.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/device/cGraphics.h"
#include "platform/gpu/VertexFormats.h"
#include "platform/gpu/cRenderDevice.h"

#include <algorithm>

namespace
{
// Position, normal and diffuse offsets come straight from the layout, and a negative offset means
// the vertex lacks that element, so the stride is returned. Texture sets are named by a count in
// the high bits.
uint32_t FvfElementOffset(uint32_t fvf, uint32_t element)
{
    const cVertexLayout layout = LayoutFromFVF(fvf);
    switch (element)
    {
    case D3DFVF_XYZ: return layout.position >= 0 ? uint32_t(layout.position) : layout.stride;
    case D3DFVF_NORMAL: return layout.normal >= 0 ? uint32_t(layout.normal) : layout.stride;
    case D3DFVF_DIFFUSE: return layout.diffuse >= 0 ? uint32_t(layout.diffuse) : layout.stride;
    default: break;
    }
    const uint32_t set = (element >> D3DFVF_TEXCOUNT_SHIFT);
    // The value is refused unless only texture-count bits are set and the set number is 1 to 8. A
    // refused value returns the vertex size.
    if (set == 0 || (element & ~D3DFVF_TEXCOUNT_MASK) != 0 || set > 8)
        return layout.stride;
    // Texture sets begin after the colours; set k starts k sets in, or at the end when the vertex has fewer.
    const int k = std::min<int>(int(set) - 1, layout.texCount);
    // For example, set 2 gives k = 1. With one texture set k is not below texCount, so the result
    // is the stride.
    if (k < layout.texCount)
        return uint32_t(layout.texOffset[k]);
    return layout.stride;
}
} // namespace

cDirectXVertexBuffer::cDirectXVertexBuffer() : cDirectXBufferKind(0, "vertex buffer lock failed")
{
}

// m_fvf starts at 0, so asking for format 0 returns early from SetFormat and leaves the element
// size the base set.
cDirectXVertexBuffer::cDirectXVertexBuffer(uint32_t fvf, const D3DVERTEXELEMENT9* elements, uint32_t elementCount)
    : cDirectXVertexBuffer()
{
    SetFormat(fvf, elements, elementCount);
}

void cDirectXVertexBuffer::DropStorage()
{
    // The count is zeroed before the storage is freed, so the count never exceeds a capacity of
    // zero.
    SetCountValue(0);
    Reallocate(0);
}

void cDirectXVertexBuffer::SetFormat(uint32_t fvf, const D3DVERTEXELEMENT9* elements, uint32_t elementCount)
{
    if (fvf == m_fvf)
        return;
    // Clearing the declaration first means a format-code buffer never keeps one, and
    // GetDeclaration then returns null.
    m_pDeclaration.reset();
    m_fvf = fvf;
    if (fvf == kDeclarationFormat)
    {
        if (!elements || elementCount == 0 || elementCount > kMaxDeclarationElements)
        {
            LOG_ERROR("vertex declaration of %u elements refused", unsigned(elementCount));
            // With a count of 1 the loop below copies nothing, so the stride is 0.
            elementCount = 1; // only the end marker: an empty vertex
        }
        auto declaration = std::make_shared<cDeclaration>();
        uint32_t stride = 0;
        // The last element is the end marker and is not copied. For example, a count of 3 copies
        // elements 0 and 1, and the stride is the sum of their type sizes.
        for (uint32_t i = 0; i + 1 < elementCount; ++i)
        {
            declaration->elements.push_back(elements[i]);
            stride += DeclTypeSize(elements[i].Type);
        }
        m_pDeclaration = std::move(declaration);
        SetElementSize(stride);
    }
    else
    {
        SetElementSize(GetFVFVertexSize(fvf));
    }
    // The old bytes no longer match the new stride, so allocated storage is freed.
    if (GetCapacity() > 0)
        DropStorage();
}

void cDirectXVertexBuffer::CopyFormat(const cDirectXVertexBuffer& other)
{
    m_fvf = other.m_fvf;
    // The cDeclaration is shared rather than copied, so a device declaration made for either
    // buffer serves both.
    m_pDeclaration = other.m_pDeclaration;
    SetElementSize(other.GetElementSize());
    DropStorage();
}

void cDirectXVertexBuffer::Assign(const void* vertices, uint32_t n)
{
    SetCountValue(0);
    m_contentsLost = false;
    if (n > GetCapacity())
        Reallocate(GrownCapacity(n));
    SetCountValue(n);
    // A stride of 0 (an empty declaration vertex) or no vertices writes nothing.
    if (n > 0 && GetStride() > 0)
        WriteFromStart(vertices, n, 2);
}

void cDirectXVertexBuffer::SetData(const void* vertices, uint32_t n)
{
    // The data is clamped to the current count and never grows it. With a count of 10 and n = 20,
    // 10 vertices are written.
    const uint32_t count = std::min(n, GetCount());
    if (count > 0)
        WriteFromStart(vertices, count, 2);
}

std::unique_ptr<cGpuBuffer> cDirectXVertexBuffer::CreateGpuBuffer(cRenderDevice* device, uint32_t bytes)
{
    // Declaration buffers pass format code 0 to the device.
    return device->CreateVertexBuffer(bytes, DeviceUsage(), m_fvf == kDeclarationFormat ? 0 : m_fvf, DevicePool());
}

cGpuVertexDeclaration* cDirectXVertexBuffer::GetDeclaration()
{
    cRenderDevice* device = cGraphics::GetRenderDevice();
    if (!m_pDeclaration || !device)
        return nullptr;
    cDeclaration& d = *m_pDeclaration;
    // The device declaration is rebuilt when there is none yet or when it was made on a different
    // render device.
    if (!d.device || d.device->GetDevice() != device)
    {
        std::vector<D3DVERTEXELEMENT9> elements = d.elements;
        // The stored elements lack the end marker, so it is appended to a copy here.
        elements.push_back(kDeclEnd);
        d.device = device->CreateVertexDeclaration(elements.data());
    }
    return d.device.get();
}

void cDirectXVertexBuffer::BindTo(cRenderDevice* device, cGpuBuffer* gpu)
{
    // Stream 0 is bound at offset 0, with the element size as the stride.
    device->SetStreamSource(static_cast<cGpuVertexBuffer*>(gpu), 0, GetStride());
    if (m_fvf == kDeclarationFormat)
        device->SetVertexDeclaration(GetDeclaration());
    else
        device->SetFVF(m_fvf);
    MarkBound();
}

uint32_t cDirectXVertexBuffer::GetElementOffset(uint32_t element) const
{
    if (m_fvf != kDeclarationFormat)
        return FvfElementOffset(m_fvf, element);
    uint32_t offset = 0;
    const uint32_t texSet = element >> D3DFVF_TEXCOUNT_SHIFT;
    // The offset is the sum of the sizes of the elements before the match. Diffuse is never
    // matched, so it yields the total vertex size. For example, with position FLOAT3, normal
    // FLOAT3 and texcoord 0 FLOAT2, texture set 1 returns 24.
    for (const D3DVERTEXELEMENT9& e : m_pDeclaration ? m_pDeclaration->elements : std::vector<D3DVERTEXELEMENT9>{})
    {
        const bool match = (element == D3DFVF_XYZ && e.Usage == D3DDECLUSAGE_POSITION) ||
                           (element == D3DFVF_NORMAL && e.Usage == D3DDECLUSAGE_NORMAL) ||
                           (texSet > 0 && (element & ~D3DFVF_TEXCOUNT_MASK) == 0 &&
                            e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex == texSet - 1);
        if (match)
            return offset;
        offset += DeclTypeSize(e.Type);
    }
    return offset;
}

void cDirectXVertexBuffer::SetDynamic(bool dynamic)
{
    // An unchanged setting leaves the list registration and the storage as they are.
    if (dynamic == IsDynamic())
        return;
    SetDynamicValue(dynamic);
    if (dynamic)
        Register(this);
    else
        Unregister(this);
    DropStorage();
}

void cDirectXVertexBuffer::OnDeviceReset()
{
    // After a reset the caller must call Assign again before the contents are valid.
    cDirectXBuffer::OnDeviceReset();
    m_contentsLost = true;
}
