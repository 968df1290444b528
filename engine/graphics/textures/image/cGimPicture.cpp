// GIM picture reader. Limits it enforces:
// - the file is at least 32 bytes and starts with "MIG.", "00.1", "PSP" and a zero byte; anything else is not a
//   GIM file;
// - every chunk header (16 bytes) lies inside its parent, its size is at least 16 and reaches no further than its
//   parent, its child and data offsets lie inside it; the tree is read two levels deep (root, picture) and no more;
// - an image or palette block is at least 48 bytes; its offset table's first entry and the pixels it points to lie
//   inside the block: every row (or, swizzled, every 16 x 8 tile) and every DXT block the decoder reads;
// - image sides are 1 to 8192 (kMaxImageSide); pixel formats 0 to 10; a row holds at least width pixels of the
//   format; alignments of 0 count as 1;
// - an indexed image needs a palette block in formats 0 to 3; at most 256 palette entries are read, and indices
//   past the entries present select transparent black.
#include "engine/graphics/textures/image/cGimPicture.h"

#include "engine/core/geometry/GeometryMath.h"
#include "engine/core/io/StreamBytes.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/textures/image/ImageBytes.h"
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "platform/gpu/GpuTypes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kMinimumFileSize = 32;
constexpr char kSignature[] = "MIG.00.1PSP"; // with its terminating zero: 12 bytes
constexpr size_t kChunkHeaderSize = 16;
constexpr size_t kBlockHeaderSize = 48;
constexpr uint16_t kChunkPicture = 3;
constexpr uint16_t kChunkImage = 4;
constexpr uint16_t kChunkPalette = 5;
constexpr uint16_t kFormatIndex4 = 4;
constexpr uint16_t kFormatIndex32 = 7;
constexpr uint16_t kFormatDxt1 = 8;
constexpr uint16_t kFormatDxt3 = 9;
constexpr uint16_t kFormatDxt5 = 10;
constexpr size_t kTileWidth = 16;
constexpr size_t kTileHeight = 8;
constexpr uint32_t kPaletteSize = 256;

struct sChunk
{
    size_t start = 0;
    size_t size = 0;
    size_t childOffset = 0;
    size_t dataOffset = 0;
    uint16_t id = 0;
};

bool ReadChunk(const uint8_t* data, size_t start, size_t end, sChunk* chunk)
{
    if (start > end || end - start < kChunkHeaderSize)
        return false;
    chunk->start = start;
    chunk->id = ReadU16LE(data + start);
    chunk->size = ReadU32LE(data + start + 4);
    chunk->childOffset = ReadU32LE(data + start + 8);
    chunk->dataOffset = ReadU32LE(data + start + 12);
    return chunk->size >= kChunkHeaderSize && chunk->size <= end - start && chunk->childOffset <= chunk->size &&
           chunk->dataOffset <= chunk->childOffset;
}

// The first child of `parent` with the id; false when there is none or a child header is damaged (`damaged`).
bool FindChild(const uint8_t* data, const sChunk& parent, uint16_t id, sChunk* found, bool* damaged)
{
    const size_t end = parent.start + parent.size;
    for (size_t at = parent.start + parent.childOffset; at < end; at += found->size)
    {
        if (!ReadChunk(data, at, end, found))
        {
            *damaged = true;
            return false;
        }
        if (found->id == id)
            return true;
    }
    return false;
}

// Bits one pixel of the format takes in a row.
uint32_t FormatBits(uint16_t format)
{
    static constexpr uint32_t kBits[] = {16, 16, 16, 32, 4, 8, 16, 32, 4, 8, 8};
    return kBits[format];
}

uint32_t Expand5(uint32_t v)
{
    return (v << 3) | (v >> 2);
}

