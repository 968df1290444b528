#include "engine/app/shell/cGameInterface.h"
#include "game/flow/cFramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// A frame loop client that records the calls it gets.
class cRecordingGame : public cGameInterface
{
public:
    bool CanRender() override
    {
        calls += "can ";
        return canRender;
    }
    bool Update(float dt) override
    {
        calls += "update " + std::to_string(int(dt * 1000)) + " ";
        return keepRunning;
    }
    void PausedTick() override { calls += "paused "; }
    void Render() override { calls += "render "; }

    std::string calls;
    bool canRender = true;
    bool keepRunning = true;
};

TEST(FramePacer, PassesEveryCallAndItsAnswerToTheGame)
{
    cRecordingGame game;
    cFramePacer pacer(game, 1000.0);
    EXPECT_TRUE(pacer.CanRender());
    EXPECT_TRUE(pacer.Update(0.25f));
    pacer.PausedTick();
    pacer.Render();
    game.canRender = false;
    game.keepRunning = false;
    EXPECT_FALSE(pacer.CanRender());
    EXPECT_FALSE(pacer.Update(0.5f)) << "the game's end ends the loop through the pacer too";
    EXPECT_EQ(game.calls, "can update 250 paused render can update 500 ");
}

// Frames a second at most: after the first frame each one waits for its turn (the clock only bounds it from below,
// so a loaded machine cannot make this fail).
TEST(FramePacer, FramesInARowAreAtLeastAPeriodApart)
{
    cRecordingGame game;
    cFramePacer pacer(game, 50.0); // 20 ms a frame
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 4; ++frame)
        pacer.Render();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60)) << "three periods at least";
    EXPECT_EQ(game.calls, "render render render render ");
}

} // namespace
