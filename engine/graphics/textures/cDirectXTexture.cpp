/*
 * Keeps each texture's single level as a CPU image and uploads it to the device lazily. Every
 * creation path first releases, then sizes the level through MakeLevel or AdoptLevel, which both
 * check that the device can make it and set the image rectangle; the loading paths then narrow the
 * rectangle to the picture and compute the scales. GetGpuTexture makes the device texture on first
 * use, copies the level in while it is dirty, and may then drop the CPU bytes. Lock, Assign and
 * OnDeviceLost bring those bytes back through ReadBackLevel. Register and Unregister add the
 * texture to, or remove it from, the device resources.
 */
#include "engine/graphics/textures/cDirectXTexture.h"

#include "engine/core/geometry/GeometryMath.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/PixelConversion.h"
#include "platform/gpu/cRenderDevice.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// True only when a device exists and its caps demand power-of-two sides; without a device nothing
// is rounded.
bool DeviceWantsPowerOfTwo()
{
    const cRenderDevice* device = cGraphics::GetRenderDevice();
    return device && (device->GetDeviceCaps().TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
}

// Whether the device would make a level of this size and format (block formats it cannot sample are decoded at
// upload, so they count as makeable).
bool DeviceCanMake(uint32_t width, uint32_t height, uint32_t d3dFormat)
{
    // A size the GPU texture type cannot hold is refused first. On a power-of-two device both
    // sides must then already be powers of two, so 256 x 128 passes and 300 x 128 fails.
    if (!cGpuTexture::CanHold(width, height, d3dFormat))
        return false;
    return !DeviceWantsPowerOfTwo() || (IsPowerOfTwo(width) && IsPowerOfTwo(height));
}

void LogCreateFailure(uint32_t width, uint32_t height)
{
    LOG_ERROR("Create texture failed ( %x ) w: %i, h: %i", unsigned(E_FAIL), int(width), int(height));
}
} // namespace

cDirectXTexture::cDirectXTexture() = default;

cDirectXTexture::~cDirectXTexture()
{
    Release();
}

void cDirectXTexture::Release()
{
    // The graphics device is told to forget this texture only when it exists and a device texture
    // was made.
    Unregister(this);
    if (cGraphics::IsCreated() && m_pGpu)
        cGraphics::GetInstance()->ForgetTexture(this);
    // Every member goes back to the values of a new texture, the cTextureInfo base included, so
    // each creation path can start from Release.
    m_pGpu.reset();
    m_level = cDecodedImage{};
    m_pool = 0x7fffffffu;
    m_dirty = false;
    m_keepCpuPixels = false;
    static_cast<cTextureInfo&>(*this) = cTextureInfo{};
}

bool cDirectXTexture::MakeLevel(uint32_t width, uint32_t height, uint32_t engineFormat, uint32_t pool)
{
    const uint32_t d3dFormat = EngineFormatToD3DFormat(engineFormat);
    // The device check runs before the allocation, so a refused size allocates nothing.
    if (!DeviceCanMake(width, height, d3dFormat) || !m_level.Allocate(width, height, d3dFormat))
        return false;
    DescribeLevel(engineFormat, pool);
    return true;
}

bool cDirectXTexture::AdoptLevel(cDecodedImage&& image, uint32_t engineFormat, uint32_t pool)
{
    // Adopts only a buffer laid out exactly as the level would be: the pitch that PitchOf gives
    // and one pitch per row (or per row of blocks), so later row arithmetic and the upload stay
    // inside the bytes.
    const bool wellFormed =
        image.pitch == cGpuTexture::PitchOf(image.format, image.width) &&
        image.bytes.size() == size_t(image.pitch) * cGpuTexture::RowsOf(image.format, image.height);
    if (!wellFormed || !DeviceCanMake(image.width, image.height, image.format))
        return false;
    m_level = std::move(image);
    // The adopted image is marked as not carrying its own format, and its picture size is cleared;
    // the caller sets right and bottom itself.
    m_level.ownFormat = false;
    m_level.pictureWidth = m_level.pictureHeight = 0;
    DescribeLevel(engineFormat, pool);
    return true;
}

