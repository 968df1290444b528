#pragma once

#include "engine/graphics/textures/image/cDecodedImage.h"

#include <cstdint>
#include <string>
#include <vector>

// The engine's own test atlas: 128 x 128 A8R8G8B8 in four 64 x 64 cells, each with a one-texel transparent
// border so bilinear sampling never bleeds between cells. Top left: an opaque white square (tinted by the
// constant colour); top right: a soft white disc whose alpha falls to 0 at its rim (particles, glows); bottom
// left: a vertical gradient from pale blue at the top to white (snow and sky); bottom right: an 8 x 8 grey
// checker with a red top-left square (orientation).
constexpr uint32_t kAtlasSize = 128;
constexpr uint32_t kAtlasCell = 64;
cDecodedImage MakeAtlas();

// The check box's looks, as the "checkbox" kind picks them by texture offset: 4 by 2 cells of 32 x 64 texels, each a
// framed box with a one-texel transparent border. Top row: unchecked, unchecked hovered, unchecked pressed,
// checked; bottom row: checked hovered, checked pressed, unchecked disabled, checked disabled (grey). A checked
// cell carries a dark check mark. The check box model maps one cell onto a square.
constexpr uint32_t kCheckBoxAtlasWidth = 128;
constexpr uint32_t kCheckBoxAtlasHeight = 128;
cDecodedImage MakeCheckBoxAtlas();

// The buttons' looks, as the "button" kind picks them by texture offset: 2 by 2 cells of 64 x 32 texels, each a
// grey face inside a three-texel rim, drawn tinted by the button's colour. Top left: normal (all white, so the
// button shows its scene colour as it is); top right: hovered (a dark frame appears); bottom left: pressed
// (darker face, framed); bottom right: disabled (dim and half transparent). The button models map one cell, kept
// half a texel inside it, onto their quad.
constexpr uint32_t kButtonAtlasWidth = 128;
constexpr uint32_t kButtonAtlasHeight = 64;
cDecodedImage MakeButtonAtlas();

// The particles' texture: a 32 x 32 soft white disc (alpha 1 at the centre, 0 at the edge) filling the square.
constexpr uint32_t kParticleDiscSize = 32;
cDecodedImage MakeParticleDisc();

// The pointer: a 32 x 32 white arrow with a black outline pointing up and left, its tip at the hot spot
// (kCursorHotSpot, kCursorHotSpot), so the outline around the tip stays inside the image.
constexpr uint32_t kCursorSize = 32;
constexpr uint32_t kCursorHotSpot = 1;
cDecodedImage MakeCursorArrow();
// The demolish cursor: the arrow in red with a cross beside it, hot spot at the same tip.
cDecodedImage MakeDemolishCursor();

// The studio's splash logo: a 128 x 128 round badge (transparent outside) with two snowy peaks under an evening
// sky, over a snow field, inside a white ring.
constexpr uint32_t kLogoSize = 128;
cDecodedImage MakeStudioLogo();

// The main menu's backdrop: a winter ski hill under an evening sky, drawn for a 1024 x 768 screen and stretched
// over a square texture. Deep blue sky at the top paling to the horizon, snowy mountains behind, two snow slopes in
// front with dark firs on them; the top quarter stays dark enough for white text.
constexpr uint32_t kMenuBackdropSize = 512;
cDecodedImage MakeMenuBackdrop();

// The panels' icons: 128 x 128 in 4 by 2 cells of 32 x 32 from the top left, each icon inside a one-texel
// transparent border on a transparent ground: a gold coin, an orange hard hat (workers), three wooden planks
// (materials), a blue tourist, a yellow star, a green research flask. The bottom row's last two cells are empty.
constexpr uint32_t kPanelIconsSize = 128;
constexpr uint32_t kPanelIconCell = 32;
cDecodedImage MakePanelIcons();
// The awards' trophies: 512 x 512 in 4 by 4 cells of 128 x 128 from the top left, each inside a one-texel
// transparent border on a transparent ground, in the award room's order (20hut, 10gold, 20cottage, 60saved,
// 4school, 15cafe, 100income_build, 5vill, all_complete, all_gold, all_cups; the last five cells are empty). Each is
// a trophy of gold, silver or bronze (a cup with handles, a lidded cup or a star on a post) on a wooden plinth,
// with a white medallion whose emblem tells what it was won for: a hut, a star, a cottage, a lifebuoy, crossed
// skis, a mug, a coin, three houses, a check mark, a star, a crown.
constexpr uint32_t kAwardCupsSize = 512;
constexpr uint32_t kAwardCupCell = 128;
constexpr uint32_t kAwardCount = 11;
cDecodedImage MakeAwardCups();
// The story's people: 512 x 256 in 4 by 2 cells of 128 x 128 from the top left, each a head-and-shoulders portrait
// on a coloured round ground inside a white ring, transparent outside the ring: grandpa (white beard, glasses),
// the mayor (grey bun, chain of office), the ranger (wide-brimmed hat, beard), the instructor (blue beanie with
// goggles, red jacket), the girl (red hair under a white bobble hat). The last three cells are empty.
constexpr uint32_t kPortraitsWidth = 512;
constexpr uint32_t kPortraitsHeight = 256;
constexpr uint32_t kPortraitCell = 128;
constexpr uint32_t kPortraitCount = 5;
cDecodedImage MakePortraits();
// The level map's location buttons: 256 x 128 in 4 by 2 cells of 64 x 64, the looks the level button kind picks
// by UV offset (top row: normal, hovered, pressed, passed; bottom row: disabled, passed hovered, passed pressed,
// empty), each a coloured disc in a white ring on a transparent ground.
constexpr uint32_t kLevelButtonsWidth = 256;
constexpr uint32_t kLevelButtonsHeight = 128;
constexpr uint32_t kLevelButtonCell = 64;
cDecodedImage MakeLevelButtons();
// The level map's sea: a winter sea seen from above, drawn for a 1024 x 768 screen and stretched over a square
// texture: the swell's deep and open water, rows of wave crests, drifting ice floes, the edges darker.
constexpr uint32_t kMapBackdropSize = 512;
cDecodedImage MakeMapBackdrop();
// One island of the level map: 256 x 256, a snowy island from above filling the square (a ragged coast with rocks,
// snow over hills lit from the top left, woods of firs) inside a ring of shallows and surf that fades out to a
// transparent ground, so the sea shows around it.
constexpr uint32_t kMapIslandSize = 256;
cDecodedImage MakeMapIsland();
// The field's placement overlay: 128 x 128 in a 2 x 2 atlas of 64 x 64 tiles, of which each field cell shows the
// top-left quarter (32 x 32). Top left: nothing (transparent); top right: a free cell, a faint white wash with a
// brighter outline; bottom left: a cell that fits the footprint, green; bottom right: a cell that does not, red.
// Every tile is the same all over, outline included, so sampling never bleeds a neighbour's colour in.
cDecodedImage MakeFieldOverlay();