uint32_t Expand6(uint32_t v)
{
    return (v << 2) | (v >> 4);
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A direct colour (formats 0 to 3) as 0xAARRGGBB.
uint32_t DirectColour(uint16_t format, const uint8_t* p)
{
    const uint32_t v = ReadU16LE(p);
    switch (format)
    {
    case 0:
        return Argb(255, Expand5(v & 0x1f), Expand6((v >> 5) & 0x3f), Expand5((v >> 11) & 0x1f));
    case 1:
        return Argb((v & 0x8000) ? 255 : 0, Expand5(v & 0x1f), Expand5((v >> 5) & 0x1f), Expand5((v >> 10) & 0x1f));
    case 2:
        return Argb(((v >> 12) & 0xf) * 17, (v & 0xf) * 17, ((v >> 4) & 0xf) * 17, ((v >> 8) & 0xf) * 17);
    default:
        return Argb(p[3], p[0], p[1], p[2]);
    }
}

uint32_t IndexAt(uint16_t format, const uint8_t* row, uint32_t x)
{
    switch (format)
    {
    case kFormatIndex4:
        return (x & 1) ? row[x / 2] >> 4 : row[x / 2] & 0xf;
    case 5:
        return row[x];
    case 6:
        return ReadU16LE(row + 2 * x);
    default:
        return ReadU32LE(row + 4 * x);
    }
}

// The palette index transform of the format: shift 0, mask 255, offset 0.
uint32_t PaletteIndex(uint32_t value)
{
    return value & 0xff;
}

// The block's 4 x 4 colours, 0xAARRGGBB, row by row. Colours are R5G6B5 with red in the high bits; indices come
// first, one byte per row, two bits per pixel from the lowest.
void DecodeColourBlock(const uint8_t* block, uint32_t (&out)[16])
{
    const uint32_t indices = ReadU32LE(block);
    const uint32_t c0 = ReadU16LE(block + 4);
    const uint32_t c1 = ReadU16LE(block + 6);
    uint32_t channels[2][3];
    for (int i = 0; i < 2; ++i)
    {
        const uint32_t c = i ? c1 : c0;
        channels[i][0] = Expand5((c >> 11) & 0x1f);
        channels[i][1] = Expand6((c >> 5) & 0x3f);
        channels[i][2] = Expand5(c & 0x1f);
    }
    uint32_t colours[4];
    colours[0] = Argb(255, channels[0][0], channels[0][1], channels[0][2]);
    colours[1] = Argb(255, channels[1][0], channels[1][1], channels[1][2]);
    uint32_t mixed[2][3];
    for (int k = 0; k < 3; ++k)
    {
        const uint32_t a = channels[0][k], b = channels[1][k];
        mixed[0][k] = c0 > c1 ? (2 * a + b) / 3 : (a + b) / 2;
        mixed[1][k] = (a + 2 * b) / 3;
    }
    colours[2] = Argb(255, mixed[0][0], mixed[0][1], mixed[0][2]);
    colours[3] = c0 > c1 ? Argb(255, mixed[1][0], mixed[1][1], mixed[1][2]) : 0;
    for (int i = 0; i < 16; ++i)
        out[i] = colours[(indices >> (2 * i)) & 3];
}

void ReplaceAlpha(uint32_t& texel, uint32_t alpha)
{
    texel = (texel & 0x00ffffff) | (alpha << 24);
}

// Explicit alpha: four 16-bit rows, four bits per pixel from the lowest.
void DecodeGimExplicitAlpha(const uint8_t* alpha, uint32_t (&out)[16])
{
    for (int row = 0; row < 4; ++row)
    {
        const uint32_t bits = ReadU16LE(alpha + 2 * row);
        for (int x = 0; x < 4; ++x)
            ReplaceAlpha(out[row * 4 + x], ((bits >> (4 * x)) & 0xf) * 17);
    }
}

// Interpolated alpha: 48 bits of 3-bit indices (12 per row), then alpha 0 and alpha 1.
void DecodeGimInterpolatedAlpha(const uint8_t* alpha, uint32_t (&out)[16])
{
    const uint32_t a0 = alpha[6];
    const uint32_t a1 = alpha[7];
    uint32_t values[8] = {a0, a1};
    if (a0 > a1)
        for (uint32_t i = 1; i < 7; ++i)
            values[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    else
    {
        for (uint32_t i = 1; i < 5; ++i)
            values[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(alpha[i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        ReplaceAlpha(out[i], values[(bits >> (3 * i)) & 7]);
}

bool ReadBlock(const uint8_t* data, const sChunk& chunk, const char* what, cGimPicture::sBlock* block)
{
    const size_t length = chunk.childOffset - chunk.dataOffset;
    if (length < kBlockHeaderSize)
    {
        LOG_WARNING("GIM image refused: its %s block is cut short", what);
        return false;
    }
    const uint8_t* p = data + chunk.start + chunk.dataOffset;
    block->bytes.assign(p, p + length);
    block->format = ReadU16LE(p + 4);
    block->order = ReadU16LE(p + 6);
    block->width = ReadU16LE(p + 8);
    block->height = ReadU16LE(p + 10);
    block->bitsPerPixel = ReadU16LE(p + 12);
    block->rowAlign = std::max<uint16_t>(1, ReadU16LE(p + 14));
    block->heightAlign = std::max<uint16_t>(1, ReadU16LE(p + 16));
    const uint32_t table = ReadU32LE(p + 24);
    if (table > length - 4 || ReadU32LE(p + table) > length)
    {
        LOG_WARNING("GIM image refused: the offset table of its %s block points outside it", what);
        return false;
    }
    block->pixelOffset = ReadU32LE(p + table);
    return true;
}

bool IsIndexed(uint16_t format)
{
    return format >= kFormatIndex4 && format <= kFormatIndex32;
}

bool IsDxt(uint16_t format)
{
    return format >= kFormatDxt1;
}

size_t GimBlockBytes(uint16_t format)
{
    return format == kFormatDxt1 ? 8 : 16;
}

} // namespace

uint32_t cGimPicture::GetTextureWidth() const
{
    return NextPowerOfTwo(m_image.width);
}

uint32_t cGimPicture::GetTextureHeight() const
{
    return NextPowerOfTwo(m_image.height);
}

size_t cGimPicture::RowBytes() const
{
    const size_t alignBits = size_t(m_image.rowAlign) * 8;
    const size_t bits = size_t(m_image.bitsPerPixel) * m_image.width;
    return (bits + alignBits - 1) / alignBits * m_image.rowAlign;
}

bool cGimPicture::Read(const uint8_t* data, size_t size)
{
    m_image = sBlock{};
    m_palette = sBlock{};
    m_hasPalette = false;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!ProbeGim(data, size, &width, &height))
        return false;
    sChunk root;
    if (!ReadChunk(data, kHeaderSize, size, &root))
    {
        LOG_WARNING("GIM image refused: its root chunk is damaged");
        return false;
    }
    bool damaged = false;
    sChunk picture;
    sChunk image;
    sChunk palette;
    if (!FindChild(data, root, kChunkPicture, &picture, &damaged) ||
        !FindChild(data, picture, kChunkImage, &image, &damaged))
    {
        LOG_WARNING("GIM image refused: %s", damaged ? "a chunk header is damaged" : "it holds no image");
        return false;
    }
    m_hasPalette = FindChild(data, picture, kChunkPalette, &palette, &damaged);
    if (!ReadBlock(data, image, "image", &m_image))
        return false;
    if (m_hasPalette && !ReadBlock(data, palette, "palette", &m_palette))
        return false;
    return CheckImage();
}

// Checks that everything Decode reads of the image and the palette is there.
bool cGimPicture::CheckImage() const
{
    const sBlock& image = m_image;
    if (image.format > kFormatDxt5 || image.width == 0 || image.height == 0 || image.width > kMaxImageSide ||
        image.height > kMaxImageSide)
    {
        LOG_WARNING("GIM image refused: format %u or size %u x %u is not supported", unsigned(image.format),
                    unsigned(image.width), unsigned(image.height));
        return false;
    }
    const size_t available = image.bytes.size() - image.pixelOffset;
    const size_t rowBytes = RowBytes();
    size_t needed;
    if (IsDxt(image.format))
    {
        const size_t blocksAcross = (image.width + 3u) / 4u;
        const size_t blockRows = (image.height + 3u) / 4u;
        needed = (blockRows - 1) * 4 * rowBytes + blocksAcross * GimBlockBytes(image.format);
    }
    else if (rowBytes * 8 < size_t(image.width) * FormatBits(image.format))
    {
        LOG_WARNING("GIM image refused: its rows are shorter than %u pixels", unsigned(image.width));
        return false;
    }
    else if (image.order != 0)
    {
        // The last tile line read is that of row height - 1 in the rightmost tile.
        const size_t tiles = rowBytes / kTileWidth;
        const size_t lastRow = image.height - 1u;
        needed = tiles ? ((lastRow / kTileHeight) * tiles + tiles - 1) * kTileWidth * kTileHeight +
                             (lastRow % kTileHeight + 1) * kTileWidth
                       : 0;
    }
    else
        needed = size_t(image.height) * rowBytes;
    if (needed > available)
    {
        LOG_WARNING("GIM image refused: its pixels are cut short");
        return false;
    }
    if (!IsIndexed(image.format))
        return true;
    if (!m_hasPalette || m_palette.format > 3)
    {
        LOG_WARNING("GIM image refused: its indexed pixels have no usable palette");
        return false;
    }
    const size_t entries = std::min<uint32_t>(m_palette.width, kPaletteSize);
    if (entries * (m_palette.format == 3 ? 4 : 2) > m_palette.bytes.size() - m_palette.pixelOffset)
    {
        LOG_WARNING("GIM image refused: its palette is cut short");
        return false;
    }
    return true;
}

void cGimPicture::Decode(uint8_t* texels, uint32_t pitch) const
{
    uint32_t palette[kPaletteSize] = {};
    if (IsIndexed(m_image.format))
    {
        const uint32_t entries = std::min<uint32_t>(m_palette.width, kPaletteSize);
        const uint8_t* p = m_palette.bytes.data() + m_palette.pixelOffset;
        const size_t step = m_palette.format == 3 ? 4 : 2;
        for (uint32_t i = 0; i < entries; ++i)
            palette[i] = DirectColour(m_palette.format, p + i * step);
    }
    const uint8_t* pixels = m_image.bytes.data() + m_image.pixelOffset;
    if (IsDxt(m_image.format))
        DecodeDxt(pixels, texels, pitch);
    else if (m_image.order == 0)
        DecodeRows(pixels, palette, texels, pitch);
    else
    {
        // Swizzled: tiles of 16 bytes by 8 rows, one after the other, row bytes / 16 tiles across.
        const size_t rowBytes = RowBytes();
        const size_t tiles = rowBytes / kTileWidth;
        std::vector<uint8_t> linear(rowBytes * m_image.height, 0);
        for (size_t y = 0; y < m_image.height; ++y)
            for (size_t k = 0; k < tiles; ++k)
                std::memcpy(linear.data() + y * rowBytes + k * kTileWidth,
                            pixels + (((y / kTileHeight) * tiles + k) * kTileHeight + y % kTileHeight) * kTileWidth,
                            kTileWidth);
        DecodeRows(linear.data(), palette, texels, pitch);
    }
    FillBorder(texels, pitch);
}

void cGimPicture::DecodeRows(const uint8_t* pixels, const uint32_t* palette, uint8_t* texels, uint32_t pitch) const
{
    const size_t rowBytes = RowBytes();
    const uint16_t format = m_image.format;
    const size_t step = FormatBits(format) / 8;
    for (uint32_t y = 0; y < m_image.height; ++y)
    {
        const uint8_t* row = pixels + y * rowBytes;
        uint8_t* out = texels + size_t(y) * pitch;
        for (uint32_t x = 0; x < m_image.width; ++x, out += 4)
            StoreTexel(out, IsIndexed(format) ? palette[PaletteIndex(IndexAt(format, row, x))]
                                              : DirectColour(format, row + x * step));
    }
}

void cGimPicture::DecodeDxt(const uint8_t* pixels, uint8_t* texels, uint32_t pitch) const
{
    const size_t blockRowBytes = 4 * RowBytes();
    const size_t blockBytes = GimBlockBytes(m_image.format);
    for (uint32_t by = 0; by < m_image.height; by += 4)
        for (uint32_t bx = 0; bx < m_image.width; bx += 4)
        {
            const uint8_t* block = pixels + (by / 4) * blockRowBytes + (bx / 4) * blockBytes;
            uint32_t colours[16];
            DecodeColourBlock(block, colours);
            if (m_image.format == kFormatDxt3)
                DecodeGimExplicitAlpha(block + 8, colours);
            else if (m_image.format == kFormatDxt5)
                DecodeGimInterpolatedAlpha(block + 8, colours);
            const uint32_t rows = std::min(4u, m_image.height - by);
            const uint32_t columns = std::min(4u, m_image.width - bx);
            for (uint32_t y = 0; y < rows; ++y)
                for (uint32_t x = 0; x < columns; ++x)
                    StoreTexel(texels + size_t(by + y) * pitch + size_t(bx + x) * 4, colours[y * 4 + x]);
        }
}

// Repeats the image's edges so that filtering at them samples the image, not the padding: the last column and
// row into the next ones, the first column and row into the texture's last ones (which wrap around to them).
void cGimPicture::FillBorder(uint8_t* texels, uint32_t pitch) const
{
    const uint32_t width = m_image.width;
    const uint32_t height = m_image.height;
    const uint32_t textureWidth = GetTextureWidth();
    const uint32_t textureHeight = GetTextureHeight();
    if (width < textureWidth)
        for (uint32_t y = 0; y < height; ++y)
        {
            uint8_t* row = texels + size_t(y) * pitch;
            std::memcpy(row + size_t(width) * 4, row + size_t(width - 1) * 4, 4);
            std::memcpy(row + size_t(textureWidth - 1) * 4, row, 4);
        }
    if (height < textureHeight)
    {
        const size_t rowBytes = size_t(textureWidth) * 4;
        std::memcpy(texels + size_t(height) * pitch, texels + size_t(height - 1) * pitch, rowBytes);
        std::memcpy(texels + size_t(textureHeight - 1) * pitch, texels, rowBytes);
    }
}

bool ReadGimImage(const uint8_t* data, size_t size, cGimPicture* picture, uint32_t* width, uint32_t* height)
{
    if (!picture->Read(data, size))
        return false;
    *width = picture->GetWidth();
    *height = picture->GetHeight();
    return true;
}

bool ProbeGim(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    *width = *height = 0;
    return data && size >= kMinimumFileSize && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

bool DecodeGim(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error)
{
    cGimPicture picture;
    if (!picture.Read(data, size) ||
        !image.Allocate(picture.GetTextureWidth(), picture.GetTextureHeight(), D3DFMT_A8R8G8B8))
    {
        *error = "GIM image refused";
        return false;
    }
    picture.Decode(image.bytes.data(), image.pitch);
    image.ownFormat = true;
    image.pictureWidth = picture.GetWidth();
    image.pictureHeight = picture.GetHeight();
    return true;
}
