/*
 * Tests the sound writer. ParseSoundRecipe refuses any name that could put the file outside the
 * output folder. The fm_soundwriter command reports a bad line with its file and line number,
 * exits with 1 and keeps sounds written before it. Every content recipe, made now by
 * MakeSoundFile, must match its committed file at SoundFilePath.
 */
#include "tests/tools/CommittedContent.h"
#include "tests/tools/ToolRun.h"
#include "tools/soundwriter/SoundSynth.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
constexpr const char* kSoundWriter = "soundwriter/fm_soundwriter";

TEST(SoundWriterTool, NamesThatWouldLeaveTheOutputFolderAreRefused)
{
    TempDir scratch;
    // The output folder sits two levels below scratch/a, so "../../escape" would land as
    // scratch/a/escape.wav, which is checked to stay absent.
    const std::filesystem::path output = scratch.Path() / "a" / "b" / "sounds";
    std::filesystem::create_directories(output);
    // Parent steps, a subfolder, an absolute path, a bare ".." and a leading dot are each refused
    // with the same message.
    const std::string names[] = {"../../escape", "../up", "inner/deeper", scratch.Str() + "/absolute", "..", ".hidden"};
    const auto refusal = [](const std::string& name) {
        return "\"" + name + "\" is not a sound name: letters, digits, \"_\" and \"-\" only, so that the file stays in "
               "the output folder";
    };
    // Each name is refused by the description's reader, which the command asks before it writes anything.
    for (const std::string& name : names)
    {
        sSoundRecipe recipe;
        std::string error;
        // Only the name differs between the recipe lines; the rest is a line the test treats as
        // valid, so the refusal comes from the name alone.
        EXPECT_FALSE(ParseSoundRecipe(name + " wav 1 0.1 click 440", recipe, error)) << name;
        EXPECT_EQ(error, refusal(name));
    }
    // The command passes the refusal on with the file and the line, and writes nothing where the sound would have
    // landed.
    const std::string description =
        scratch.Write("sounds.txt", "# one click\n\n../../escape wav 1 0.1 click 440\n").string();
    // The description's third line holds the recipe after a comment line and a blank line, so the
    // expected ":3:" shows that both still count toward the line number.
    const sToolRun run = RunTool(kSoundWriter, {description, output.string()}, scratch);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.message, "fm_soundwriter: " + description + ":3: " + refusal("../../escape") + "\n");
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "a" / "escape.wav"));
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
