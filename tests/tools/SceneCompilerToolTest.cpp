#include "tests/tools/CommittedContent.h"
#include "tests/tools/ToolRun.h"
#include "tools/scenecompiler/SceneCompile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
constexpr const char* kSceneCompiler = "scenecompiler/fm_scenecompiler";
constexpr const char* kIdentity = "1 0 0 0 1 0 0 0 1 0 0 0";

// line 1 <scene>, 2 <object>, 3 <text>
std::string Scene(const std::string& local = kIdentity, const std::string& color = "1 1 1 1",
                  const std::string& fontId = "0")
{
    return "<scene>\n<object name=\"a\" local=\"" + local + "\" color=\"" + color + "\">\n<text name=\"b\" font_id=\"" +
           fontId + "\"/>\n</object>\n</scene>\n";
}

// Objects nested `depth` levels below the root, one per line.
std::string NestedScene(int depth)
{
    std::string text = "<scene>\n";
    for (int level = 0; level < depth; ++level)
        text += "<object name=\"n" + std::to_string(level) + "\">\n";
    for (int level = 0; level < depth; ++level)
        text += "</object>\n";
    return text + "</scene>\n";
}

// The scene of a source, compiled in this process as the command compiles it; empty when refused (a test failure).
std::string CompiledScene(const std::string& path, const std::string& name, bool unchecked = false)
{
    std::string bytes, error;
    EXPECT_TRUE(CompileSceneSource(path, name, unchecked, bytes, error)) << error;
    return bytes;
}

TEST(SceneCompilerTool, SoundSourcesCompile)
{
    TempDir scratch;
    ExpectWritten(kSceneCompiler, Scene(), scratch);
    EXPECT_FALSE(CompiledScene(scratch.Write("nested.rscene", NestedScene(256)).string(), "nested").empty());
}

TEST(SceneCompilerTool, DamagedSourcesAreRefusedWithTheirLineAndReason)
{
    TempDir scratch;
    const auto compile = [](const std::string& path, std::string& error) {
        std::string bytes;
        return CompileSceneSource(path, "scene", false, bytes, error);
    };
    ExpectEachRefused(kSceneCompiler, compile,
                      {
                          {"empty file", "", ": the file is empty"},
                          {"unclosed", "<scene>\n<object name=\"a\">\n",
                           ":2: <object> is never closed: the file ends first"},
                          {"NaN in the matrix", Scene("1 0 0 0 1 0 0 0 1 0 nan 0"),
                           ":2: <object name=\"a\"> local has \"nan\", which is not a finite number"},
                          {"a matrix of three numbers", Scene("1 2 3"),
                           ":2: <object name=\"a\"> local holds 3 numbers where 12 belong"},
                          {"a colour channel above 1", Scene(kIdentity, "1 1.5 1 1"),
                           ":2: <object name=\"a\"> color has 1.5 where a number from 0 to 1 belongs"},
                          {"a colour of two numbers", Scene(kIdentity, "0.5 1"),
                           ":2: <object name=\"a\"> color holds 2 numbers where 4 belong"},
                          {"an infinite property", Scene(kIdentity, "1 1 1 1", "inf"),
                           ":3: <text name=\"b\"> font_id has \"inf\", which is not a finite number"},
                          {"objects nested past the reader's depth", NestedScene(257),
                           ":258: <object name=\"n256\"> nests deeper than the 256 levels a scene may have"},
                      },
                      scratch);
}

// The scene fuzz seeds hold what a content source may not; they compile unchecked, as the game compiles them.
TEST(SceneCompilerTool, UncheckedCompilesWhatTheGameWouldTake)
{
    TempDir scratch;
    const std::string source = scratch.Write("seed.rscene", Scene("1 2 3", "0.5 1")).string();
    const sToolRun run = RunTool(kSceneCompiler, {"--unchecked", source, scratch.Str() + "/seed.bin"}, scratch);
    EXPECT_EQ(run.exitCode, 0) << run.message;
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "seed.bin"));
}

// The scene fuzz target's seeds are what the commands in tools/README.md compile from their sources now; "motions"
// holds what a content source may not, so it compiles unchecked.
TEST(SceneCompilerTool, CommittedFuzzSeedsAreWhatTheToolMakesNow)
{
    for (const std::string seed : {"loading", "mainmenu", "motions"})
    {
        const std::string name = seed + ".rscene";
        const std::string made =
            CompiledScene(FM_SOURCE_DIR "/fuzz/corpus/fuzz_scene_xml/" + name, seed, seed == "motions");
        EXPECT_TRUE(IsCommittedAs("fuzz/corpus/fuzz_scene_binary/" + name, made))
            << "regenerate with the commands in tools/README.md";
    }
}
} // namespace
