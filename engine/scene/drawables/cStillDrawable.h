#pragma once

#include "engine/scene/cDrawable.h"

#include <string>

// A drawable without model animations: every animation request does nothing and every animation query gives its
// neutral answer (no length, not playing, no name). Drawables that only lay out, capture or compose derive from it.
class cStillDrawable : public cDrawable
{
public:
    float GetAnimationLength() override { return 0.0f; }
    float GetAnimationTime() override { return 0.0f; }
    void PlayAnimation(const std::string&) override {}
    void ResumeAnimation() override {}
    void PlayAnimationLoop(const std::string&, bool) override {}
    void SetAnimationForward(bool) override {}
    void SetAnimationTime(float) override {}
    void SetAnimationTimeNormalized(float) override {}
    void StopAnimation() override {}
    bool IsAnimationPlaying() override { return false; }
    bool IsAnimationPlayingByName(const std::string&) override { return false; }
    bool IsCurrentAnimation(const std::string&) override { return false; }
    std::string GetAnimationName() override { return std::string(); }
    bool IsAnimationLooping() override { return false; }
    void SetAnimationSpeed(const std::string&, float) override {}
    void UpdateObjectBounds() override {}
    void SetUvOffset(float, float) override {}
};
