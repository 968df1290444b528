#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct cDecodedImage;

// A parsed GIM picture: copies of the first image block and the first palette block of the file's first picture
// chunk, checked on reading so that decoding cannot go past them. Only frame 0 and level 0 are ever used.
class cGimPicture
{
public:
    // One image or palette block with the header fields the decoder uses.
    struct sBlock
    {
        std::vector<uint8_t> bytes;
        uint16_t format = 0;
        uint16_t order = 0;
        uint16_t width = 0;
        uint16_t height = 0;
        uint16_t bitsPerPixel = 0;
        uint16_t rowAlign = 1;
        uint16_t heightAlign = 1;
        // Where the pixels of level 0, frame 0 start in `bytes`.
        uint32_t pixelOffset = 0;
    };

    // Parses a GIM file. False for anything it does not accept: data that is not a GIM file quietly, a GIM file
    // it refuses with a log line.
    bool Read(const uint8_t* data, size_t size);

    uint32_t GetWidth() const { return m_image.width; }
    uint32_t GetHeight() const { return m_image.height; }
    // The texture the image goes into: each side rounded up to a power of two.
    uint32_t GetTextureWidth() const;
    uint32_t GetTextureHeight() const;

    // Writes the image into a texture of GetTextureWidth x GetTextureHeight texels (bytes blue, green, red,
    // alpha), one row every `pitch` bytes, then repeats its edges into the padding for filtering. Texels the
    // image and the repeated edges do not reach are left as they are.
    void Decode(uint8_t* texels, uint32_t pitch) const;

private:
    bool CheckImage() const;
    void DecodeRows(const uint8_t* pixels, const uint32_t* palette, uint8_t* texels, uint32_t pitch) const;
    void DecodeDxt(const uint8_t* pixels, uint8_t* texels, uint32_t pitch) const;
    void FillBorder(uint8_t* texels, uint32_t pitch) const;
    size_t RowBytes() const;

    sBlock m_image;
    sBlock m_palette;
    bool m_hasPalette = false;
};

// Reads a GIM file into the picture and reports the image's size. False as cGimPicture::Read.
bool ReadGimImage(const uint8_t* data, size_t size, cGimPicture* picture, uint32_t* width, uint32_t* height);

// The image layer's GIM reader: true when the data starts with the GIM signature (the size comes only with the
// picture); the decode gives an A8R8G8B8 image of the power-of-two size with the picture's size inside it.
bool ProbeGim(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height);
bool DecodeGim(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error);
