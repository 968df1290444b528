#include "engine/core/xml/cXmlDocument.h"
#include "engine/graphics/textures/image/DdsFile.h"
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/PixelConversion.h"
#include "platform/gpu/GpuTypes.h"
#include "tests/tools/CommittedContent.h"
#include "tests/tools/ToolRun.h"
#include "tools/texturetool/TextureTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace
{
uint32_t At(const cDecodedImage& image, uint32_t x, uint32_t y)
{
    uint32_t v = 0;
    std::memcpy(&v, image.Row(y) + size_t(x) * 4, 4);
    return v;
}

const std::string kCursorPng = std::string(FM_SOURCE_DIR) + "/content/data/textures/cursor_arrow.png";
} // namespace

TEST(TextureTool, LevelButtonCellsAreDiscsOfTheirLookOnAClearGround)
{
    const cDecodedImage atlas = MakeLevelButtons();
    ASSERT_EQ(atlas.width, kLevelButtonsWidth);
    ASSERT_EQ(atlas.height, kLevelButtonsHeight);
    const uint32_t half = kLevelButtonCell / 2;
    for (uint32_t cell = 0; cell < 7; ++cell)
    {
        const uint32_t x = (cell % 4) * kLevelButtonCell, y = (cell / 4) * kLevelButtonCell;
        EXPECT_EQ(At(atlas, x, y), 0u) << "corner of cell " << cell << " is clear";
        EXPECT_EQ(At(atlas, x + half, y + half) >> 24, 0xffu) << "centre of cell " << cell << " is opaque";
        EXPECT_EQ(At(atlas, x + half, y + 3), 0xfffafafau) << "ring of cell " << cell;
    }
    EXPECT_EQ(At(atlas, 3 * kLevelButtonCell + half, kLevelButtonCell + half), 0u) << "the eighth cell is empty";
    EXPECT_NE(At(atlas, half, half), At(atlas, half, kLevelButtonCell + half)) << "normal and disabled differ";
}

TEST(TextureTool, AtlasCellsHoldWhatTheyPromise)
{
    const cDecodedImage atlas = MakeAtlas();
    ASSERT_EQ(atlas.width, kAtlasSize);
    EXPECT_EQ(At(atlas, 32, 32), 0xffffffffu) << "white square";
    EXPECT_EQ(At(atlas, 0, 32), 0u) << "transparent border";
    EXPECT_EQ(At(atlas, 63, 32), 0u);
    EXPECT_EQ(At(atlas, 96, 32), 0xffffffffu) << "disc centre opaque";
    EXPECT_EQ(At(atlas, 65, 32) >> 24, 0u) << "disc rim clear";
    const uint32_t between = At(atlas, 80, 32) >> 24;
    EXPECT_GT(between, 0u);
    EXPECT_LT(between, 255u);
    EXPECT_EQ(At(atlas, 32, 65), 0xffc8e1ffu) << "gradient top: pale blue";
    EXPECT_EQ(At(atlas, 32, 126), 0xfffdfeffu) << "gradient bottom: near white";
    EXPECT_EQ(At(atlas, 66, 66), 0xffff0000u) << "checker's red corner";
    EXPECT_EQ(At(atlas, 76, 66), 0xff606060u);
    EXPECT_EQ(At(atlas, 84, 66), 0xffc0c0c0u);
}

TEST(TextureTool, ParticleDiscIsOpaqueInTheMiddleAndClearAtTheEdges)
{
    const cDecodedImage disc = MakeParticleDisc();
    ASSERT_EQ(disc.width, kParticleDiscSize);
    EXPECT_GE(At(disc, 16, 16) >> 24, 250u);
    EXPECT_EQ(At(disc, 16, 16) & 0xffffffu, 0xffffffu) << "white: the emitter's colours tint it";
    EXPECT_EQ(At(disc, 0, 0) >> 24, 0u);
    EXPECT_EQ(At(disc, 0, 16) >> 24, 0u);
    const uint32_t between = At(disc, 8, 16) >> 24;
    EXPECT_GT(between, 0u);
    EXPECT_LT(between, 255u);
}

TEST(TextureTool, TheCursorArrowHasItsTipAtTheHotSpot)
{
    const cDecodedImage arrow = MakeCursorArrow();
    ASSERT_EQ(arrow.width, kCursorSize);
    ASSERT_EQ(arrow.height, kCursorSize);
    EXPECT_EQ(At(arrow, kCursorHotSpot, kCursorHotSpot), 0xff000000u) << "the tip is opaque outline";
    EXPECT_EQ(At(arrow, 0, 0), 0u) << "transparent around the tip";
    EXPECT_EQ(At(arrow, kCursorHotSpot + 1, kCursorHotSpot), 0u) << "nothing right of the tip";
    EXPECT_EQ(At(arrow, 4, 10), 0xffffffffu) << "white inside the head";
    EXPECT_EQ(At(arrow, kCursorSize - 1, kCursorSize - 1), 0u) << "clear below the stem";
}

