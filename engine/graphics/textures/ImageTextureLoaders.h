#pragma once

#include <memory>

class cDirectXTexture;
class cGimPicture;
class cStream;

// Texture loaders over the readers of engine/graphics/textures/image.

// An A8R8G8B8 texture from a JPEG ("jpg") or a "jimg" file: the stream's bytes from its position to its end, in the
// managed pool or, when `managed` is false, in system memory. Null when the stream holds no bytes or the header
// cannot be read. A texture whose pixels could not be decoded is still returned, its texels zero (a grey-level
// JPEG is not decoded at all); a texture that could not be made is returned empty. The caller checks HasTexture.
std::unique_ptr<cDirectXTexture> LoadJpegTexture(cStream& stream, bool managed);
std::unique_ptr<cDirectXTexture> LoadJimgTexture(cStream& stream, bool managed);

// A texture from an "aimg" file (the stream's bytes from its position to its end): the colour image in A8R8G8B8
// with each alpha byte the mean of the alpha image's red, green and blue over the area both cover; under the DXT3
// default load format the merged image is compressed to DXT3, its image size the colour image's. Null when the
// colour image cannot be read; an alpha image that cannot be read only loses the alpha (logged).
std::unique_ptr<cDirectXTexture> LoadAlphaImageTexture(cStream& stream);

// Makes `texture` an A8R8G8B8 managed texture of the picture's power-of-two size and decodes the picture into it.
// False, with the texture empty, when it cannot be made.
bool CreateGimTexture(const cGimPicture& picture, cDirectXTexture* texture);