void cDirectXTexture::DescribeLevel(uint32_t engineFormat, uint32_t pool)
{
    // Marks the level dirty so that the next GetGpuTexture uploads it, and makes the image
    // rectangle the whole level; loaders narrow it afterwards.
    m_pool = pool;
    m_dirty = true;
    left = top = 0;
    right = int32_t(m_level.width);
    bottom = int32_t(m_level.height);
    format = engineFormat;
}

void cDirectXTexture::ComputeScales()
{
    // Scale is image size over level size: a 300 x 200 image in a 512 x 256 level gives u
    // 0.5859375 and v 0.78125. An empty level gives 1.
    uScale = m_level.width ? float(right) / float(m_level.width) : 1.0f;
    vScale = m_level.height ? float(bottom) / float(m_level.height) : 1.0f;
    wScale = 1.0f;
}

bool cDirectXTexture::Create(uint32_t width, uint32_t height, uint32_t engineFormat, uint32_t pool, bool renderTarget)
{
    Release();
    // Width and height both 0 ask for the current mode's size; without a graphics instance they
    // stay 0, and MakeLevel is asked for 0 x 0.
    const bool screenSized = width == 0 && height == 0;
    if (screenSized && cGraphics::IsCreated())
    {
        // A negative mode size is clamped to 0.
        width = uint32_t(std::max(cGraphics::GetInstance()->GetCurrentMode().width, 0));
        height = uint32_t(std::max(cGraphics::GetInstance()->GetCurrentMode().height, 0));
    }
    // The device draws into 32-bit targets only.
    const bool targetFormatOk = !renderTarget || engineFormat == ENGINE_FORMAT_A8R8G8B8 ||
                                engineFormat == ENGINE_FORMAT_X8R8G8B8;
    // On failure Release runs again, so a half-described texture is left empty before the log
    // line.
    if (!targetFormatOk || !MakeLevel(width, height, engineFormat, pool))
    {
        Release();
        LogCreateFailure(width, height);
        return false;
    }
    this->renderTarget = renderTarget;
    this->screenSized = screenSized;
    // Only render targets join the device resources here; other textures join when they let go of
    // their CPU pixels.
    if (renderTarget)
        Register(this);
    return true;
}

bool cDirectXTexture::CreateFromImage(cStream& stream, uint32_t engineFormat, bool managed)
{
    // Reads from the current position to the end. A position at or past the end gives an empty
    // buffer, and a short read shrinks the buffer to the bytes actually read.
    const uint32_t start = stream.Seek(0, cStream::ORIGIN_CURRENT);
    const uint32_t size = stream.GetSize();
    std::vector<uint8_t> bytes(start < size ? size - start : 0);
    bytes.resize(bytes.empty() ? 0 : stream.Read(bytes.data(), uint32_t(bytes.size())));
    return CreateFromImageData(bytes.data(), bytes.size(), engineFormat, managed);
}

bool cDirectXTexture::CreateFromImageData(const uint8_t* data, size_t size, uint32_t engineFormat, bool managed)
{
    Release();
    // Managed keeps a device copy the runtime can restore; otherwise the level is made in system
    // memory.
    const uint32_t pool = managed ? D3DPOOL_MANAGED : D3DPOOL_SYSTEMMEM;
    cDecodedImage image;
    std::string error;
    // On a decode failure the reader's message is logged and the texture stays released, with no
    // level.
    if (!DecodeImageFile(data, size, image, &error))
    {
        LOG_ERROR("image of %u bytes not read: %s", unsigned(size), error.c_str());
        LOG_ERROR("Loading image failed: %x", unsigned(E_FAIL));
        return false;
    }
    return CreateFromDecoded(std::move(image), engineFormat, pool);
}

