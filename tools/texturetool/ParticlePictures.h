#pragma once

#include "engine/graphics/textures/image/cDecodedImage.h"

#include <cstdint>

// The sprites the game's particle effects draw, each one picture filling its square on a transparent ground.

// A snowflake: 32 x 32, six white arms with twigs around a bright core inside a faint halo, so the effect's colour
// keys tint it and a small one still reads as a soft dot.
constexpr uint32_t kParticleFlakeSize = 32;
cDecodedImage MakeParticleFlake();

// A coin: 32 x 32, the panels' gold (lit from the upper left) inside a darker milled rim, a struck bar on its face
// and a white glint; drawn in its own colours (the effect's keys only fade it).
constexpr uint32_t kParticleCoinSize = 32;
cDecodedImage MakeParticleCoin();

// A star: 32 x 32, five points, white at the heart warming to the panels' star gold at the tips, inside a soft
// golden glow.
constexpr uint32_t kParticleStarSize = 32;
cDecodedImage MakeParticleStar();
