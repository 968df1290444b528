#pragma once

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/VertexFormats.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cRenderDevice;

// Base of every object a render device creates. The device knows its live objects so that binding slots never
// keep a destroyed one, and objects outliving their device stop talking to it.
class cGpuObject
{
public:
    explicit cGpuObject(cRenderDevice* device, uint32_t pool);
    virtual ~cGpuObject();
    cGpuObject(const cGpuObject&) = delete;
    cGpuObject& operator=(const cGpuObject&) = delete;

    cRenderDevice* GetDevice() const { return m_pDevice; }
    uint32_t GetPool() const { return m_pool; }

private:
    friend class cRenderDevice;
    cRenderDevice* m_pDevice;
    uint32_t m_pool;
};

// A vertex or index buffer. Every buffer keeps a CPU copy of its bytes (the OpenGL backend uploads the locked
// range on unlock; readers such as picking can look at the bytes at any time).
class cGpuBuffer : public cGpuObject
{
public:
    cGpuBuffer(cRenderDevice* device, uint32_t size, uint32_t usage, uint32_t pool);

    // size 0 locks from offset to the end. Fails for ranges outside the buffer and for a second lock.
    HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    HRESULT Unlock();

    uint32_t GetSize() const { return uint32_t(m_bytes.size()); }
    uint32_t GetUsage() const { return m_usage; }
    bool IsLocked() const { return m_locked; }
    const uint8_t* GetBytes() const { return m_bytes.data(); }
    // How many locks have ended: a reader that keeps something worked out from the bytes can tell that they may
    // have changed since.
    uint32_t GetLockCount() const { return m_locks; }

protected:
    // Called when a writable lock ends; the range is what was locked.
    virtual void OnWritten(uint32_t /*offset*/, uint32_t /*size*/, bool /*discard*/) {}

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_usage;
    bool m_locked = false;
    uint32_t m_locks = 0;
    uint32_t m_lockOffset = 0;
    uint32_t m_lockSize = 0;
    uint32_t m_lockFlags = 0;
};

class cGpuVertexBuffer : public cGpuBuffer
{
public:
    cGpuVertexBuffer(cRenderDevice* device, uint32_t size, uint32_t usage, uint32_t fvf, uint32_t pool)
        : cGpuBuffer(device, size, usage, pool), m_fvf(fvf)
    {
    }
    uint32_t GetFVF() const { return m_fvf; }

private:
    uint32_t m_fvf;
};

class cGpuIndexBuffer : public cGpuBuffer
{
public:
    cGpuIndexBuffer(cRenderDevice* device, uint32_t size, uint32_t usage, uint32_t pool)
        : cGpuBuffer(device, size, usage, pool)
    {
    }
    // 16-bit indices only.
    uint32_t GetFormat() const { return D3DFMT_INDEX16; }
};

class cGpuVertexDeclaration : public cGpuObject
{
public:
    cGpuVertexDeclaration(cRenderDevice* device, std::vector<D3DVERTEXELEMENT9> elements);
    const std::vector<D3DVERTEXELEMENT9>& GetElements() const { return m_elements; }
    const cVertexLayout& GetLayout() const { return m_layout; }

private:
    std::vector<D3DVERTEXELEMENT9> m_elements;
    cVertexLayout m_layout;
};

// A one-level texture. A lock gives CPU pixels in Direct3D's memory layout, rows top to bottom: the 32-bit formats
// as B, G, R, A bytes per pixel (the little-endian form of 0xAARRGGBB), R8G8B8 as B, G, R, the 16-bit formats as
// little-endian words, and the block formats as rows of 4 x 4 blocks (8 bytes for DXT1, 16 for DXT3 and DXT5).
// A device that holds the pixels itself lets go of the CPU copy once it has them (ReleasePixels); the next lock
// then starts from cleared pixels, so its owner writes the whole level, and ReadPixels fetches what the device
// holds.
class cGpuTexture : public cGpuObject
{
public:
    cGpuTexture(cRenderDevice* device, uint32_t width, uint32_t height, uint32_t usage, uint32_t format,
                uint32_t pool);

    // Locks the whole level; pitch receives the bytes per row.
    HRESULT LockRect(void** data, uint32_t* pitch, uint32_t flags);
    HRESULT UnlockRect();

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetFormat() const { return m_format; }
    uint32_t GetUsage() const { return m_usage; }
    bool IsRenderTarget() const { return (m_usage & D3DUSAGE_RENDERTARGET) != 0; }
    uint32_t GetPitch() const { return m_pitch; }
    // The CPU pixels; null once the device has let go of them.
    const uint8_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    // Bytes of the level at the pitch (pitch times rows).
    size_t GetLevelBytes() const { return size_t(m_pitch) * RowsOf(m_format, m_height); }
    // Copies the level as the device holds it into out (GetLevelBytes() bytes at the pitch); false when it
    // cannot be read.
    virtual bool ReadPixels(uint8_t* out) const;
    // Whether ReadPixels gives back exactly the bytes last written.
    virtual bool GivesBackExactPixels() const { return true; }

    // Bytes per row (per row of blocks for the block formats), 0 for formats this build cannot hold.
    static uint32_t PitchOf(uint32_t format, uint32_t width);
    // Rows of the pitch a level of the height has: the height, or its rows of 4 x 4 blocks (a last partial row
    // of blocks counts).
    static uint32_t RowsOf(uint32_t format, uint32_t height);
    static bool IsBlockFormat(uint32_t format);
    // A size of 1 .. kGpuMaxTextureSize on each side in a format this build can hold.
    static bool CanHold(uint32_t width, uint32_t height, uint32_t format);

protected:
    virtual void OnWritten() {}
    // Frees the CPU copy once the device holds the pixels.
    void ReleasePixels() { std::vector<uint8_t>().swap(m_pixels); }
    uint8_t* MutablePixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }

private:
    uint32_t m_width, m_height, m_usage, m_format, m_pitch;
    std::vector<uint8_t> m_pixels;
    bool m_locked = false;
    uint32_t m_lockFlags = 0;
};

// A depth-stencil surface in the default pool (so it must be let go before a reset, like every default-pool
// object). Render-target textures of these devices carry their own depth buffer; a separate surface is for
// owners that keep one of their own across resets.
class cGpuDepthSurface : public cGpuObject
{
public:
    cGpuDepthSurface(cRenderDevice* device, uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                     uint32_t multiSampleQuality)
        : cGpuObject(device, D3DPOOL_DEFAULT), m_width(width), m_height(height), m_format(format),
          m_multiSample(multiSample), m_multiSampleQuality(multiSampleQuality)
    {
    }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetFormat() const { return m_format; }
    uint32_t GetMultiSampleType() const { return m_multiSample; }
    uint32_t GetMultiSampleQuality() const { return m_multiSampleQuality; }

private:
    uint32_t m_width, m_height, m_format, m_multiSample, m_multiSampleQuality;
};

// An event query: Issue marks a point in the command stream; GetData tells whether the device has passed it.
class cGpuQuery : public cGpuObject
{
public:
    explicit cGpuQuery(cRenderDevice* device) : cGpuObject(device, D3DPOOL_SYSTEMMEM) {}
    virtual void Issue() = 0;
    // S_OK when every command before the last Issue has finished, else S_FALSE.
    virtual HRESULT GetData(uint32_t flags) = 0;
};
