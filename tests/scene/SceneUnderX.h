#pragma once

#include "tests/app/RecordingGame.h"
#include "tests/app/shell/WindowUnderX.h"
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// xdotool commands, run one after the other into the game's window while the application's loop turns, reach the
// scene as a player's mouse and keys would.
class SceneUnderX : public WindowUnderX
{
protected:
    // Runs the loop with `frame` (given the real time since the frame before) as each frame, until `done` holds
    // or the time limit (a safety net: the X server answers in milliseconds, though a loaded machine starts each
    // xdotool slowly) has passed. Each command starts once the one before has ended and a few frames have turned
    // since.
    void Run(const std::vector<std::vector<std::string>>& commands, const std::function<void(float)>& frame,
             const std::function<bool()>& done)
    {
        size_t next = 0;
        int framesSinceStart = 0;
        std::unique_ptr<ChildProcess> tool;
        auto last = std::chrono::steady_clock::now();
        const auto deadline = last + std::chrono::seconds(90);
        RecordingGame game;
        game.onUpdate = [&](size_t) {
            const auto now = std::chrono::steady_clock::now();
            frame(std::chrono::duration<float>(now - last).count());
            last = now;
            if (next < commands.size() && ++framesSinceStart > 10 && (!tool || tool->HasEnded()))
            {
                ChildProcess::Options options;
                options.environment = {"DISPLAY=" + display.Display()};
                options.args = commands[next++];
                options.args.insert(options.args.begin(), "xdotool");
                tool = std::make_unique<ChildProcess>(options);
                framesSinceStart = 0;
            }
            if (done() || now > deadline)
                app->Quit();
        };
        app->RunGame(&game);
    }
};
