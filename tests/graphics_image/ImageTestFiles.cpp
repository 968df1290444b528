/*
 * Builds image files byte by byte for the tests: JPEG through libjpeg's encoder into memory, the
 * two-length containers, PVR headers and GIM files of nested chunks. Every multi-byte field is
 * written little-endian through PutU16 and PutU32, which only overwrite bytes that already exist,
 * so callers size a buffer first. MakeGim wraps MakeBlock output in MakeChunk three levels deep.
 * Because no chunk carries its own data, each level adds one 16-byte header, and this is what puts
 * the image block at byte 64 of the file.
 */
#include "tests/graphics_image/ImageTestFiles.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// The header's length is written into the block and also serves as the offset of the offset table,
// which sits straight after the header.
constexpr size_t kBlockHeaderSize = 48;

// vector::insert of a whole vector trips GCC 12's -Warray-bounds at -O3; a resize and a copy do not.
void Append(Bytes& to, const Bytes& from)
{
    // Resizing first and then copying keeps the destination's old bytes in place. The copy is
    // skipped when there is nothing to copy, because memcpy with a null data pointer is undefined
    // even at size 0.
    const size_t at = to.size();
    to.resize(at + from.size());
    if (!from.empty())
        std::memcpy(to.data() + at, from.data(), from.size());
}

// The encoder only fails on a fault of the test itself.
[[noreturn]] void AbortOnError(j_common_ptr info)
{
    // format_message fills this buffer with the text of libjpeg's current error.
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    std::fprintf(stderr, "test JPEG encoder: %s\n", message);
    // libjpeg requires error_exit not to return, so the process stops here instead of carrying on
    // with a broken encoder state.
    std::abort();
}

Bytes MakeBlock(const sGimBlockSpec& spec)
{
    // 64 zero bytes hold the 48-byte header, the single 4-byte offset-table entry at 48 and the
    // padding up to 64, where the pixels start.
    Bytes block(kGimBlockPixels, 0);
    PutU16(block, 0, kBlockHeaderSize);
    PutU16(block, 4, spec.format);
    PutU16(block, 6, spec.order);
    PutU16(block, 8, spec.width);
    PutU16(block, 10, spec.height);
    PutU16(block, 12, spec.bitsPerPixel);
    PutU16(block, 14, spec.rowAlign);
    PutU16(block, 16, spec.heightAlign);
    PutU32(block, 24, kBlockHeaderSize); // offset table right after the header
    PutU16(block, 40, 1);                // level type
    PutU16(block, 42, 1);                // level count
    PutU16(block, 46, 1);                // frame count
    // The only table entry points at byte 64 of the block. The reader's "pixels outside the block"
    // case overwrites this field.
    PutU32(block, kBlockHeaderSize, kGimBlockPixels);
    // Pixels are copied as given, so the spec must already include any row-alignment padding; a
    // 100-byte row with align 16 needs 112 bytes.
    Append(block, spec.pixels);
    return block;
}

// Header: id at 0, total size at 4, offset of the children at 8, offset of the data at 12, which
// is always 16. A 2 x 2 8888 image block of 80 bytes gives size 96 and child offset 96.
Bytes MakeChunk(uint16_t id, const Bytes& data, const Bytes& children)
{
    Bytes chunk(16, 0);
    PutU16(chunk, 0, id);
    PutU32(chunk, 4, uint32_t(16 + data.size() + children.size()));
    PutU32(chunk, 8, uint32_t(16 + data.size()));
    PutU32(chunk, 12, 16);
    Append(chunk, data);
    Append(chunk, children);
    return chunk;
}

} // namespace