bool cDirectXTexture::CreateFromDecoded(cDecodedImage image, uint32_t engineFormat, uint32_t pool)
{
    Release();
    // Format 0 takes the image's own device format when the reader marks it as its own, and the
    // default load format otherwise. An own format missing from the table maps to
    // ENGINE_FORMAT_NONE.
    if (engineFormat == ENGINE_FORMAT_NONE)
        engineFormat = image.ownFormat ? D3DFormatToEngineFormat(image.format) : cGraphics::GetDefaultTextureFormat();
    // A device that wants power-of-two sides gets the image in the top-left corner of a larger level.
    const bool round = DeviceWantsPowerOfTwo();
    // On a power-of-two device a 300 x 200 image gets a 512 x 256 level. The reader's picture
    // size, when set, wins over the image size for the rectangle.
    const uint32_t width = round ? NextPowerOfTwo(image.width) : image.width;
    const uint32_t height = round ? NextPowerOfTwo(image.height) : image.height;
    const int32_t pictureWidth = int32_t(image.pictureWidth ? image.pictureWidth : image.width);
    const int32_t pictureHeight = int32_t(image.pictureHeight ? image.pictureHeight : image.height);
    // The image is adopted without a copy only when it has pixels, the wanted device format and
    // exactly the level size. AdoptLevel is tested last and moves the image only once its own
    // checks pass, so a refusal leaves the image intact for the copy path.
    const bool adopted = !image.bytes.empty() && image.format == EngineFormatToD3DFormat(engineFormat) &&
                         image.width == width && image.height == height &&
                         AdoptLevel(std::move(image), engineFormat, pool);
    // An image without pixels never gets a level.
    const bool made = adopted || (!image.bytes.empty() && MakeLevel(width, height, engineFormat, pool));
    if (!made)
    {
        Release();
        LogCreateFailure(uint32_t(pictureWidth), uint32_t(pictureHeight));
        return false;
    }
    // The copy path converts into the level's format; texels outside the image stay as MakeLevel
    // cleared them.
    if (!adopted)
        WritePixels(image, m_level.format, m_level.bytes.data(), m_level.pitch, m_level.RowCount());
    // Right and bottom come from the picture, not the level, so the scales map image coordinates
    // into a padded level.
    right = pictureWidth;
    bottom = pictureHeight;
    ComputeScales();
    return true;
}

bool cDirectXTexture::CreateFromRawData(uint32_t width, uint32_t height, uint32_t engineFormat, const void* data,
                                        uint32_t size, uint32_t sourcePitch)
{
    Release();
    // Tries the exact size first, then the next power of two on each side, for example 100 x 60
    // and then 128 x 64, both managed.
    if (!MakeLevel(width, height, engineFormat, D3DPOOL_MANAGED) &&
        !MakeLevel(NextPowerOfTwo(width), NextPowerOfTwo(height), engineFormat, D3DPOOL_MANAGED))
    {
        Release();
        LogCreateFailure(width, height);
        return false;
    }
    right = int32_t(width);
    bottom = int32_t(height);
    ComputeScales();
    // The level starts cleared, so padding around the image and rows the data does not reach stay zero. A block
    // format keeps a last partial row of blocks.
    const bool blocks = cGpuTexture::IsBlockFormat(m_level.format);
    // Block formats copy whole rows of blocks at the level pitch for the given width. Other
    // formats use the caller's pitch or size divided by height, so 12000 bytes over 100 rows gives
    // 120 bytes per row.
    const uint32_t rowBytes = blocks ? cGpuTexture::PitchOf(m_level.format, width)
                                     : (sourcePitch ? sourcePitch : size / std::max(height, 1u));
    const uint32_t rows = cGpuTexture::RowsOf(m_level.format, height);
    const auto* source = static_cast<const uint8_t*>(data);
    // Stops at null data, a zero row size, the last row, or the first row starting past the data.
    // Each copy is clipped to the level pitch, the source row and the bytes left, so a short
    // buffer leaves the later rows cleared.
    for (uint32_t row = 0; source && rowBytes && row < rows; ++row)
    {
        const size_t offset = size_t(row) * rowBytes;
        if (offset >= size)
            break;
        const size_t count = std::min({size_t(m_level.pitch), size_t(rowBytes), size - offset});
        std::memcpy(m_level.Row(row), source + offset, count);
    }
    return true;
}