// The mini-games' pictures: 512 x 512 in 4 by 4 cells of 128 x 128 from the top left, each inside a one-texel
// transparent border. Row 0: a gold bell, a yellow star, a green fir, a blue snowflake; row 1: a red mug, a
// snowman, a gold coin, a green flask (all on a transparent ground, lit from the upper left with a darker rim: the
// hidden objects and the card pictures); row 2: the card's back and face, drawn for the card's 100 by 140 quad with
// rounded corners (the back blue inside a white frame, a lattice, a snowflake medallion; the face cream inside a
// dark edge and a gold line), a white glow with four rays (the effects). The last five cells are empty.
constexpr uint32_t kMiniGamePicturesSize = 512;
constexpr uint32_t kMiniGamePictureCell = 128;
cDecodedImage MakeMiniGamePictures();

// The research lab's pictures: 512 x 512 in 8 by 8 cells of 64 x 64 from the top left, each inside a one-texel
// transparent border on a transparent ground. Rows 0 to 2, the building types in the order of their keys: the hotels
// (a log hut, a red-roofed cottage, a wooden chalet with a balcony, a tall lodge with a chimney, a village of three
// houses) and in column 5 the heliport's "H" on a green disc; the income buildings (a red mug for the cafe, skis with
// a price tag for the rental, a shopping bag, a glass of beer for the bar, a steaming pool for the spa, a flag over a
// ski for the ski school); the lifts (a chair on its cable, a T-bar, two chairs, a gondola, a cable car between its
// masts, a jumper leaving a ramp). Rows 3 to 5, the researches that are not buildings, by level I to III, in the
// columns builders, tourism, sponsors and materials: a spanner (repairs), two tourists, a stack of coins with a plus,
// planks with a plus; a green arrow rising beside a house (upgrades), three tourists, two hard hats with a plus, a
// lorry of planks with speed lines; a hammer (building), four tourists under a star, a stopwatch with a plus, a crate
// under a star. The other cells are clear.
constexpr uint32_t kResearchPicturesSize = 512;
constexpr uint32_t kResearchPictureCell = 64;
constexpr uint32_t kResearchBuildingRows = 3;
cDecodedImage MakeResearchPictures();

// The badges a player picks from when they are created (the main menu shows theirs): 512 x 256 in 4 by 2 cells of
// 128 x 128 from the top left, each a symbol on a coloured disc inside a white ring, on a transparent ground:
// snowy peaks, a snowflake, a fir, the sun, a star, a snowman, crossed skis, a crescent moon.
constexpr uint32_t kPlayerLogosWidth = 512;
constexpr uint32_t kPlayerLogosHeight = 256;
constexpr uint32_t kPlayerLogoCell = 128;
constexpr uint32_t kPlayerLogoCount = 8;
cDecodedImage MakePlayerLogos();
// The main menu's player figure: 512 x 512, two cells of 256 x 512 side by side, each a skier from the front with
// a dark outline on a transparent ground, waving with the left arm, skis standing upright at the right hand. Left:
// the man (blue jacket, orange cap with goggles, orange skis); right: the woman (red jacket, white bobble hat,
// braids, yellow scarf, teal skis).
constexpr uint32_t kPlayerFigureWidth = 256;
constexpr uint32_t kPlayerFigureHeight = 512;
cDecodedImage MakePlayerFigures();

// The picture a texturetool command draws ("atlas", "particle", "cursor", "demolish_cursor", "logo", "checkbox",
// "button", "backdrop", "panel_icons", "overlay", "minigames", "award_cup", "portraits", "research", "level_buttons",
// "player_logos", "player_figures", "map_backdrop", "map_island", the terrain pictures, the particle sprites,
// "panel"); false for any other name.
bool MakeNamedTexture(const std::string& command, cDecodedImage& image);

// PNG bytes (RGBA) of an A8R8G8B8 image; false for other formats.
bool EncodePng(const cDecodedImage& image, std::vector<uint8_t>& png);
// A DDS file of the image file's pixels in the format (D3DFMT_DXT1, DXT3, DXT5 or an uncompressed one). False,
// with the reason, when the input cannot be read or the format is not one a DDS holds.
bool ConvertToDds(const std::vector<uint8_t>& imageFile, uint32_t format, std::vector<uint8_t>& dds, std::string* error);

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
// Replaces the file through a temporary one, so a failed write never leaves half a file.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
