#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <cstdint>

// Packed colours are 0xAARRGGBB.

// Each channel is scaled by 255 and truncated toward zero; channels outside 0..1 (and NaN, as 0) are clamped so
// that one channel can never spill into its neighbour's byte.
uint32_t PackColor(float a, float r, float g, float b);
// Each channel byte / 255.
void UnpackARGB(uint32_t packed, float& a, float& r, float& g, float& b);
cColor ColorFromARGB(uint32_t packed);
