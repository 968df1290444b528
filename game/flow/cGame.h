#pragma once

#include "engine/app/cGameInterface.h"
#include "engine/graphics/cFrameStats.h"

// The game object the frame loop drives: input, the scene's update and drawing, the statistics overlay, finished
// sounds. The rest of the game's frame arrives with the services it needs.
class cGame : public cGameInterface
{
public:
    cGame();

    bool CanRender() override;
    bool Update(float dt) override;
    // While the window is inactive: finished sounds are still given back.
    void PausedTick() override;
    void Render() override;

    // The frame statistics overlay (off by default).
    void SetShowStatistics(bool show) { m_showStatistics = show; }
    bool IsShowingStatistics() const { return m_showStatistics; }
    const cFrameStats& GetFrameStats() const { return m_frameStats; }

private:
    cFrameStats m_frameStats;
    bool m_showStatistics = false;
};
