#pragma once

#include "engine/graphics/textures/image/cDecodedImage.h"

#include <cstdint>

// The field's ground pictures. The wrapping textures repeat seamlessly in both directions; the atlas's edge
// cells repeat seamlessly along the side of a field cell.

// Snow: 256 x 256, soft drifts in pale blue shadow with a fine grain and scattered glints.
constexpr uint32_t kTerrainSnowSize = 256;
cDecodedImage MakeTerrainSnow();

// Open water: 512 x 512, deep blue with lighter ripple crests, spread over 4 by 4 field cells; the field drifts it
// to make the water move.
constexpr uint32_t kTerrainWaterSize = 512;
cDecodedImage MakeTerrainWater();

// The groomed slope: 512 x 512 over 4 by 4 field cells, corduroy across the fall line and the tracks of skiers
// swinging down it.
constexpr uint32_t kTerrainSlopeSize = 512;
cDecodedImage MakeTerrainSlope();

// The atlas: 512 x 512 in 4 by 4 cells of 128 x 128 from the top left.
// Row 0: the shore's ice rim (opaque at the left edge, fading out to the right, with a ragged edge), the slope's
// side (a blue-grey shade fading from the left edge), the view point (a wooden deck with a telescope and a flag,
// seen from above and the front), the road (across it from the left edge to the right: packed snow, white along
// the middle, two wheel ruts, darker verges; it repeats along its length).
// Row 1: four groups of snow-capped rocks; row 2: four groups of firs (one, two, three, a tall and a small one),
// each with its shadow on the snow; row 3 is empty. Rocks, firs and the view point stand on a transparent ground.
constexpr uint32_t kTerrainAtlasSize = 512;
constexpr uint32_t kTerrainAtlasCell = 128;
cDecodedImage MakeTerrainAtlas();
