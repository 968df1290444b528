#include "tests/app/RecordingGame.h"
#include "tests/app/shell/WindowUnderX.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// Real key presses and clicks, made by xdotool on a private X server into the game's window, reach the input
// manager through the application's loop as a player's would.
class InputUnderX : public WindowUnderX
{
protected:
    struct Step
    {
        std::vector<std::string> xdotool;
        std::function<bool()> done;
    };

    void Xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        ChildProcess::Options options;
        options.environment = {"DISPLAY=" + display.Display()};
        options.args = args;
        int exitCode = -1;
        ChildProcess::Capture(options, 10.0, exitCode);
        EXPECT_EQ(exitCode, 0) << args[1];
    }

    // Runs the game loop with the input update as the frame; each step's command runs once, the next step starts
    // when its condition holds. The time limit is only a safety net: the X server answers in milliseconds.
    size_t RunSteps(const std::vector<Step>& steps)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        size_t current = 0;
        bool started = false;
        game.onUpdate = [&](size_t) {
            input->Update(0.0f);
            if (current < steps.size() && started && steps[current].done())
            {
                ++current;
                started = false;
            }
            if (current < steps.size() && !started)
            {
                Xdotool(steps[current].xdotool);
                started = true;
            }
            if (current == steps.size() || std::chrono::steady_clock::now() > deadline)
                app->Quit();
        };
        app->RunGame(&game);
        return current;
    }

    RecordingGame game;
};

TEST_F(InputUnderX, ClickAndTypedTextArriveAsThePlayerMadeThem)
{
    const std::string id = std::to_string(window);
    const cKeyStateBuffer& mouse = input->m_KeyStates[cInputManager::DEVICE_MOUSE];
    int presses = 0;
    std::u16string text;
    std::u16string typed;
    const std::vector<Step> steps = {
        {{"windowfocus", "--sync", id, "mousemove", "--window", id, "100", "80"},
         [&] {
             return input->m_Positions[cInputManager::DEVICE_MOUSE][0] == 100.0f &&
                    input->m_Positions[cInputManager::DEVICE_MOUSE][1] == 80.0f;
         }},
        // xdotool presses and releases at once: both land between two frames and must still give one press.
        {{"click", "1"},
         [&] {
             presses += mouse.WasPressed(cInputManager::MOUSE_LEFT) ? 1 : 0;
             return mouse.WasReleased(cInputManager::MOUSE_LEFT);
         }},
        {{"keydown", "shift", "keydown", "a"},
         [&] {
             const bool any = input->GetTypedText(typed);
             return any && input->m_KeyStates[cInputManager::DEVICE_MODIFIERS].m_pCurrent[cInputManager::MODIFIER_SHIFT];
         }},
        {{"keyup", "a", "keyup", "shift"}, [&] { return !input->GetTypedText(text); }},
    };
    EXPECT_EQ(RunSteps(steps), steps.size());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(typed, u"A");
}

} // namespace