TEST(TextureTool, TheCheckBoxAtlasShowsAMarkOnlyInItsCheckedCells)
{
    const cDecodedImage atlas = MakeCheckBoxAtlas();
    ASSERT_EQ(atlas.width, kCheckBoxAtlasWidth);
    ASSERT_EQ(atlas.height, kCheckBoxAtlasHeight);
    // Cells by the kind's texture offsets: (u, v) in quarters and halves; the mark crosses (0.43, 0.72) of a cell.
    struct sCell
    {
        uint32_t column, row;
        bool checked;
    };
    for (const sCell& cell : {sCell{0, 0, false}, sCell{1, 0, false}, sCell{2, 0, false}, sCell{3, 0, true},
                              sCell{0, 1, true}, sCell{1, 1, true}, sCell{2, 1, false}, sCell{3, 1, true}})
    {
        const uint32_t x0 = cell.column * 32, y0 = cell.row * 64;
        const uint32_t mark = At(atlas, x0 + 14, y0 + 46);
        EXPECT_EQ(mark == 0xff1a2b52u || mark == 0xff464a52u, cell.checked) << cell.column << " " << cell.row;
        EXPECT_EQ(At(atlas, x0, y0) >> 24, 0u) << "transparent border";
        EXPECT_EQ(At(atlas, x0 + 2, y0 + 32) >> 24, 255u) << "opaque frame";
    }
}

TEST(TextureTool, TheFieldOverlayShowsNothingFreeFitsAndBlockedInTheQuartersTheCellsSample)
{
    const cDecodedImage overlay = MakeFieldOverlay();
    ASSERT_EQ(overlay.width, 128u);
    ASSERT_EQ(overlay.height, 128u);
    // Inside the quarter each tile shows (u, v within 0.25 of the tile's corner), away from the outline.
    EXPECT_EQ(At(overlay, 10, 10) >> 24, 0u) << "tile 0 shows nothing";
    EXPECT_EQ(At(overlay, 74, 10), 0x28ffffffu) << "tile 1: a faint white wash";
    const uint32_t fits = At(overlay, 10, 74);
    const uint32_t blocked = At(overlay, 74, 74);
    EXPECT_GT((fits >> 8) & 0xff, (fits >> 16) & 0xff) << "tile 2 is green";
    EXPECT_GT((blocked >> 16) & 0xff, (blocked >> 8) & 0xff) << "tile 3 is red";
    EXPECT_GT(At(overlay, 64 + 31, 10) >> 24, At(overlay, 74, 10) >> 24) << "the outline is stronger";
}

// The "button" kind shifts the texture by half the atlas: the hovered, pressed and disabled cells must each look
// unlike the normal one, whose face leaves the button's own colour as it is inside a frame.
TEST(TextureTool, TheButtonAtlasHasADistinctLookPerState)
{
    const cDecodedImage atlas = MakeButtonAtlas();
    ASSERT_EQ(atlas.width, kButtonAtlasWidth);
    ASSERT_EQ(atlas.height, kButtonAtlasHeight);
    const uint32_t w = kButtonAtlasWidth / 2, h = kButtonAtlasHeight / 2;
    // Rim and face of a cell, by its column and row.
    const auto look = [&](uint32_t column, uint32_t row) {
        return std::pair{At(atlas, column * w + 1, row * h + h / 2), At(atlas, column * w + w / 2, row * h + h / 2)};
    };
    EXPECT_EQ(look(0, 0).second, 0xffffffffu) << "normal: the scene's colour";
    EXPECT_LT(look(0, 0).first & 0xff, 255u) << "normal: framed";
    EXPECT_EQ(look(0, 0).first >> 24, 255u) << "normal: an opaque frame";
    EXPECT_NE(look(1, 0), look(0, 0)) << "hovered";
    EXPECT_LT(look(1, 0).first & 0xff, look(0, 0).first & 0xff) << "hovered: a darker frame";
    EXPECT_NE(look(0, 1), look(0, 0)) << "pressed";
    EXPECT_NE(look(0, 1), look(1, 0)) << "pressed unlike hovered";
    EXPECT_LT(look(1, 1).second >> 24, 255u) << "disabled is see-through";
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{w - 1, 0u}, std::pair{0u, h - 1}, std::pair{w - 1, h - 1}})
        EXPECT_EQ(At(atlas, x, y) >> 24, 0u) << "rounded: the corner " << x << ", " << y << " is transparent";
}

// Each committed picture is what its command in tools/README.md draws now, and the atlas's DXT5 form is what the
// "dds" command makes of the committed atlas.
TEST(TextureTool, CommittedContentIsWhatTheToolMakesNow)
{
    const std::string readme = ReadmeCommands();
    for (const sCommittedTexture& texture : kCommittedTextures)
    {
        const std::string command = std::string("texturetool ") + texture.command + " " + texture.path + "\n";
        EXPECT_NE(readme.find("build/test/tools/texturetool/" + command), std::string::npos)
            << "tools/README.md lists no command " << command;
        cDecodedImage image;
        std::vector<uint8_t> made;
        ASSERT_TRUE(MakeNamedTexture(texture.command, image)) << texture.command;
        ASSERT_TRUE(EncodePng(image, made));
        EXPECT_TRUE(IsCommittedAs(texture.path, std::string(made.begin(), made.end())))
            << "regenerate " << texture.path << " with the command in tools/README.md";
    }
    const std::string ddsCommand = "texturetool dds content/data/textures/engine_atlas.png " + std::string(kAtlasDds);
    EXPECT_NE(readme.find(ddsCommand + " dxt5\n"), std::string::npos)
        << "tools/README.md lists no command for " << kAtlasDds;
    const std::string atlas = CommittedBytes("content/data/textures/engine_atlas.png");
    std::vector<uint8_t> dds;
    std::string error;
    ASSERT_TRUE(ConvertToDds(std::vector<uint8_t>(atlas.begin(), atlas.end()), D3DFMT_DXT5, dds, &error)) << error;
    EXPECT_TRUE(IsCommittedAs(kAtlasDds, std::string(dds.begin(), dds.end())))
        << "regenerate " << kAtlasDds << " with the command in tools/README.md";
}