void cDirectXTexture::Assign(const cDirectXTexture& other)
{
    if (&other == this)
        return;
    Release();
    // Copies the description and the CPU level.
    static_cast<cTextureInfo&>(*this) = other;
    m_level = other.m_level;
    // When the other texture has let go of its CPU pixels, they are read back from its device
    // texture into this copy; the other is not changed.
    if (other.HasTexture() && !other.HasCpuPixels())
        other.ReadBackLevel(m_level);
    m_pool = other.m_pool;
    // Release left this texture without a device texture, so a copied level is marked for upload
    // on first use.
    m_dirty = HasTexture();
    if (renderTarget && HasTexture())
        Register(this);
}

void* cDirectXTexture::Lock(uint32_t* pitch, uint32_t* height)
{
    if (!HasTexture())
    {
        LOG_ERROR("texture lock failed");
        *pitch = 0;
        *height = 0;
        return nullptr;
    }
    // Pixels that only the device held are read back first, so the caller edits the current image.
    RestoreCpuPixels();
    // An owner that edits the pixels after the upload does so again: they stay on the CPU.
    m_keepCpuPixels = m_keepCpuPixels || m_pGpu != nullptr;
    *pitch = m_level.pitch;
    *height = m_level.height;
    // Locking always marks the level dirty, so the next GetGpuTexture uploads the edits.
    m_dirty = true;
    return m_level.bytes.data();
}

// Empty: Lock hands out the CPU level itself, so there is nothing to copy back here.
void cDirectXTexture::Unlock()
{
}

void cDirectXTexture::Bind(uint32_t stage)
{
    cGraphics::GetInstance()->SetTexture(stage, this);
}

// Only the image rectangle, format and scales change; the level keeps its size. A 64 x 64 image
// set in a 128 x 128 level gives scales of 0.5.
uint32_t cDirectXTexture::SetImageSize(uint32_t width, uint32_t height)
{
    left = top = 0;
    right = int32_t(width);
    bottom = int32_t(height);
    format = D3DFormatToEngineFormat(m_level.format);
    ComputeScales();
    return format;
}

uint32_t cDirectXTexture::GetMemorySize() const
{
    uint32_t bytesPerPixel = 4;
    switch (m_level.format)
    {
    case D3DFMT_R8G8B8: bytesPerPixel = 3; break;
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: bytesPerPixel = 2; break;
    default: break;
    }
    return m_level.width * m_level.height * bytesPerPixel;
}

cGpuTexture* cDirectXTexture::GetGpuTexture()
{
    cRenderDevice* device = cGraphics::GetRenderDevice();
    if (!device || !HasTexture())
        return nullptr;
    // A device texture from another device is dropped after its pixels are read back to the CPU,
    // and a new one is made below.
    if (m_pGpu && m_pGpu->GetDevice() != device)
    {
        RestoreCpuPixels();
        m_pGpu.reset();
    }
    // A block format the device cannot sample is uploaded decoded.
    const bool decode = cGpuTexture::IsBlockFormat(m_level.format) && !device->SupportsTextureFormat(m_level.format);
    // A block format the device lacks is uploaded as A8R8G8B8 while the level keeps its block
    // format.
    const uint32_t gpuFormat = decode ? uint32_t(D3DFMT_A8R8G8B8) : m_level.format;
    if (!m_pGpu)
    {
        // Render targets are made with render-target usage in the default pool; other textures use
        // the pool chosen at creation.
        m_pGpu = device->CreateTexture(m_level.width, m_level.height,
                                       renderTarget ? uint32_t(D3DUSAGE_RENDERTARGET) : 0u, gpuFormat,
                                       renderTarget ? uint32_t(D3DPOOL_DEFAULT) : m_pool);
        if (!m_pGpu)
        {
            LOG_WARNING("device texture creation failed: %s", device->GetErrorText().c_str());
            return nullptr;
        }
        // A new render target is not filled, since its CPU level only gives its size; any other
        // new texture is uploaded at once.
        m_dirty = !renderTarget;
    }
    if (m_dirty)
    {
        void* bits = nullptr;
        uint32_t pitch = 0;
        if (GpuSucceeded(m_pGpu->LockRect(&bits, &pitch, 0)))
        {
            // WritePixels converts the level into the device format while copying, one pitch per
            // row.
            WritePixels(m_level, gpuFormat, static_cast<uint8_t*>(bits), pitch,
                        cGpuTexture::RowsOf(gpuFormat, m_level.height));
            m_pGpu->UnlockRect();
        }
        m_dirty = false;
        // The CPU bytes can go only after an upload, and only under the conditions
        // LetGoOfCpuPixels checks.
        LetGoOfCpuPixels(decode);
    }
    return m_pGpu.get();
}

