// JPEG and "jimg" decoding through libjpeg-turbo. Limits it enforces:
// - image sides are 1 to 8192 (kMaxImageSide);
// - at most 500 scans per image (a progressive file can otherwise ask for endless passes), and at most 512 MiB for
//   the decoder's whole-image buffers;
// - both lengths of a "jimg" container lie inside the input;
// - libjpeg's errors come back here through a jump to the decoding call, never through exit(); the decoding fails
//   with a log line and leaves the texels zero.
// Damaged entropy data is not an error for libjpeg: it logs one warning and decodes what it can (grey past a cut).
#include "engine/graphics/textures/image/cJpegImage.h"

#include "engine/core/io/StreamBytes.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/textures/image/ImageBytes.h"
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "platform/gpu/GpuTypes.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

// Outside the anonymous namespace: the decoder of the header's class holds one, and GCC refuses a member of
// internal type there once the source is compiled inside a batch.
struct sJpegErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
};

namespace {

constexpr int kMaxScans = 500;
constexpr long kMaxDecoderMemory = 512L << 20;
constexpr uint32_t kRowsPerRead = 16;

[[noreturn]] void JumpBack(j_common_ptr info)
{
    longjmp(reinterpret_cast<sJpegErrorManager*>(info->err)->jump, 1);
}

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    LOG_WARNING("JPEG image refused: %s", message);
    JumpBack(info);
}

void OutputMessage(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    LOG_WARNING("JPEG image: %s", message);
}

void LimitScans(j_common_ptr info)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (!info->is_decompressor || decompress->input_scan_number <= kMaxScans)
        return;
    LOG_WARNING("JPEG image refused: it has more than %d scans", kMaxScans);
    JumpBack(info);
}

uint8_t Scale(uint32_t a, uint32_t b)
{
    return uint8_t(a * b / 255);
}

} // namespace

// How decoded rows reach the texels.
enum class eJpegRows : int
{
    Texels,  // blue, green, red, 255 straight into the texels
    Colour,  // blue, green, red into bytes 0 to 2, alpha untouched
    Alpha,   // grey levels into byte 3
    Cmyk,    // CMYK converted to blue, green, red, 255
};

struct cJpegImage::sDecoder
{
    jpeg_decompress_struct info{};
    sJpegErrorManager error{};
    jpeg_progress_mgr progress{};
    std::vector<uint8_t> rows;

    sDecoder()
    {
        info.err = jpeg_std_error(&error.base);
        error.base.error_exit = ErrorExit;
        error.base.output_message = OutputMessage;
        jpeg_create_decompress(&info);
        info.mem->max_memory_to_use = kMaxDecoderMemory;
        progress.progress_monitor = LimitScans;
        info.progress = &progress;
    }
    ~sDecoder() { jpeg_destroy_decompress(&info); }
};

cJpegImage::cJpegImage(const uint8_t* data, size_t size)
    : m_pDecoder(std::make_unique<sDecoder>()), m_data(data), m_size(data ? size : 0)
{
}

cJpegImage::~cJpegImage() = default;

int cJpegImage::Begin(const uint8_t* data, size_t size)
{
    jpeg_decompress_struct& info = m_pDecoder->info;
    if (setjmp(m_pDecoder->error.jump))
    {
        jpeg_abort_decompress(&info);
        return -1;
    }
    jpeg_abort_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > kMaxImageSide || info.image_height > kMaxImageSide)
    {
        LOG_WARNING("JPEG image refused: size %u x %u is out of range", unsigned(info.image_width),
                    unsigned(info.image_height));
        jpeg_abort_decompress(&info);
        return -1;
    }
    return 1;
}

int cJpegImage::ReadJpegHeader(uint32_t* width, uint32_t* height)
{
    if (Begin(m_data, m_size) < 0)
        return -1;
    *width = m_width = m_pDecoder->info.image_width;
    *height = m_height = m_pDecoder->info.image_height;
    return 1;
}

int cJpegImage::ReadJimgHeader(uint32_t* width, uint32_t* height)
{
    if (m_size < 8 || ReadU32LE(m_data) > m_size - 8)
    {
        LOG_WARNING("jimg image refused: its colour image runs past the end of the file");
        return -1;
    }
    m_colourOffset = 4;
    m_colourSize = ReadU32LE(m_data);
    m_alphaOffset = m_colourOffset + m_colourSize + 4;
    m_alphaSize = ReadU32LE(m_data + m_colourOffset + m_colourSize);
    if (m_alphaSize > m_size - m_alphaOffset)
    {
        LOG_WARNING("jimg image refused: its alpha image runs past the end of the file");
        return -1;
    }
    if (Begin(m_data + m_colourOffset, m_colourSize) < 0)
        return -1;
    *width = m_width = m_pDecoder->info.image_width;
    *height = m_height = m_pDecoder->info.image_height;
    return 1;
}

int cJpegImage::DecodeJpeg(uint8_t* texels, uint32_t pitch)
{
    return DecodeWhole(false, texels, pitch);
}

int cJpegImage::DecodeAnyJpeg(uint8_t* texels, uint32_t pitch)
{
    return DecodeWhole(true, texels, pitch);
}

