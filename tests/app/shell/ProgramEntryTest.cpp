/*
 * Tests the program entry's start-up decisions: which localization the "-loc" switch selects,
 * which working folder is kept, how the game's main function gets the command line, whether
 * singletons die after it returns, and when the beta address file goes to the desktop opener. Each
 * test gets a temporary game folder holding "data/.keep", so the folder check keeps it as the
 * current directory. Language and singletons are reset around every test. Opener tests swap in a
 * shell script that logs its arguments, and TearDown puts the default opener program back so later
 * tests start from the usual one.
 */
#include "engine/app/shell/ProgramEntry.h"
#include "engine/app/shell/cStartParams.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/text/StringEncoding.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Every test runs in a fresh game folder of its own (with a "data" folder, so the entry keeps it) and returns to
// the old folder afterwards.
class ProgramEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Singletons left over from an earlier test are destroyed first so they cannot leak state
        // into this test's entry run.
        SingletoneBase::DestroyAll();
        ResetLanguage();
        // An empty file under "data" is enough for the folder to count as holding game data;
        // without it ChooseWorkingFolder would move to the executable's folder.
        dir.Write("data/.keep", "");
        PushCurrentDirectory(dir.Str());
    }
    void TearDown() override
    {
        PopCurrentDirectory();
        SetShellOpenProgram("xdg-open");
        SingletoneBase::DestroyAll();
    }

    // A stand-in for the desktop opener that writes each argument it gets on a line of its own.
    std::string InstallOpenerRecorder()
    {
        // The log lives in the temporary folder, so a test can check that it does not exist to
        // prove the opener never ran.
        const std::string log = (dir.Path() / "opened.log").string();
        // Each argument is appended as its own line, so one trimmed address shows up as exactly
        // one line ending in a newline.
        const auto script = dir.Write("recorder.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                                         log + "'; done\n");
        ::chmod(script.c_str(), 0755);
        SetShellOpenProgram(script.string());
        return log;
    }

    TempDir dir;
};

TEST_F(ProgramEntryTest, LanguageSwitchRules)
{
    // Both folders exist so only the switch's parsing decides the result; "localization.d_x" shows
    // that a name with an underscore is accepted.
    fs::create_directories(dir.Path() / "localization.de");
    fs::create_directories(dir.Path() / "localization.d_x");
    struct Case
    {
        const char* commandLine;
        const char* language;
    };
    // Each case runs the entry with a game main that just returns 1, so the chosen language is the
    // only effect examined; "en" is what remains when no switch is accepted.
    const Case cases[] = {
        {"-loc de", "de"},
        {"-loc  de", "de"},                 // two blanks are one separator
        {"-loc fr", "en"},                  // no localization.fr folder
        {"-loc de -loc fr", "de"},          // the first switch counts
        {"-LOC de", "en"},                  // exact comparison
        {"-loc", "en"},                     // no value
        {"", "en"},
        {"-pack -loc d_x", "d_x"},          // other switches are left to the game
        {"-loc d*", "en"},                  // a mask would match localization.de
        {"-loc ../localization.de", "en"},  // no folder parts
        {"-loc \"de de\"", "en"},
    };
    for (const auto& c : cases)
    {
        // Each case starts with no chosen language, so a language accepted in the previous case
        // cannot carry over.
        ResetLanguage();
        RunProgramEntry(c.commandLine, [](const cStartParams&) { return 1; });
        EXPECT_EQ(GetLanguage(), c.language) << c.commandLine;
    }
}

TEST_F(ProgramEntryTest, ForcedLanguageNeedsNoFolder)
{
    // A forced language is reported even though its localization folder does not exist, unlike a
    // value given with "-loc".
    ForceLanguage("fr");
    EXPECT_EQ(GetLanguage(), "fr");
    EXPECT_FALSE(fs::exists(dir.Path() / "localization.fr"));
}

TEST_F(ProgramEntryTest, LanguageIsCheckedAgainAtEveryCall)
{
    // "it" is refused at start because its folder is missing, but once the folder appears
    // GetLanguage reports it, so the folder is looked up on each call rather than only at start.
    RunProgramEntry("-loc it", [](const cStartParams&) { return 1; });
    EXPECT_EQ(GetLanguage(), "en");
    fs::create_directories(dir.Path() / "localization.it");
    EXPECT_EQ(GetLanguage(), "it");
}

