#pragma once

#include "engine/app/shell/cGameInterface.h"

#include <deque>
#include <functional>
#include <vector>

// A game object that records what the loop asked of it. Update results and CanRender answers can be scripted;
// when a script runs out the last default applies.
class RecordingGame : public cGameInterface
{
public:
    bool CanRender() override
    {
        ++canRenderCalls;
        if (canRenderScript.empty())
            return canRenderDefault;
        const bool answer = canRenderScript.front();
        canRenderScript.pop_front();
        return answer;
    }
    bool Update(float dt) override
    {
        steps.push_back(dt);
        if (onUpdate)
            onUpdate(steps.size());
        if (updateScript.empty())
            return true;
        const bool result = updateScript.front();
        updateScript.pop_front();
        return result;
    }
    void PausedTick() override { ++pausedTicks; }
    void Render() override { ++renders; }

    std::deque<bool> canRenderScript;
    bool canRenderDefault = true;
    std::deque<bool> updateScript;
    std::function<void(size_t frame)> onUpdate;
    std::vector<float> steps;
    int canRenderCalls = 0;
    int pausedTicks = 0;
    int renders = 0;
};
