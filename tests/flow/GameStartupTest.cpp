/*
 * Checks the order of cGameStartup's steps through cRecordingStartup, which records each step by
 * name. Flags on the recorder set the single-instance answer, whether the window is made and the
 * tool's exit code. Tests cover the full run, a failed window, a second instance and tool runs,
 * and a table checks how ReadToolSwitches reads command lines.
 */
#include "engine/app/shell/cStartParams.h"
#include "game/flow/GameMain.h"
#include "game/flow/ToolSwitches.h"
#include "game/flow/cGameStartup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down every step the start-up takes; the window and the tool answer as the test says.
class cRecordingStartup : public cGameStartup
{
public:
    // Step names in call order, compared whole against the expected lists.
    std::vector<std::string> steps;
    // Answers given by the lock, the window and the tool.
    bool firstInstance = true;
    bool windowMade = true;
    int toolExitCode = 0;

protected:
    void Step(const std::string& name) { steps.push_back(name); }
    bool ClaimSingleInstance(const cStartParams&) override
    {
        Step("single-instance lock");
        return firstInstance;
    }
    void StartConfigurationAndLog() override { Step("configuration and log"); }
    void SeedRandom() override { Step("random"); }
    bool CreateMainWindow(const cStartParams&) override
    {
        Step("window");
        return windowMade;
    }
    void CreateGraphics() override { Step("graphics"); }
    void CreateProfileManager() override { Step("profile manager"); }
    void CreateDevice() override { Step("device"); }
    void StartInput() override { Step("input"); }
    void StartScripts() override { Step("scripts"); }
    void StartScene() override { Step("scene"); }
    void StartTextAndSound() override { Step("text and sound"); }
    void AddResourceSources() override { Step("sources"); }
    void StartProfiles() override { Step("profiles"); }
    int RunTool(const cToolSwitches& switches) override
    {
        // The name encodes the tool and the compress flag, so one string checks both.
        Step(switches.tool == eTool::Pack ? (switches.compress ? "pack compressed" : "pack stored") : "texture test");
        return toolExitCode;
    }
    void StartDialogs() override { Step("dialogs"); }
    void RegisterScenarioActions() override { Step("scenario actions"); }
    void StartEngine() override { Step("engine"); }
    void RunGame() override { Step("game"); }
    void SaveConfiguration() override { Step("save configuration"); }
};

// Every step up to profiles runs before the tool-or-game branch.
const std::vector<std::string> kServices = {"single-instance lock", "configuration and log", "random", "window", "graphics", "profile manager",
                                            "device", "input", "scripts", "scene", "text and sound", "sources",
                                            "profiles"};

// kServices followed by the steps after that branch.
std::vector<std::string> ServicesThen(std::initializer_list<const char*> rest)
{
    std::vector<std::string> steps = kServices;
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

TEST(GameStartup, TheServicesStartInOrderThenTheGameRunsAndTheConfigurationIsSavedLast)
{
    cRecordingStartup startup;
    EXPECT_EQ(startup.Run(cStartParams{"-window", true}), 0);
    // The configuration is saved only after the game returns.
    EXPECT_EQ(startup.steps, ServicesThen({"dialogs", "scenario actions", "engine", "game", "save configuration"}));
}

TEST(GameStartup, WithoutAWindowOnlyTheConfigurationIsSaved)
{
    cRecordingStartup startup;
    startup.windowMade = false;
    // A failed window returns kExitWindowFailed and skips straight to saving the configuration.
    EXPECT_EQ(startup.Run(cStartParams{}), kExitWindowFailed);
    EXPECT_EQ(startup.steps, (std::vector<std::string>{"single-instance lock", "configuration and log", "random",
                                                       "window", "save configuration"}));
}

// The configuration, the log and the players belong to the instance that runs: a second start reads, rotates and
// saves none of them.
TEST(GameStartup, ASecondInstanceEndsBeforeItTouchesAnyFile)
{
    cRecordingStartup startup;
    startup.firstInstance = false;
    // The second instance returns 0 after the lock alone.
    EXPECT_EQ(startup.Run(cStartParams{"", true}), 0);
    EXPECT_EQ(startup.steps, std::vector<std::string>{"single-instance lock"});
}

// A tool runs once the players are read and ends the program: no game, the configuration left as it was.
TEST(GameStartup, AToolRunsInsteadOfTheGameAndItsResultIsTheExitCode)
{
    // -pack wins over -ttest, and the tool's code is returned as it is, including kExitToolFailed.
    // No save step follows a tool.
    struct
    {
        const char* commandLine;
        const char* tool;
        int toolExitCode;
    } const cases[] = {
        {"-pack", "pack stored", 0},
        {"-compress -pack", "pack compressed", 0},
        {"-pack -ttest", "pack stored", 0},
        {"-ttest", "texture test", 0},
        {"-pack", "pack stored", kExitToolFailed},
    };
    for (const auto& entry : cases)
    {
        cRecordingStartup startup;
        startup.toolExitCode = entry.toolExitCode;
        EXPECT_EQ(startup.Run(cStartParams{entry.commandLine, true}), entry.toolExitCode) << entry.commandLine;
        EXPECT_EQ(startup.steps, ServicesThen({entry.tool})) << entry.commandLine;
    }
}

// Switches match only as whole, case-sensitive words: -PACK, -packing and -ttester match nothing.
// -compress counts only with -pack, and -ttest gives way to -pack.
TEST(ToolSwitches, TheCommandLineTable)
{
    struct
    {
        const char* commandLine;
        eTool tool;
        bool compress;
    } const cases[] = {
        {"", eTool::None, false},
        {"-window", eTool::None, false},
        {"-pack", eTool::Pack, false},
        {"-pack -compress", eTool::Pack, true},
        {"-compress -pack", eTool::Pack, true},
        {"-compress", eTool::None, false},
        {"-ttest", eTool::TextureTest, false},
        {"-ttest -compress", eTool::TextureTest, false},
        {"-ttest -pack", eTool::Pack, false},
        {"-PACK", eTool::None, false},
        {"\"/home/me/my-package\" -ttester", eTool::None, false},
        {"-packing", eTool::None, false},
    };
    for (const auto& entry : cases)
    {
        const cToolSwitches switches = ReadToolSwitches(entry.commandLine);
        EXPECT_EQ(switches.tool, entry.tool) << entry.commandLine;
        EXPECT_EQ(switches.compress, entry.compress) << entry.commandLine;
    }
}

} // namespace
