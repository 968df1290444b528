#pragma once

#include "engine/graphics/textures/image/cDecodedImage.h"

#include <cstdint>

// The dialogs' and pop-ups' panels: 512 x 512 in 2 by 2 cells of 256 x 256 from the top left, grey and white so the
// scene object's colour gives the panel its colour from the one palette, and drawn to be stretched over a panel of
// any size. Top left: the page, mid grey on average (its colour is twice the palette's dark blue) with a frosty
// grain, a lattice of faint diamonds, a sheen towards the top, a bright inset line and darker edges; top right: the
// frame around a page, its own colour with a faint grain (a shade darker at the bottom and right) inside a
// one-texel dark outline; bottom left: the quest notes' paper, near white with fibres and a soft darker
// edge. The bottom right cell is clear.
constexpr uint32_t kPanelAtlasSize = 512;
constexpr uint32_t kPanelAtlasCell = 256;
cDecodedImage MakePanelAtlas();