void cDirectXTexture::LetGoOfCpuPixels(bool decodedForDevice)
{
    // A decoded upload cannot be read back in the level's format, nor can a device copy that is not exact.
    if (renderTarget || decodedForDevice || m_keepCpuPixels || !m_pGpu->GivesBackExactPixels())
        return;
    // Swapping with an empty vector frees the storage, which clear would keep. Joining the device
    // resources lets OnDeviceLost read the pixels back before the device texture goes.
    std::vector<uint8_t>().swap(m_level.bytes);
    Register(this);
}

bool cDirectXTexture::ReadBackLevel(cDecodedImage& image) const
{
    std::vector<uint8_t>& bytes = image.bytes;
    // The target is sized and zeroed first, so a failed read leaves a cleared level of the right
    // size. The read needs the same format and byte count on both sides.
    bytes.assign(size_t(m_level.pitch) * m_level.RowCount(), 0);
    const bool readable = m_pGpu && m_pGpu->GetFormat() == m_level.format &&
                          m_pGpu->GetLevelBytes() == bytes.size() && m_pGpu->ReadPixels(bytes.data());
    if (!readable)
        LOG_ERROR("The pixels of a %u x %u texture could not be read back from the device; it shows cleared",
                  unsigned(m_level.width), unsigned(m_level.height));
    return readable;
}

bool cDirectXTexture::RestoreCpuPixels()
{
    // A texture that still has its CPU bytes succeeds without touching the device.
    return HasCpuPixels() || ReadBackLevel(m_level);
}

void cDirectXTexture::OnDeviceLost()
{
    // Textures that are not render targets leave the device resources once their pixels are back
    // on the CPU; render targets stay registered so they are made again after the reset.
    if (!renderTarget)
    {
        // Only the device holds the pixels: they come back before the device texture goes.
        RestoreCpuPixels();
        Unregister(this);
    }
    if (cGraphics::IsCreated())
    {
        cGraphics* graphics = cGraphics::GetInstance();
        // Every stage is cleared before the device texture is released, so no stage still refers
        // to it.
        for (uint32_t stage = 0; stage < cGraphicsBase::kStageCount; ++stage)
            graphics->SetTexture(stage, nullptr);
        graphics->ForgetTexture(this);
    }
    m_pGpu.reset();
}

void cDirectXTexture::OnDeviceReset()
{
    // The device texture comes back (empty) on first use; a screen-sized one at the new screen size. The scales
    // stay as they were.
    if (!screenSized || !cGraphics::IsCreated())
        return;
    const cVideoMode& mode = cGraphics::GetInstance()->GetCurrentMode();
    const uint32_t width = uint32_t(std::max(mode.width, 0)), height = uint32_t(std::max(mode.height, 0));
    // When the allocation fails, the old rectangle and level description stay, and the failure is
    // logged.
    if (!m_level.Allocate(width, height, EngineFormatToD3DFormat(format)))
    {
        LogCreateFailure(width, height);
        return;
    }
    right = int32_t(width);
    bottom = int32_t(height);
}

void UnbindTexture(uint32_t stage)
{
    cGraphics::GetInstance()->SetTexture(stage, nullptr);
}

cDirectXTexture* CreateScreenRenderTarget()
{
    auto* texture = new cDirectXTexture();
    // On failure the caller still gets the texture, empty (HasTexture false).
    texture->Create(0, 0, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_DEFAULT, true);
    return texture;
}