TEST(TextureTool, TheStudioLogoIsARoundBadge)
{
    const cDecodedImage logo = MakeStudioLogo();
    ASSERT_EQ(logo.width, kLogoSize);
    EXPECT_EQ(At(logo, 0, 0), 0u) << "transparent outside the badge";
    EXPECT_EQ(At(logo, 64, 5), 0xffffffffu) << "the white ring";
    EXPECT_EQ(At(logo, 64, 110), 0xfff4f8ffu) << "the snow field";
    EXPECT_EQ(At(logo, 50, 40), 0xffffffffu) << "the first peak's snow";
    EXPECT_EQ(At(logo, 50, 80), 0xff5a6f8cu) << "its rock below the snow line";
    EXPECT_EQ(At(logo, 20, 30) >> 24, 0xffu) << "opaque sky";
}

uint32_t Brightness(uint32_t argb)
{
    return ((argb >> 16) & 0xff) + ((argb >> 8) & 0xff) + (argb & 0xff);
}

TEST(TextureTool, TheMenuBackdropIsAnOpaqueSkyOverSnowWithFirs)
{
    const cDecodedImage backdrop = MakeMenuBackdrop();
    ASSERT_EQ(backdrop.width, kMenuBackdropSize);
    ASSERT_EQ(backdrop.height, kMenuBackdropSize);
    size_t dark = 0;
    for (uint32_t y = 0; y < kMenuBackdropSize; ++y)
        for (uint32_t x = 0; x < kMenuBackdropSize; ++x)
        {
            ASSERT_EQ(At(backdrop, x, y) >> 24, 0xffu) << x << ", " << y;
            dark += Brightness(At(backdrop, x, y)) < 3 * 80;
        }
    const uint32_t top = At(backdrop, 256, 4), horizon = At(backdrop, 20, 200), snow = At(backdrop, 400, 500);
    EXPECT_GT(top & 0xff, (top >> 16) & 0xff) << "the sky is blue";
    EXPECT_LT(Brightness(top), 3 * 128) << "dark enough under white text";
    EXPECT_GT(Brightness(horizon), Brightness(top)) << "the sky pales towards the horizon";
    EXPECT_GT(Brightness(snow), 3 * 220) << "snow in front";
    EXPECT_GT(dark, size_t(500)) << "firs stand on the slopes";
    EXPECT_LT(dark, size_t(kMenuBackdropSize) * kMenuBackdropSize / 10) << "but do not cover them";
}

// A full-screen picture's texel at a point of the logical screen (1024 by 768, y down) it is stretched over.
uint32_t AtScreen(const cDecodedImage& picture, float x, float y)
{
    return At(picture, uint32_t(x * float(picture.width) / 1024.0f), uint32_t(y * float(picture.height) / 768.0f));
}

bool Bluish(uint32_t argb)
{
    return (argb & 0xff) > ((argb >> 16) & 0xff) + 20;
}

// Wood, brass and lamplight: far more red than blue.
bool Warm(uint32_t argb)
{
    const uint32_t red = (argb >> 16) & 0xff, blue = argb & 0xff;
    return red > 2 * blue && red > blue + 25;
}

bool Greenish(uint32_t argb)
{
    return ((argb >> 8) & 0xff) > ((argb >> 16) & 0xff) + 20 && ((argb >> 8) & 0xff) > (argb & 0xff);
}

// What a full-screen picture must show at a screen point, and what fails if it does not.
struct sScreenPoint
{
    const char* what;
    float x, y;
    bool (*holds)(uint32_t);
};