TEST_F(ProgramEntryTest, WorkingFolderWithDataIsKept)
{
    // A name containing "data" in any letter case, or exactly "resources.dat", keeps the current
    // folder.
    for (const char* entry : {"my_data", "DATA", "resources.dat"})
    {
        TempDir game;
        game.Write(entry, "x");
        PushCurrentDirectory(game.Str());
        ChooseWorkingFolder();
        EXPECT_EQ(fs::current_path(), game.Path()) << entry;
        PopCurrentDirectory();
    }
}

TEST_F(ProgramEntryTest, WorkingFolderWithoutDataMovesToExecutableFolder)
{
    TempDir game;
    game.Write("resources.txt", "x"); // neither "*data*" nor "resources.dat"
    PushCurrentDirectory(game.Str());
    // With no such entry the current directory becomes the executable's folder;
    // PopCurrentDirectory then returns to the pushed one.
    ChooseWorkingFolder();
    EXPECT_EQ(fs::current_path(), fs::path(GetExecutableFolder()));
    PopCurrentDirectory();
}

// A service registered while the game runs, to see the entry's teardown.
bool g_serviceDestroyed = false;
// Deriving from SingletoneBase puts the object under DestroyAll, so its destructor shows whether
// the entry tore singletons down.
struct Service : SingletoneBase
{
    ~Service() override { g_serviceDestroyed = true; }
};

TEST_F(ProgramEntryTest, GameMainGetsCommandLineAndSingletonsDieAfterwards)
{
    g_serviceDestroyed = false;
    // Statics let the capture-less lambda hand its observations back to the test.
    static std::string seen;
    static bool singleInstance = false;
    const int result = RunProgramEntry("-pack -compress", [](const cStartParams& params) {
        seen = params.commandLine;
        singleInstance = params.singleInstance;
        // Created inside the game main, so only teardown after the main returns can set
        // g_serviceDestroyed.
        new Service();
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(seen, "-pack -compress");
    EXPECT_TRUE(singleInstance);
    EXPECT_TRUE(g_serviceDestroyed);
}

TEST_F(ProgramEntryTest, BetaAddressIsOpenedTrimmedAfterNormalEnd)
{
    const std::string log = InstallOpenerRecorder();
    // The trailing carriage return and newline must be cut before the address reaches the opener.
    dir.Write("beta_url.txt", "https://example.org/beta?x=1\r\n");
    EXPECT_EQ(RunProgramEntry("", [](const cStartParams&) { return 0; }), 0);
    // The opener runs apart from the entry, so the test waits up to ten seconds for the log's
    // first newline instead of reading it at once.
    EXPECT_TRUE(WaitForFileText(log, "\n", 10.0));
    EXPECT_EQ(ReadWholeFile(log), "https://example.org/beta?x=1\n");
}

TEST_F(ProgramEntryTest, BetaFileIsIgnoredAfterFailureOrWithoutWebAddress)
{
    const std::string log = InstallOpenerRecorder();
    dir.Write("beta_url.txt", "https://example.org/beta\n");
    // A non-zero result from the game main skips the beta file altogether.
    EXPECT_EQ(RunProgramEntry("", [](const cStartParams&) { return 3; }), 3);

    dir.Write("beta_url.txt", "recorder.sh\n"); // an existing file, but not a web address
    CaptureStderr();
    // This line names an existing file but no http(s) address, so it is refused with a message on
    // stderr.
    RunProgramEntry("", [](const cStartParams&) { return 0; });
    EXPECT_NE(GetCapturedStderr().find("holds no http(s) address"), std::string::npos);
    // Neither run started the opener, so no log was written.
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(ProgramEntryTest, MissingBetaFileOpensNothingAndIsNoError)
{
    const std::string log = InstallOpenerRecorder();
    CaptureStderr();
    OpenBetaUrlFile();
    // A missing beta file writes nothing at all to stderr.
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(log));
}

TEST(JoinCommandLine, SplittingGivesTheArgumentsBack)
{
    // The empty argument is lost on the way back, while "my folder/x" survives as one token, so
    // the join keeps an argument that contains a blank together.
    const char* arguments[] = {"-loc", "de", "my folder/x", "", "-pack"};
    const std::string text = JoinCommandLine(5, arguments);
    std::vector<std::string> tokens;
    SplitCommandLine(tokens, text);
    EXPECT_EQ(tokens, (std::vector<std::string>{"-loc", "de", "my folder/x", "-pack"}));
    // A count of zero gives an empty string whatever the array holds.
    EXPECT_EQ(JoinCommandLine(0, arguments), "");
}

} // namespace