cDirectXTexture* CreateWhiteTexture()
{
    auto* texture = new cDirectXTexture();
    // A failed Create returns the empty texture; otherwise the single texel is written with every
    // bit set, opaque white in A8R8G8B8.
    if (!texture->Create(1, 1, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_MANAGED, false))
        return texture;
    uint32_t pitch = 0, height = 0;
    if (void* bits = texture->Lock(&pitch, &height))
    {
        const uint32_t white = 0xffffffffu;
        std::memcpy(bits, &white, 4);
        texture->Unlock();
    }
    return texture;
}

cDirectXTexture* CreateMissingTextureChecker()
{
    auto* texture = new cDirectXTexture();
    if (!texture->Create(2, 2, ENGINE_FORMAT_A8R8G8B8, D3DPOOL_MANAGED, false))
        return texture;
    uint32_t pitch = 0, height = 0;
    uint8_t* bits = static_cast<uint8_t*>(texture->Lock(&pitch, &height));
    if (!bits)
        return texture;
    constexpr uint32_t kMagenta = 0xffff00ffu;
    constexpr uint32_t kBlack = 0xff000000u;
    const uint32_t rows[2][2] = {{kMagenta, kBlack}, {kBlack, kMagenta}};
    // Rows start pitch bytes apart, not 8, and magenta falls on the diagonal.
    for (uint32_t y = 0; y < 2; ++y)
        std::memcpy(bits + size_t(y) * pitch, rows[y], sizeof rows[y]);
    texture->Unlock();
    return texture;
}

bool MergeAlphaFromTexture(cDirectXTexture& colour, cDirectXTexture& alpha, const cTextureInfo& colourInfo,
                           const cTextureInfo& alphaInfo)
{
    const uint32_t alphaFormat = alpha.GetLevelFormat();
    const bool alphaReadable = alphaFormat == D3DFMT_R8G8B8 || alphaFormat == D3DFMT_A8R8G8B8 ||
                               alphaFormat == D3DFMT_R5G6B5 || alphaFormat == D3DFMT_A1R5G5B5 ||
                               alphaFormat == D3DFMT_A4R4G4B4;
    if (colour.GetLevelFormat() != D3DFMT_A8R8G8B8 || !alphaReadable)
        return false;
    uint32_t colourPitch = 0, colourHeight = 0, alphaPitch = 0, alphaHeight = 0;
    auto* target = static_cast<uint8_t*>(colour.Lock(&colourPitch, &colourHeight));
    const auto* source = static_cast<const uint8_t*>(alpha.Lock(&alphaPitch, &alphaHeight));
    if (!target || !source)
        return false;
    // Every alpha texel is read as B, G, R, A, so 16- and 24-bit sources never make a read run into the next texel.
    cDecodedImage alphaView;
    // The alpha level is copied into a separate image of its own size and format, then converted
    // to 4-byte texels.
    alphaView.Allocate(alpha.GetWidth(), alphaHeight, alphaFormat);
    std::memcpy(alphaView.bytes.data(), source, alphaView.bytes.size());
    cDecodedImage alphaBgra;
    ConvertImage(alphaView, D3DFMT_A8R8G8B8, alphaBgra);
    // Only columns both levels have are touched, and rows stop at the smaller image bottom. A
    // 256-wide colour level and a 128-wide alpha level with bottoms 200 and 180 merge 128 columns
    // of 180 rows.
    const uint32_t columns = std::min(colour.GetWidth(), alpha.GetWidth());
    const int32_t imageRows = std::max(std::min(colourInfo.bottom, alphaInfo.bottom), 0);
    const uint32_t rows = std::min({uint32_t(imageRows), colourHeight, alphaHeight});
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < columns; ++x)
        {
            const uint8_t* a = alphaBgra.Row(y) + size_t(x) * 4;
            // Alpha is the integer mean of blue, green and red, so 30, 60 and 90 give 60; the
            // colour channels are left as they are.
            target[size_t(y) * colourPitch + size_t(x) * 4 + 3] = uint8_t((a[0] + a[1] + a[2]) / 3);
        }
    // Both locks left their levels dirty, so both are uploaded again on next use.
    colour.Unlock();
    alpha.Unlock();
    return true;
}