// The full-screen pictures are opaque, many-coloured, and hold their parts where the scenes over them expect them:
// the hidden objects lie on the lodge, its windows and the wood; the cups stand in the room's niches; the deck is
// dealt on the table's cloth.
TEST(TextureTool, TheFullScreenPicturesShowTheirPartsWhereTheScenesPlaceThem)
{
    const auto snow = [](uint32_t argb) { return Brightness(argb) > 3 * 180; };
    const auto dark = [](uint32_t argb) { return Brightness(argb) < 3 * 110; };
    const struct
    {
        const char* command;
        std::vector<sScreenPoint> points;
    } pictures[] = {
        {"ispy_lodge",
         {{"the sky at the top", 200, 20, Bluish},
          {"the left window's light", 610, 510, Warm},
          {"the lodge's logs", 580, 530, Warm},
          {"the snow in front", 600, 720, snow},
          {"the big fir on the left", 58, 500, dark}}},
        {"award_room",
         {{"the wall under the title", 512, 45, Bluish},
          {"the first cup's niche", 137, 280, Bluish},
          {"the last cup's niche", 812, 480, Bluish},
          {"the first cup's plate", 137, 357, Warm},
          {"the wainscot", 576, 700, Warm}}},
        {"card_table",
         {{"the cloth under the deck", 512, 380, Greenish},
          {"the planks in a corner", 40, 40, Warm},
          {"the planks below the cloth", 512, 720, Warm}}},
    };
    for (const auto& [command, points] : pictures)
    {
        SCOPED_TRACE(command);
        cDecodedImage picture;
        ASSERT_TRUE(MakeNamedTexture(command, picture));
        ASSERT_EQ(picture.width, 1024u);
        ASSERT_EQ(picture.height, 1024u);
        std::set<uint32_t> colours;
        for (uint32_t y = 0; y < picture.height; y += 3)
            for (uint32_t x = 0; x < picture.width; x += 3)
            {
                ASSERT_EQ(At(picture, x, y) >> 24, 0xffu) << x << ", " << y;
                colours.insert(At(picture, x, y));
            }
        EXPECT_GT(colours.size(), 500u) << "a picture, not a few flat fills";
        for (const sScreenPoint& point : points)
            EXPECT_TRUE(point.holds(AtScreen(picture, point.x, point.y)))
                << point.what << std::hex << ": " << AtScreen(picture, point.x, point.y);
    }
}

// The award room's wall under its title keeps within a few steps of its one blue (41, 56, 92), which the panel
// screen test looks for, though it is papered.
TEST(TextureTool, TheAwardRoomsWallStaysNearItsBlue)
{
    cDecodedImage room;
    ASSERT_TRUE(MakeNamedTexture("award_room", room));
    std::set<uint32_t> colours;
    for (float y = 38.0f; y < 62.0f; y += 1.0f)
        for (float x = 0.0f; x < 1024.0f; x += 1.0f)
        {
            const uint32_t texel = AtScreen(room, x, y);
            colours.insert(texel);
            ASSERT_TRUE(std::abs(int((texel >> 16) & 0xff) - 41) <= 8 && std::abs(int((texel >> 8) & 0xff) - 56) <= 8 &&
                        std::abs(int(texel & 0xff) - 92) <= 8)
                << x << ", " << y << std::hex << ": " << texel;
        }
    EXPECT_GT(colours.size(), 1u) << "its paper shows";
}

// The map's sea covers the whole screen, so it is opaque everywhere, blue, and never one flat colour; an island is
// opaque snow in its middle and fades to nothing at its edges, where the sea must show around it.
TEST(TextureTool, TheMapIsAnOpaqueSeaWithIslandsThatFadeIntoIt)
{
    const cDecodedImage sea = MakeMapBackdrop();
    ASSERT_EQ(sea.width, kMapBackdropSize);
    ASSERT_EQ(sea.height, kMapBackdropSize);
    std::set<uint32_t> colours;
    for (uint32_t y = 0; y < kMapBackdropSize; ++y)
        for (uint32_t x = 0; x < kMapBackdropSize; ++x)
        {
            const uint32_t pixel = At(sea, x, y);
            ASSERT_EQ(pixel >> 24, 0xffu) << x << ", " << y;
            colours.insert(pixel);
        }
    EXPECT_GT(colours.size(), size_t(1000)) << "swell, waves and floes, not a flat fill";
    const uint32_t open = At(sea, 256, 256);
    EXPECT_GT(open & 0xff, (open >> 16) & 0xff) << "the sea is blue";

    const cDecodedImage island = MakeMapIsland();
    ASSERT_EQ(island.width, kMapIslandSize);
    ASSERT_EQ(island.height, kMapIslandSize);
    const uint32_t last = kMapIslandSize - 1, middle = kMapIslandSize / 2;
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{last, 0u}, std::pair{0u, last}, std::pair{last, last},
                               std::pair{middle, 0u}, std::pair{0u, middle}})
        EXPECT_EQ(At(island, x, y) >> 24, 0u) << "clear at the edge " << x << ", " << y;
    size_t snow = 0, land = 0;
    for (uint32_t y = middle - 40; y < middle + 40; ++y)
        for (uint32_t x = middle - 40; x < middle + 40; ++x, ++land)
        {
            ASSERT_EQ(At(island, x, y) >> 24, 0xffu) << "opaque land at " << x << ", " << y;
            snow += Brightness(At(island, x, y)) > 3 * 170;
        }
    EXPECT_GT(snow, land / 2) << "mostly snow";
    EXPECT_LT(snow, land) << "with firs in it";
}

