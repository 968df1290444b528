#pragma once

#include "engine/graphics/device/cDirectXBuffer.h"
#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class cGpuVertexDeclaration;

// A vertex buffer with a flexible vertex format or a vertex declaration (format code 0xffffffff).
class cDirectXVertexBuffer : public cDirectXBufferKind<cDirectXVertexBuffer>
{
public:
    static constexpr uint32_t kDeclarationFormat = 0xffffffffu;

    cDirectXVertexBuffer();
    cDirectXVertexBuffer(uint32_t fvf, const D3DVERTEXELEMENT9* elements, uint32_t elementCount);

    // A format code, or kDeclarationFormat with elementCount elements whose last one is the end marker.
    void SetFormat(uint32_t fvf, const D3DVERTEXELEMENT9* elements, uint32_t elementCount);
    // Takes the other buffer's format (sharing its declaration) and drops this buffer's storage.
    void CopyFormat(const cDirectXVertexBuffer& other);
    // Count := n, grown as needed, and the n vertices written; clears the contents-lost flag.
    void Assign(const void* vertices, uint32_t n);
    // Writes the first min(n, count) vertices; the count stays.
    void SetData(const void* vertices, uint32_t n);
    // Byte offset of an element named by its FVF bit (D3DFVF_XYZ, D3DFVF_NORMAL, D3DFVF_DIFFUSE or texture set k
    // as (k + 1) << 8); the vertex size when the vertex has no such element.
    uint32_t GetElementOffset(uint32_t element) const;
    // Switches between the default pool (dynamic, in the device-resource list) and the managed pool; the storage
    // is dropped and made again by the next Resize or Assign.
    void SetDynamic(bool dynamic);

    void OnDeviceReset() override;

    uint32_t GetFVF() const { return m_fvf; }
    uint32_t GetStride() const { return GetElementSize(); }
    bool IsContentsLost() const { return m_contentsLost; }

protected:
    std::unique_ptr<cGpuBuffer> CreateGpuBuffer(cRenderDevice* device, uint32_t bytes) override;
    void BindTo(cRenderDevice* device, cGpuBuffer* gpu) override;

private:
    void DropStorage();
    // The device declaration, made on the main thread from the elements when first needed.
    cGpuVertexDeclaration* GetDeclaration();

    struct cDeclaration
    {
        std::vector<D3DVERTEXELEMENT9> elements; // without the end marker
        std::unique_ptr<cGpuVertexDeclaration> device;
    };

    std::shared_ptr<cDeclaration> m_pDeclaration;
    uint32_t m_fvf = 0;
    bool m_contentsLost = false;
};
