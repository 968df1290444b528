#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// stb_image reads past the end of a TGA or BMP file as zero bytes, so a file cut short decodes into a picture
// whose missing part is made up (and a 25-byte file may claim 4102 x 204 pixels). This check runs first: it
// finds where the pixel data of a TGA (uncompressed or run-length packets, walked to the last pixel) or an
// uncompressed BMP must end, and refuses the file when it ends sooner. Other kinds pass: their readers see the
// end themselves.
bool HasWholeRaster(const uint8_t* data, size_t size, std::string* error);
