#pragma once

#include "engine/graphics/textures/image/cDecodedImage.h"

#include <cstdint>

// The award room's wall, 1024 x 1024 stretched over the whole 1024 x 768 screen: a night-blue papered wall, eleven
// lit arched niches with gilded trim (six above, five below) where the cups stand, each on a wooden ledge with a
// blank brass plate under it for the cup's name, and a wooden wainscot along the floor. Opaque everywhere.
constexpr uint32_t kAwardRoomSize = 1024;
cDecodedImage MakeAwardRoom();
