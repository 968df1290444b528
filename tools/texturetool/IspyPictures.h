#pragma once

#include "engine/graphics/textures/image/cDecodedImage.h"

#include <cstdint>

// The hidden-object game's picture, 1024 x 1024 stretched over the whole 1024 x 768 screen: a log ski lodge with
// lit windows and a smoking chimney on a snowy hill, a wood of firs and a chair lift behind it, a mountain and a far
// range under an afternoon sky, a fence, a sled and big firs in the snow in front. Opaque everywhere.
constexpr uint32_t kIspyLodgeSize = 1024;
cDecodedImage MakeIspyLodge();