Bytes EncodeJpeg(uint32_t width, uint32_t height, eJpegKind kind, const Bytes& pixels, bool progressive, int quality)
{
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    error.error_exit = AbortOnError;
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // jpeg_mem_dest allocates the output with malloc and updates out and outSize at finish. The
    // buffer is freed at the end of this function.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = width;
    info.image_height = height;
    // Rgb gives 3 components, Grey 1, and both Cmyk and Ycck 4.
    const int components = kind == eJpegKind::Rgb ? 3 : kind == eJpegKind::Grey ? 1 : 4;
    info.input_components = components;
    info.in_color_space = kind == eJpegKind::Rgb ? JCS_RGB : kind == eJpegKind::Grey ? JCS_GRAYSCALE : JCS_CMYK;
    // jpeg_set_defaults chooses its settings from in_color_space, so that field must be set first.
    // The colour space calls after it change only how the data is stored.
    jpeg_set_defaults(&info);
    if (kind == eJpegKind::Cmyk)
        jpeg_set_colorspace(&info, JCS_CMYK);
    if (kind == eJpegKind::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    // Passing TRUE keeps the quantisation tables within baseline 8-bit limits.
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height)
    {
        // libjpeg's row type is non-const, but the encoder only reads it. Row y starts at y *
        // width * components, so pixels must hold width * height * components bytes.
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + size_t(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the compressor is destroyed and the malloc'd buffer is
    // freed.
    Bytes result(out, out + outSize);
    jpeg_destroy_compress(&info);
    std::free(out);
    return result;
}

Bytes SolidJpeg(uint32_t width, uint32_t height, eJpegKind kind, uint8_t r, uint8_t g, uint8_t b, bool progressive)
{
    const size_t components = kind == eJpegKind::Rgb ? 3 : kind == eJpegKind::Grey ? 1 : 4;
    // Grey uses only r. The 4-component kinds take r, g, b and 255 as their four values.
    const uint8_t pixel[4] = {r, g, b, 255};
    Bytes pixels(size_t(width) * height * components);
    // i % components cycles through the pixel template. For Rgb, byte 4 is the second component of
    // pixel 1 and so gets g.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = pixel[i % components];
    return EncodeJpeg(width, height, kind, pixels, progressive);
}

void PutU16(Bytes& bytes, size_t at, uint32_t value)
{
    // Only the low 16 bits are kept, low byte first. The index is unchecked, so at + 1 must lie
    // inside bytes.
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    // The low half goes first: 0x01020304 becomes 04 03 02 01.
    PutU16(bytes, at, value & 0xffff);
    PutU16(bytes, at + 2, value >> 16);
}

void AppendU32(Bytes& bytes, uint32_t value)
{
    bytes.resize(bytes.size() + 4);
    PutU32(bytes, bytes.size() - 4, value);
}

Bytes MakeContainer(const Bytes& colour, const Bytes& alpha)
{
    Bytes file;
    // Layout is length, colour, length, alpha. A 3-byte colour with a 2-byte alpha makes 13 bytes,
    // with the second length at byte 7.
    AppendU32(file, uint32_t(colour.size()));
    Append(file, colour);
    AppendU32(file, uint32_t(alpha.size()));
    Append(file, alpha);
    return file;
}

Bytes MakePvr(uint32_t headerSize, uint32_t width, uint32_t height, uint32_t flags, const Bytes& pixels,
              uint32_t alphaMask)
{
    // The header is zero-filled and its last field is written at bytes 40 to 43, so headerSize
    // must be at least 44.
    Bytes file(headerSize, 0);
    PutU32(file, 0, headerSize);
    PutU32(file, 4, height);
    PutU32(file, 8, width);
    PutU32(file, 16, flags);
    PutU32(file, 20, uint32_t(pixels.size()));
    PutU32(file, 40, alphaMask);
    // The 4-byte tag at 44 is written only into the 52-byte form of the header.
    if (headerSize == 52)
        std::memcpy(file.data() + 44, "PVR!", 4);
    Append(file, pixels);
    return file;
}

Bytes MakeGim(const sGimBlockSpec& image, const sGimBlockSpec* palette)
{
    // The image chunk (id 4) comes first, and the palette chunk (id 5) follows it as a sibling.
    Bytes children = MakeChunk(4, MakeBlock(image), {});
    if (palette)
    {
        const Bytes paletteChunk = MakeChunk(5, MakeBlock(*palette), {});
        Append(children, paletteChunk);
    }
    // Picture chunk 3 sits inside root chunk 2. With a 16-byte file header this puts the root at
    // 16, the picture at 32, the image chunk at 48 and its block at 64, matching the kGim
    // constants.
    const Bytes root = MakeChunk(2, {}, MakeChunk(3, {}, children));
    Bytes file(16, 0);
    // Twelve bytes are copied: the 11 characters of the literal plus its terminating NUL. The rest
    // of the 16-byte header stays zero.
    std::memcpy(file.data(), "MIG.00.1PSP", 12);
    Append(file, root);
    return file;
}