int cJpegImage::DecodeWhole(bool grey, uint8_t* texels, uint32_t pitch)
{
    if (m_width == 0)
        return -1;
    const int components = m_pDecoder->info.num_components;
    if (components != 3 && components != 4 && !(grey && components == 1))
    {
        LOG_WARNING("JPEG image not decoded: images of %d components are not supported", components);
        return -1;
    }
    if (Decode(components == 4 ? eJpegRows::Cmyk : eJpegRows::Texels, texels, pitch) < 0)
    {
        Clear(texels, pitch);
        return -1;
    }
    return 1;
}

int cJpegImage::DecodeJimg(uint8_t* texels, uint32_t pitch)
{
    if (m_width == 0)
        return -1;
    if (Decode(eJpegRows::Colour, texels, pitch) < 0 || Begin(m_data + m_alphaOffset, m_alphaSize) < 0 ||
        Decode(eJpegRows::Alpha, texels, pitch) < 0)
    {
        Clear(texels, pitch);
        return -1;
    }
    return 1;
}

namespace {

void StoreRow(eJpegRows rows, const uint8_t* src, uint8_t* texel, uint32_t columns, bool adobeCmyk)
{
    for (uint32_t x = 0; x < columns; ++x, texel += 4)
    {
        switch (rows)
        {
        case eJpegRows::Colour:
            std::memcpy(texel, src + 3 * x, 3);
            break;
        case eJpegRows::Alpha:
            texel[3] = src[x];
            break;
        default:
        {
            // Adobe's files store CMYK inverted (255 is no ink); others store ink amounts.
            const uint8_t* p = src + 4 * x;
            const uint32_t c = adobeCmyk ? p[0] : 255u - p[0];
            const uint32_t m = adobeCmyk ? p[1] : 255u - p[1];
            const uint32_t y = adobeCmyk ? p[2] : 255u - p[2];
            const uint32_t k = adobeCmyk ? p[3] : 255u - p[3];
            texel[0] = Scale(y, k);
            texel[1] = Scale(m, k);
            texel[2] = Scale(c, k);
            texel[3] = 255;
            break;
        }
        }
    }
}

J_COLOR_SPACE OutputSpace(eJpegRows rows)
{
    static constexpr J_COLOR_SPACE kSpaces[] = {JCS_EXT_BGRA, JCS_EXT_BGR, JCS_GRAYSCALE, JCS_CMYK};
    return kSpaces[int(rows)];
}

} // namespace

int cJpegImage::Decode(eJpegRows rows, uint8_t* texels, uint32_t pitch)
{
    sDecoder& decoder = *m_pDecoder;
    jpeg_decompress_struct& info = decoder.info;
    // Sized before the jump point: nothing made after it may need a destructor.
    decoder.rows.resize(size_t(info.image_width) * 4 * kRowsPerRead);
    if (setjmp(decoder.error.jump))
    {
        jpeg_abort_decompress(&info);
        return -1;
    }
    info.out_color_space = OutputSpace(rows);
    jpeg_start_decompress(&info);
    const uint32_t height = std::min<uint32_t>(info.output_height, m_height);
    const uint32_t columns = std::min<uint32_t>(info.output_width, m_width);
    const size_t stride = size_t(info.output_width) * size_t(info.output_components);
    while (info.output_scanline < height)
    {
        const uint32_t y = info.output_scanline;
        const uint32_t count = std::min(kRowsPerRead, height - y);
        JSAMPROW pointers[kRowsPerRead];
        for (uint32_t i = 0; i < count; ++i)
            pointers[i] = rows == eJpegRows::Texels ? texels + size_t(y + i) * pitch : decoder.rows.data() + i * stride;
        const JDIMENSION read = jpeg_read_scanlines(&info, pointers, count);
        if (read == 0)
        {
            jpeg_abort_decompress(&info);
            return -1;
        }
        if (rows != eJpegRows::Texels)
            for (uint32_t i = 0; i < read; ++i)
                StoreRow(rows, decoder.rows.data() + i * stride, texels + size_t(y + i) * pitch, columns,
                         info.saw_Adobe_marker);
    }
    if (info.output_scanline < info.output_height)
        jpeg_abort_decompress(&info);
    else
        jpeg_finish_decompress(&info);
    return 1;
}

void cJpegImage::Clear(uint8_t* texels, uint32_t pitch) const
{
    for (uint32_t y = 0; y < m_height; ++y)
        std::memset(texels + size_t(y) * pitch, 0, size_t(m_width) * 4);
}

bool ProbeJpeg(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    if (!data || size < 3 || data[0] != 0xff || data[1] != 0xd8 || data[2] != 0xff)
        return false;
    return cJpegImage(data, size).ReadJpegHeader(width, height) > 0;
}

bool DecodeJpegFile(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error)
{
    cJpegImage jpeg(data, size);
    uint32_t width = 0;
    uint32_t height = 0;
    if (jpeg.ReadJpegHeader(&width, &height) < 0 || !image.Allocate(width, height, D3DFMT_A8R8G8B8) ||
        jpeg.DecodeAnyJpeg(image.bytes.data(), image.pitch) < 0)
    {
        *error = "JPEG image not decoded";
        return false;
    }
    return true;
}
