#include "tests/e2e/GameProcess.h"
#include "tests/support/TitledWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Bright pixels (any channel above half) inside the rectangle.
int CountBright(const cWindowImage& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < std::min(y1, image.height); ++y)
        for (int x = x0; x < std::min(x1, image.width); ++x)
        {
            const uint32_t p = image.At(x, y);
            count += ((p >> 16) & 0xFF) > 128 || ((p >> 8) & 0xFF) > 128 || (p & 0xFF) > 128;
        }
    return count;
}

TEST(OverlayTest, StatisticsLineAppearsInTheTopLeftCornerWhenSwitchedOn)
{
    XvfbServer display;
    ASSERT_TRUE(display.Start()) << display.Error();
    TempDir root;
    CopyGameConfig(root);
    std::filesystem::create_directories(root.Path() / "appdata");
    std::filesystem::copy(FM_SOURCE_DIR "/content/data/fonts", root.Path() / "game" / "data" / "fonts");
    ChildProcess::Options options = GameProcessOptions(display, root, "game.log");
    options.environment.emplace_back("FROSTMARROWBAY_SHOW_STATISTICS=1");
    // The first textured draw through GLX makes Mesa compile its shaders; the calloc blocks that leaves behind come
    // from system libraries built without frame pointers, so their stacks end at the allocator and no suppression
    // can name them. The other whole-program tests check the game's leaks; this one checks what it draws.
    options.environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    ChildProcess game(options);
    TitledWindow window(display.Display(), kFirstTitle, &game);
    ASSERT_TRUE(window.Find(kGameStartSeconds)) << "waited for the game's window\n"
                                            << ReadWholeFile((root.Path() / "game.log").string());

    // The line "FPS=..." is about 20 pixels high along the top edge; the rest of the frame stays black. In the first
    // second the brackets hold 1 / the smallest float, a long number: the line is read once it shows real rates.
    cWindowImage image;
    const bool shown = window.WaitForFrame(image, kGameStartSeconds, [&] {
        return CountBright(image, 0, 0, 420, 24) >= 200 && CountBright(image, 600, 0, image.width, 24) == 0;
    });
    EXPECT_TRUE(shown) << "waited for a short line of text pixels along the top-left edge; seen: "
                       << CountBright(image, 0, 0, 420, 24) << " left, " << CountBright(image, 600, 0, image.width, 24)
                       << " right";
    EXPECT_EQ(image.width, 768) << "a first start's window on the 1024 x 768 screen";
    EXPECT_EQ(CountBright(image, 0, 40, image.width, image.height), 0) << "nothing but the line is drawn";

    ASSERT_TRUE(window.RequestClose());
    int exitCode = -1;
    ASSERT_TRUE(game.Wait(kGameStartSeconds, exitCode));
    EXPECT_EQ(exitCode, 0) << ReadWholeFile((root.Path() / "game.log").string());
}

} // namespace