TEST(TextureTool, ThePlayerBadgesAreEightDistinctRingedDiscsOnAClearGround)
{
    const cDecodedImage badges = MakePlayerLogos();
    ASSERT_EQ(badges.width, kPlayerLogosWidth);
    ASSERT_EQ(badges.height, kPlayerLogosHeight);
    const uint32_t half = kPlayerLogoCell / 2;
    std::set<std::vector<uint32_t>> looks;
    for (uint32_t cell = 0; cell < kPlayerLogoCount; ++cell)
    {
        SCOPED_TRACE(cell);
        const uint32_t x = (cell % 4) * kPlayerLogoCell, y = (cell / 4) * kPlayerLogoCell;
        EXPECT_EQ(At(badges, x + 4, y + 4), 0u) << "the corner is clear";
        EXPECT_EQ(At(badges, x + half, y), 0u) << "so is the cell's border";
        EXPECT_EQ(At(badges, x + half, y + 6), 0xfff4f8ffu) << "the white ring at the top";
        EXPECT_EQ(At(badges, x + half, y + 20) >> 24, 0xffu) << "the disc inside it";
        std::vector<uint32_t> look;
        for (uint32_t row = y; row < y + kPlayerLogoCell; ++row)
            for (uint32_t column = x; column < x + kPlayerLogoCell; ++column)
                look.push_back(At(badges, column, row));
        looks.insert(look);
    }
    EXPECT_EQ(looks.size(), size_t(kPlayerLogoCount)) << "no two badges alike";
}

// The research lab's pictures: one for each building type (three rows of six: hotels and the heliport, income
// buildings, lifts) and one for each research that is not a building (three rows of four). Every picture is a bold
// drawing of its own on a clear ground, inside a clear border; the cells left over are clear.
TEST(TextureTool, TheResearchPicturesAreThirtyDistinctDrawingsOnAClearGround)
{
    const cDecodedImage pictures = MakeResearchPictures();
    ASSERT_EQ(pictures.width, 512u);
    ASSERT_EQ(pictures.height, 512u);
    constexpr uint32_t cell = 64, columns = 8;
    const uint32_t drawnColumns[columns] = {6, 6, 6, 4, 4, 4, 0, 0};
    std::set<std::vector<uint32_t>> looks;
    for (uint32_t index = 0; index < columns * columns; ++index)
    {
        SCOPED_TRACE(index);
        const uint32_t x = (index % columns) * cell, y = (index / columns) * cell;
        const bool used = index % columns < drawnColumns[index / columns];
        size_t drawn = 0;
        std::vector<uint32_t> look;
        for (uint32_t row = y; row < y + cell; ++row)
            for (uint32_t column = x; column < x + cell; ++column)
            {
                const uint32_t texel = At(pictures, column, row);
                const bool border = row == y || column == x || row == y + cell - 1 || column == x + cell - 1;
                if (border)
                {
                    ASSERT_EQ(texel, 0u) << column << ", " << row;
                }
                drawn += (texel >> 24) != 0;
                look.push_back(texel);
            }
        if (!used)
        {
            EXPECT_EQ(drawn, 0u) << "a cell no research shows is clear";
            continue;
        }
        EXPECT_GT(drawn, size_t(cell * cell / 10)) << "bold enough to read small";
        EXPECT_LT(drawn, size_t(cell * cell * 3 / 4)) << "a shape, not a filled square";
        looks.insert(look);
    }
    EXPECT_EQ(looks.size(), 30u) << "no two pictures alike";
}

TEST(TextureTool, ThePlayerFiguresAreAManAndAWomanOutlinedOnAClearGround)
{
    const cDecodedImage figures = MakePlayerFigures();
    ASSERT_EQ(figures.width, 2 * kPlayerFigureWidth);
    ASSERT_EQ(figures.height, kPlayerFigureHeight);
    uint32_t jackets[2] = {};
    for (uint32_t half = 0; half < 2; ++half)
    {
        SCOPED_TRACE(half);
        const uint32_t left = half * kPlayerFigureWidth, middle = left + kPlayerFigureWidth / 2;
        // Through the right leg (the legs stand apart), from the hat down.
        const uint32_t leg = middle + 20;
        EXPECT_EQ(At(figures, left + 2, 2), 0u) << "the corners are clear";
        EXPECT_EQ(At(figures, left + 2, kPlayerFigureHeight - 3), 0u);
        uint32_t top = 0, bottom = 0;
        for (uint32_t y = 0; y < kPlayerFigureHeight; ++y)
            if (At(figures, leg, y) != 0)
            {
                top = top ? top : y;
                bottom = y;
            }
        EXPECT_EQ(At(figures, leg, top), 0xff1a2233u) << "a dark outline around the figure";
        EXPECT_LT(top, kPlayerFigureHeight / 5) << "the hat near the top";
        EXPECT_GT(bottom, kPlayerFigureHeight * 15 / 16) << "the boots near the bottom";
        // Beside the zip, below the chest's white band.
        jackets[half] = At(figures, middle + 40, kPlayerFigureHeight / 2 + 30);
    }
    EXPECT_GT(jackets[0] & 0xff, (jackets[0] >> 16) & 0xff) << "the man's jacket is blue";
    EXPECT_GT((jackets[1] >> 16) & 0xff, jackets[1] & 0xff) << "the woman's is red";
}

