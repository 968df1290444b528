#include "tests/e2e/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr double kPackRunSeconds = 240.0; // a sanitizer build on a loaded machine packs slowly

// "frostmarrowbay -pack" in a game folder of its own: the archives land in the working folder and the program
// ends without running the game.
class PackToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Start()) << display.Error();
        root.Write("game/data/ui/Menu.xml", "<menu><item id=\"1\"/></menu>");
        root.Write("game/data/Words.txt", std::string(20000, 'w'));
        root.Write("game/data/scenes/Panel.rscene", "<panel_source><object name=\"ok_button\"/></panel_source>");
        root.Write("game/localization.en/Texts.xml", "<texts/>");
        root.Write("game/my_data", std::string(200000, 's')); // an older, longer archive
        std::filesystem::create_directories(root.Path() / "appdata");
    }

    int RunGame(const std::vector<std::string>& switches)
    {
        ChildProcess game(GameProcessOptions(display, root, "pack.log", switches));
        int exitCode = -1;
        EXPECT_TRUE(game.Wait(kPackRunSeconds, exitCode)) << "the packing run did not end";
        return exitCode;
    }

    std::string Log() const { return ReadWholeFile((root.Path() / "pack.log").string()); }

    XvfbServer display;
    TempDir root;
};

TEST_F(PackToolTest, PackWritesStoredArchivesAndEnds)
{
    EXPECT_EQ(RunGame({"-pack"}), 0) << Log();
    const std::string data = root.Read("game/my_data");
    const std::string localization = root.Read("game/my_localization");
    ASSERT_GE(data.size(), 12u) << Log();
    EXPECT_EQ(data.substr(0, 8), std::string("RDFZ\0\0\0\0", 8)) << "stored header";
    EXPECT_LT(data.size(), 200000u) << "the older, longer file was replaced, not overwritten in place";
    EXPECT_NE(data.find(std::string(20000, 'w')), std::string::npos) << "stored blocks keep the bytes";
    // Scenes are stored in their binary form: the string pool (scene name, kinds, names), not the source text.
    EXPECT_NE(data.find(std::string("panel\0object\0ok_button\0", 23)), std::string::npos) << Log();
    EXPECT_EQ(data.find("panel_source"), std::string::npos);
    EXPECT_EQ(localization.substr(0, 4), "RDFZ");
    EXPECT_NE(localization.find("texts"), std::string::npos);
}

TEST_F(PackToolTest, CompressPacksWithZlib)
{
    EXPECT_EQ(RunGame({"-pack", "-compress"}), 0) << Log();
    const std::string data = root.Read("game/my_data");
    ASSERT_GE(data.size(), 12u) << Log();
    EXPECT_EQ(data.substr(0, 12), std::string("RDFZ\4\0\0\0Zlib", 12));
    EXPECT_LT(data.size(), 2000u) << "the repeated words compress";
}

TEST_F(PackToolTest, AnArchiveThatCannotBeWrittenEndsWithTheToolsFailureCode)
{
    std::filesystem::remove(root.Path() / "game/my_data");
    std::filesystem::create_directory(root.Path() / "game/my_data"); // a folder where the archive should go
    EXPECT_EQ(RunGame({"-pack"}), 4) << Log(); // the tool failure code of GameMain.h
}

// "-ttest" loads the declared textures and ends without the game and without writing archives.
TEST_F(PackToolTest, TextureTestLoadsEveryTextureAndEnds)
{
    std::filesystem::copy_file(FM_SOURCE_DIR "/content/data/fonts/main_font_0.png", root.Path() / "game/data/t.png");
    std::filesystem::remove(root.Path() / "game/my_data");
    EXPECT_EQ(RunGame({"-ttest"}), 0) << Log();
    EXPECT_NE(Log().find("Texture load test: 1 of 1 textures loaded"), std::string::npos) << Log();
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "game/my_data"));
}

} // namespace
