#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct cDecodedImage;

enum class eJpegRows : int;

// One JPEG decoding: a plain JPEG file, or a "jimg" container (u32 length and a colour JPEG, then u32 length and a
// grey alpha JPEG, little-endian). Decodes into 32-bit texels, bytes blue, green, red, alpha. The methods return 1
// on success and -1 on failure (logged). The input bytes must outlive the object.
class cJpegImage
{
public:
    cJpegImage(const uint8_t* data, size_t size);
    ~cJpegImage();
    cJpegImage(const cJpegImage&) = delete;
    cJpegImage& operator=(const cJpegImage&) = delete;

    // Reads the header of the whole input as one JPEG.
    int ReadJpegHeader(uint32_t* width, uint32_t* height);
    // Reads the two lengths of a "jimg" container and the colour JPEG's header, which gives the image size.
    int ReadJimgHeader(uint32_t* width, uint32_t* height);

    // Decode into the header's width x height texels, one row every `pitch` bytes. Three components give alpha 255;
    // four (CMYK or YCCK) are converted to RGB with alpha 255; a grey or any other JPEG is not decoded (nothing is
    // written). A decode that fails part way leaves the whole area zero, never half an image.
    int DecodeJpeg(uint8_t* texels, uint32_t pitch);
    // As DecodeJpeg, and a grey JPEG too (grey into blue, green and red): what an image file reader must do.
    int DecodeAnyJpeg(uint8_t* texels, uint32_t pitch);
    // The colour JPEG into blue, green and red, then the alpha JPEG as grey levels into alpha. An alpha image
    // larger than the colour image is cut to it; a smaller one leaves the alpha beyond it as it was.
    int DecodeJimg(uint8_t* texels, uint32_t pitch);

private:
    struct sDecoder;

    int Begin(const uint8_t* data, size_t size);
    int DecodeWhole(bool grey, uint8_t* texels, uint32_t pitch);
    int Decode(eJpegRows rows, uint8_t* texels, uint32_t pitch);
    void Clear(uint8_t* texels, uint32_t pitch) const;

    std::unique_ptr<sDecoder> m_pDecoder;
    const uint8_t* m_data;
    size_t m_size;
    // The two parts of a "jimg": offsets and lengths inside the input.
    size_t m_colourOffset = 0;
    size_t m_colourSize = 0;
    size_t m_alphaOffset = 0;
    size_t m_alphaSize = 0;
    // The size of the image the texels hold (the first header read).
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};

// The image layer's JPEG reader: true when the data starts with a JPEG start marker and its header reads, with the
// image's size; the decode gives A8R8G8B8 texels.
bool ProbeJpeg(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height);
bool DecodeJpegFile(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error);