TEST(TextureTool, ThePanelIconsSitInTheirCellsInsideATransparentBorder)
{
    const cDecodedImage icons = MakePanelIcons();
    ASSERT_EQ(icons.width, kPanelIconsSize);
    ASSERT_EQ(icons.height, kPanelIconsSize);
    // Cell centres (the bar across the coin's face, the hat's dome, the middle plank, the body, the star, the
    // flask's bulb), then the two empty cells.
    const uint32_t centres[] = {0xffb8860bu, 0xffff8c1au, 0xffc68642u, 0xff3a7bd5u, 0xffffd700u, 0xff4cc46au, 0u, 0u};
    for (uint32_t cell = 0; cell < 8; ++cell)
    {
        const uint32_t x0 = (cell % 4) * kPanelIconCell, y0 = (cell / 4) * kPanelIconCell;
        const uint32_t half = kPanelIconCell / 2;
        // The hat's dome lies above the middle of its cell, the flask's bulb below.
        const uint32_t y = cell == 1 ? y0 + half - 4 : y0 + half + (cell == 5 ? 4 : 0);
        EXPECT_EQ(At(icons, x0 + half, y), centres[cell]) << cell;
        for (uint32_t i = 0; i < kPanelIconCell; ++i)
        {
            EXPECT_EQ(At(icons, x0 + i, y0), 0u) << cell << " top border";
            EXPECT_EQ(At(icons, x0, y0 + i), 0u) << cell << " left border";
        }
    }
}

// Within a few steps of light of the colour in every channel: the pictures are lit across their cells.
bool Near(uint32_t argb, uint32_t expected)
{
    for (const uint32_t shift : {0u, 8u, 16u, 24u})
        if (std::abs(int((argb >> shift) & 0xff) - int((expected >> shift) & 0xff)) > 4)
            return false;
    return true;
}

TEST(TextureTool, TheMiniGamePicturesSitInTheirCellsInsideATransparentBorder)
{
    const cDecodedImage pictures = MakeMiniGamePictures();
    ASSERT_EQ(pictures.width, kMiniGamePicturesSize);
    ASSERT_EQ(pictures.height, kMiniGamePicturesSize);
    // Cell centres: the bell's body, the star, the fir's lowest tier, the snowflake's hub, the mug, the snowman
    // where its snowballs meet (the outline), the bar across the coin, the flask's bulb, the card's back (its
    // snowflake's hub) and face; the glow (checked below); then the empty cells.
    const uint32_t kGlow = 10;
    const uint32_t centres[] = {0xffe8b53au, 0xffffd700u, 0xff2e8b3eu, 0xff3d8fe0u, 0xffc8322du, 0xff8fa0b8u,
                                0xffb8860bu, 0xff4cc46au, 0xff3d8fe0u, 0xfffdf6e3u, 0u,          0u,
                                0u,          0u,          0u,          0u};
    const uint32_t cell = kMiniGamePictureCell, columns = kMiniGamePicturesSize / cell;
    for (uint32_t i = 0; i < columns * columns; ++i)
    {
        const uint32_t x0 = (i % columns) * cell, y0 = (i / columns) * cell;
        if (i != kGlow)
        {
            EXPECT_TRUE(Near(At(pictures, x0 + cell / 2, y0 + cell / 2), centres[i]))
                << i << ": " << std::hex << At(pictures, x0 + cell / 2, y0 + cell / 2);
        }
        for (uint32_t k = 0; k < cell; ++k)
        {
            EXPECT_EQ(At(pictures, x0 + k, y0), 0u) << i << " top border";
            EXPECT_EQ(At(pictures, x0, y0 + k), 0u) << i << " left border";
        }
    }
    // The glow is white, nearly opaque in the middle and clear between its rays.
    const uint32_t glowX = (kGlow % columns) * cell, glowY = (kGlow / columns) * cell;
    EXPECT_EQ(At(pictures, glowX + cell / 2, glowY + cell / 2) & 0xffffffu, 0xffffffu);
    EXPECT_GT(At(pictures, glowX + cell / 2, glowY + cell / 2) >> 24, 0xe0u);
    EXPECT_EQ(At(pictures, glowX + 16, glowY + 16) >> 24, 0u);
}

// A card shows no hole: its back and face are opaque across the middle from edge to edge (the card's quad keeps a
// texel and a half inside its cell) and along its middle column; their corners are rounded off.
TEST(TextureTool, TheCardsAreWholeWithRoundedCorners)
{
    const cDecodedImage pictures = MakeMiniGamePictures();
    const uint32_t cell = kMiniGamePictureCell, top = 2 * cell;
    for (const uint32_t left : {0u, cell})
    {
        SCOPED_TRACE(left ? "face" : "back");
        for (uint32_t k = 2; k < cell - 2; ++k)
        {
            EXPECT_EQ(At(pictures, left + k, top + cell / 2) >> 24, 0xffu) << k;
            EXPECT_EQ(At(pictures, left + cell / 2, top + k) >> 24, 0xffu) << k;
        }
        for (const auto& [x, y] : {std::pair{2u, 2u}, std::pair{cell - 3, 2u}, std::pair{2u, cell - 3},
                                   std::pair{cell - 3, cell - 3}})
            EXPECT_EQ(At(pictures, left + x, top + y) >> 24, 0u) << x << ", " << y;
        // The card's dark edge, then inside it the back's white frame or the face's gold line.
        EXPECT_EQ(At(pictures, left + 2, top + cell / 2), 0xff1a2f60u);
        std::set<uint32_t> edge;
        for (uint32_t x = 3; x < 10; ++x)
            edge.insert(At(pictures, left + x, top + cell / 2));
        EXPECT_TRUE(edge.count(left ? 0xffe8b53au : 0xfff4f8ffu));
    }
}

