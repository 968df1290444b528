#pragma once

#include "engine/graphics/device/cDeviceResource.h"
#include "engine/graphics/textures/cTextureInfo.h"
#include "engine/graphics/textures/image/cDecodedImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class cGpuTexture;
class cStream;

// The engine's texture: one level, with the image inside it (the level can be larger than the image where the
// device wants power-of-two sides; the scales map image coordinates to the level's). Its pixels start on the CPU
// in the level's format; the device texture is made and filled from them on the main thread when the texture is
// first bound or drawn into, so textures made on the loading thread never touch the device there. Where the
// device cannot sample a block format, the upload decodes it to A8R8G8B8; the level keeps its format. Render
// targets are device resources: they let go of the device texture before a reset and come back (empty) after it.
// Once uploaded, a texture that is not a render target lets go of its CPU pixels, since the device holds them:
// a lock, a copy or the device going away (a reset, the end) reads them back first, and a texture locked after
// its upload keeps its CPU pixels from then on, because its owner rewrites them.
class cDirectXTexture : public cDeviceResource, public cTextureInfo
{
public:
    cDirectXTexture();
    ~cDirectXTexture() override;

    // A blank texture; width and height 0 mean screen sized (the current video mode's size). False, leaving the
    // texture empty, for formats this build cannot hold or sizes out of range.
    bool Create(uint32_t width, uint32_t height, uint32_t engineFormat, uint32_t pool, bool renderTarget);
    // From a whole image file: the stream's bytes from its position to its end. Engine format 0 keeps a DDS's own
    // format and gives other files the default load format. Pool managed, else system memory.
    bool CreateFromImage(cStream& stream, uint32_t engineFormat, bool managed);
    bool CreateFromImageData(const uint8_t* data, size_t size, uint32_t engineFormat, bool managed);
    // From decoded pixels (the image readers' output), converted to the engine format (0 as above). An image
    // already in the level's format and size becomes the level as it is, without a copy.
    bool CreateFromDecoded(cDecodedImage image, uint32_t engineFormat, uint32_t pool);
    // A managed texture from raw pixels of the format (rows of blocks for DXT); sourcePitch 0 means size / height.
    // Only the bytes given are read: a short buffer leaves the rest of the texture cleared.
    bool CreateFromRawData(uint32_t width, uint32_t height, uint32_t engineFormat, const void* data, uint32_t size,
                           uint32_t sourcePitch);
    // Becomes a copy of the other texture (its pixels and description).
    void Assign(const cDirectXTexture& other);

    bool HasTexture() const { return m_level.width > 0; }
    // Size and device format of the level.
    uint32_t GetWidth() const { return m_level.width; }
    uint32_t GetHeight() const { return m_level.height; }
    uint32_t GetLevelFormat() const { return m_level.format; }
    uint32_t GetPool() const { return m_pool; }

    // Level 0 in its own format; pitch is bytes per row (per row of blocks for DXT), height the level's height.
    // Null (logged "texture lock failed") when there is no texture.
    void* Lock(uint32_t* pitch, uint32_t* height);
    void Unlock();
    void Bind(uint32_t stage);
    // The image becomes width x height inside the level; returns the engine format.
    uint32_t SetImageSize(uint32_t width, uint32_t height);
    // Level width x height x bytes per pixel (3 for R8G8B8, 2 for the 16-bit formats, 4 for all others).
    uint32_t GetMemorySize() const;

    // The device texture with the pixels uploaded; null without a device. Main thread only.
    cGpuTexture* GetGpuTexture();
    // Whether the level's pixels are on the CPU (false once only the device holds them).
    bool HasCpuPixels() const { return !m_level.bytes.empty(); }

    void OnDeviceLost() override;
    void OnDeviceReset() override;

private:
    void Release();
    // Sizes the level (cleared) and fills in the description; false (texture empty) when the device could not
    // make it.
    bool MakeLevel(uint32_t width, uint32_t height, uint32_t engineFormat, uint32_t pool);
    // The same with the image's pixels as the level.
    bool AdoptLevel(cDecodedImage&& image, uint32_t engineFormat, uint32_t pool);
    void DescribeLevel(uint32_t engineFormat, uint32_t pool);
    void ComputeScales();
    // The CPU pixels go once the device holds them (and joins the device resources, so that they come back
    // before the device texture goes).
    void LetGoOfCpuPixels(bool decodedForDevice);
    // The level's pixels as the device holds them, into image (sized like the level); false without them.
    bool ReadBackLevel(cDecodedImage& image) const;
    // Brings back the CPU pixels the texture let go of; false (logged) when the device no longer has them.
    bool RestoreCpuPixels();

    cDecodedImage m_level;
    std::unique_ptr<cGpuTexture> m_pGpu;
    uint32_t m_pool = 0x7fffffffu;
    bool m_dirty = false;
    // Locked after its upload: its owner edits the pixels, so they stay on the CPU.
    bool m_keepCpuPixels = false;
};

// Clears the texture of a stage (the counterpart of cDirectXTexture::Bind).
void UnbindTexture(uint32_t stage);
// A new screen-sized A8R8G8B8 render target (the render-target pool's kind).
cDirectXTexture* CreateScreenRenderTarget();
// A new 1 x 1 opaque white texture.
cDirectXTexture* CreateWhiteTexture();
// A new 2 x 2 magenta and black checker: what a surface shows whose picture is missing, so the fault is seen
// instead of another picture standing in for it.
cDirectXTexture* CreateMissingTextureChecker();
// Alpha of each colour texel := the mean of the alpha texture's red, green and blue there, over the area both
// images cover. False when the colour texture is not A8R8G8B8 or the alpha texture is in a format without colour
// channels (the merge needs 4-byte colour texels and readable alpha texels).
bool MergeAlphaFromTexture(cDirectXTexture& colour, cDirectXTexture& alpha, const cTextureInfo& colourInfo,
                           const cTextureInfo& alphaInfo);
