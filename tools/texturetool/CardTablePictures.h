#pragma once

#include "engine/graphics/textures/image/cDecodedImage.h"

#include <cstdint>

// The card game's table, 1024 x 1024 stretched over the whole 1024 x 768 screen: warm wooden planks under a lamp
// whose light falls off towards the corners, and a dark green felt cloth with a gold stitched border where the
// deck is dealt. Opaque everywhere.
constexpr uint32_t kCardTableSize = 1024;
cDecodedImage MakeCardTable();
