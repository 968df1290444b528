#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct cDecodedImage;

// Whole image files in memory, read by the first reader that recognises them (ImageFile.cpp lists the readers in
// the order they are tried: DDS, JPEG through libjpeg-turbo, PNG, TGA and BMP through stb_image, PVR, GIM).
// Images come out in A8R8G8B8 unless the file chose its own format (DDS, PVR, GIM). No side may exceed kMaxImageSide: larger sizes are taken as damage
// before anything is allocated.
constexpr uint32_t kMaxImageSide = 8192;

enum class eImageFileKind
{
    Unknown,
    Dds,
    Jpeg,
    Stb, // PNG, TGA or BMP
    Pvr,
    Gim,
};

// Which reader takes the data, and the image's size (0 x 0 when the header cannot be read).
eImageFileKind GetImageFileInfo(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height);

// False, with the reason in error and the image empty, when no reader recognises the data or the file is damaged.
bool DecodeImageFile(const uint8_t* data, size_t size, cDecodedImage& image, std::string* error);

// B, G, R, A from R, G, B, A in place (stb_image and most other decoders deliver RGBA).
void SwapRedBlue(uint8_t* pixels, size_t pixelCount);
