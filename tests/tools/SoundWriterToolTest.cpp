#include "tests/tools/CommittedContent.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
constexpr const char* kSoundWriter = "soundwriter/fm_soundwriter";

TEST(SoundWriterTool, NamesThatWouldLeaveTheOutputFolderAreRefused)
{
    TempDir scratch;
    const std::filesystem::path output = scratch.Path() / "a" / "b" / "sounds";
    std::filesystem::create_directories(output);
    const struct
    {
        std::string name;
        std::filesystem::path escape; // where the sound would have landed
    } cases[] = {
        {"../../escape", scratch.Path() / "a" / "escape.wav"},
        {"../up", scratch.Path() / "a" / "b" / "up.wav"},
        {"inner/deeper", output / "inner" / "deeper.wav"},
        {scratch.Str() + "/absolute", scratch.Path() / "absolute.wav"},
        {"..", scratch.Path() / "a" / "b" / "..wav"},
        {".hidden", output / ".hidden.wav"},
    };
    for (const auto& c : cases)
    {
        const std::string description =
            scratch.Write("sounds.txt", "# one click\n\n" + c.name + " wav 1 0.1 click 440\n").string();
        const sToolRun run = RunTool(kSoundWriter, {description, output.string()}, scratch);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.message, "fm_soundwriter: " + description + ":3: \"" + c.name +
                                   "\" is not a sound name: letters, digits, \"_\" and \"-\" only, so that the file "
                                   "stays in the output folder\n");
        EXPECT_FALSE(std::filesystem::exists(c.escape)) << c.name;
    }
}

TEST(SoundWriterTool, BadLinesAreRefusedWithTheirLine)
{
    TempDir scratch;
    const std::string description =
        scratch.Write("sounds.txt", "good_click wav 1 0.1 click 440\n\nbad wav 1 nan click 440\n").string();
    const sToolRun run = RunTool(kSoundWriter, {description, scratch.Str()}, scratch);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.message, "fm_soundwriter: " + description + ":3: not a sound description: bad wav 1 nan click 440\n");
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "good_click.wav"));
}

TEST(SoundWriterTool, CommittedSoundsAreWhatTheToolMakesNow)
{
    for (const sSoundRecipe& recipe : ContentSoundRecipes())
    {
        std::string made, error;
        ASSERT_TRUE(MakeSoundFile(recipe, made, error)) << error;
        EXPECT_TRUE(IsCommittedAs(SoundFilePath(recipe), made))
            << "regenerate " << SoundFilePath(recipe) << " with the command in tools/README.md";
    }
}
} // namespace