// The hidden objects are painted, not flat: each is lit across its cell and darker along its rim.
TEST(TextureTool, TheHiddenObjectsAreShadedWithADarkerRim)
{
    const cDecodedImage pictures = MakeMiniGamePictures();
    const uint32_t cell = kMiniGamePictureCell, columns = kMiniGamePicturesSize / cell;
    for (uint32_t i = 0; i < 8; ++i)
    {
        const uint32_t x0 = (i % columns) * cell, y0 = (i / columns) * cell;
        std::set<uint32_t> colours;
        for (uint32_t y = y0; y < y0 + cell; ++y)
            for (uint32_t x = x0; x < x0 + cell; ++x)
                colours.insert(At(pictures, x, y));
        EXPECT_GT(colours.size(), 40u) << i;
        // Along the cell's middle row from the left, the first drawn texel is the rim: darker than the middle.
        uint32_t x = x0 + 1;
        while (x < x0 + cell / 2 && (At(pictures, x, y0 + cell / 2) >> 24) == 0)
            ++x;
        const uint32_t rim = At(pictures, x, y0 + cell / 2), middle = At(pictures, x0 + cell / 2, y0 + cell / 2);
        EXPECT_LT(Brightness(rim), Brightness(middle)) << i << std::hex << " rim " << rim << " middle " << middle;
    }
}

namespace
{
// The texels of an atlas cell in reading order, and how many of them are drawn (not fully clear).
struct sCellTexels
{
    std::vector<uint32_t> texels;
    size_t drawn = 0;
    std::set<uint32_t> colours;
};

sCellTexels CellTexels(const cDecodedImage& atlas, uint32_t index, uint32_t cell)
{
    const uint32_t columns = atlas.width / cell;
    const uint32_t x = (index % columns) * cell, y = (index / columns) * cell;
    sCellTexels out;
    for (uint32_t row = y; row < y + cell; ++row)
        for (uint32_t column = x; column < x + cell; ++column)
        {
            const uint32_t texel = At(atlas, column, row);
            out.texels.push_back(texel);
            out.drawn += (texel >> 24) != 0;
            out.colours.insert(texel);
        }
    return out;
}

bool BorderIsClear(const sCellTexels& cell, uint32_t size)
{
    for (uint32_t i = 0; i < size; ++i)
        if (cell.texels[i] || cell.texels[(size - 1) * size + i] || cell.texels[i * size] ||
            cell.texels[i * size + size - 1])
            return false;
    return true;
}
} // namespace

// Each award's trophy: a shaded drawing of its own on a clear ground, standing on the wooden plinth every trophy
// shares, with the white medallion above; the cells after the eleventh stay empty.
TEST(TextureTool, EachAwardIsATrophyOfItsOwnOnAPlinth)
{
    const cDecodedImage cups = MakeAwardCups();
    ASSERT_EQ(cups.width, 512u);
    ASSERT_EQ(cups.height, 512u);
    constexpr uint32_t cell = 128, awards = 11;
    std::set<std::vector<uint32_t>> looks;
    for (uint32_t index = 0; index < 16; ++index)
    {
        SCOPED_TRACE(index);
        const sCellTexels texels = CellTexels(cups, index, cell);
        EXPECT_TRUE(BorderIsClear(texels, cell));
        if (index >= awards)
        {
            EXPECT_EQ(texels.drawn, 0u) << "an empty cell";
            continue;
        }
        const uint32_t x = (index % 4) * cell, y = (index / 4) * cell;
        EXPECT_EQ(At(cups, x + 3, y + 3), 0u) << "the corner is clear";
        EXPECT_EQ(At(cups, x + 64, y + 118), 0xff5a3a24u) << "the plinth at the foot";
        EXPECT_EQ(At(cups, x + 64 - 16, y + 41), 0xfff8f6eeu) << "the medallion left of its emblem";
        EXPECT_GT(texels.drawn, size_t(cell * cell / 5)) << "big enough to read on the shelf";
        EXPECT_LT(texels.drawn, size_t(cell * cell * 3 / 4)) << "a trophy, not a filled square";
        EXPECT_GE(texels.colours.size(), 6u) << "shaded metal and an emblem, not one flat colour";
        looks.insert(texels.texels);
    }
    EXPECT_EQ(looks.size(), size_t(awards)) << "no two trophies alike";
}

// The story's people: each a portrait in a white ring on a round ground, the person outlined in dark so it reads
// on its ground; five different people, the rest of the atlas empty.
TEST(TextureTool, ThePortraitsAreFiveDistinctOutlinedPeopleInRings)
{
    const cDecodedImage portraits = MakePortraits();
    ASSERT_EQ(portraits.width, 512u);
    ASSERT_EQ(portraits.height, 256u);
    constexpr uint32_t cell = 128, people = 5;
    std::set<std::vector<uint32_t>> looks;
    for (uint32_t index = 0; index < 8; ++index)
    {
        SCOPED_TRACE(index);
        const sCellTexels texels = CellTexels(portraits, index, cell);
        EXPECT_TRUE(BorderIsClear(texels, cell));
        if (index >= people)
        {
            EXPECT_EQ(texels.drawn, 0u) << "an empty cell";
            continue;
        }
        const uint32_t x = (index % 4) * cell, y = (index / 4) * cell;
        EXPECT_EQ(At(portraits, x + 4, y + 4), 0u) << "clear outside the ring";
        EXPECT_EQ(At(portraits, x + 64, y + 4), 0xfff4f8ffu) << "the white ring at the top";
        EXPECT_EQ(At(portraits, x + 12, y + 64) >> 24, 0xffu) << "the ground inside the ring";
        EXPECT_TRUE(texels.colours.count(0xff1a2233u)) << "a dark outline around the person";
        EXPECT_GE(texels.colours.size(), 12u) << "a face with its features, not a flat square";
        looks.insert(texels.texels);
    }
    EXPECT_EQ(looks.size(), size_t(people)) << "no two people alike";
}

TEST(TextureTool, TheGameConfigurationNamesTheArrowAndItsHotSpot)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(std::string(FM_SOURCE_DIR) + "/content/data/game_config.xml", bytes));
    cXmlDocument config;
    ASSERT_TRUE(config.ParseText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    const cXmlNode* cursor = config.root.FindChild("cursors\\cursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cXmlNode::GetAttributeString(cursor, "name", ""), "cursor");
    EXPECT_EQ(cXmlNode::GetAttributeString(cursor, "image", ""), "cursor_arrow") << kCursorPng;
    const std::string hotSpot = std::to_string(kCursorHotSpot) + " " + std::to_string(kCursorHotSpot);
    EXPECT_EQ(cXmlNode::GetAttributeString(cursor, "hot_spot", ""), hotSpot);
}

TEST(TextureTool, DdsItWritesReadsBackAsTheAtlasInDxt5)
{
    std::vector<uint8_t> png, dds;
    ASSERT_TRUE(EncodePng(MakeAtlas(), png));
    std::string error;
    ASSERT_TRUE(ConvertToDds(png, D3DFMT_DXT5, dds, &error)) << error;
    cDdsHeader header;
    ASSERT_TRUE(ReadDdsHeader(dds.data(), dds.size(), header));
    EXPECT_TRUE(header.magic);
    EXPECT_EQ(header.format, uint32_t(D3DFMT_DXT5));
    cDecodedImage blocks, back;
    ASSERT_TRUE(DecodeDds(dds.data(), dds.size(), blocks, &error)) << error;
    EXPECT_EQ(blocks.width, kAtlasSize);
    EXPECT_EQ(blocks.bytes.size(), size_t(kAtlasSize / 4) * (kAtlasSize / 4) * 16);
    ASSERT_TRUE(ConvertImage(blocks, D3DFMT_A8R8G8B8, back));
    // Blocks of one colour come back exactly.
    EXPECT_EQ(At(back, 68, 68), 0xffff0000u);
    EXPECT_EQ(At(back, 32, 32), 0xffffffffu);
}

TEST(TextureTool, InputItCannotReadIsRefusedWithAReason)
{
    std::vector<uint8_t> dds;
    std::string error;
    EXPECT_FALSE(ConvertToDds({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, D3DFMT_DXT5, dds, &error));
    EXPECT_EQ(error, "unknown image format");
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(MakeAtlas(), png));
    EXPECT_FALSE(ConvertToDds(png, D3DFMT_YUY2, dds, &error));
    EXPECT_TRUE(dds.empty());
}

// The command refuses what the engine's image layer refuses, names the file, exits with 1 and leaves no output.
TEST(TextureTool, TheCommandRefusesDamagedImagesWithTheFileAndTheReason)
{
    TempDir scratch;
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(MakeAtlas(), png));
    const struct
    {
        const char* damage;
        std::vector<uint8_t> bytes;
        uint32_t format;
        std::string said;
    } cases[] = {
        {"empty file", {}, D3DFMT_DXT5, "unknown image format"},
        {"not an image", {'h', 'e', 'l', 'l', 'o'}, D3DFMT_DXT5, "unknown image format"},
        {"a PNG cut short", std::vector<uint8_t>(png.begin(), png.begin() + 100), D3DFMT_DXT1,
         "image damaged: outofdata"},
    };
    // The engine's image layer refuses each, in this process as in the command.
    for (const auto& c : cases)
    {
        std::vector<uint8_t> dds;
        std::string error;
        EXPECT_FALSE(ConvertToDds(c.bytes, c.format, dds, &error)) << c.damage;
        EXPECT_EQ(error, c.said) << c.damage;
        EXPECT_TRUE(dds.empty()) << c.damage;
    }
    // The command names the file before the reason and writes nothing.
    const std::string cut = scratch.Write("input.png", std::string(png.begin(), png.begin() + 100)).string();
    const std::string output = scratch.Str() + "/output.dds";
    const sToolRun refused = RunTool("texturetool/texturetool", {"dds", cut, output, "dxt1"}, scratch);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.message, "texturetool: " + cut + ": image damaged: outofdata\n");
    EXPECT_FALSE(std::filesystem::exists(output));
    const std::string input = scratch.Write("atlas.png", std::string(png.begin(), png.end())).string();
    const sToolRun unknownFormat = RunTool("texturetool/texturetool", {"dds", input, input + ".dds", "dxt9"}, scratch);
    EXPECT_EQ(unknownFormat.exitCode, 1);
    EXPECT_EQ(unknownFormat.message, "texturetool: \"dxt9\" is not a format: dxt1, dxt3, dxt5 or a8r8g8b8\n");
}
