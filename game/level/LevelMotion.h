#pragma once

#include "engine/scene/cGameObject.h"

#include <string>

// The level's scenes pair each motion with an animation of the same name: the level and its parts start, and
// wait for, both at once.

inline void PlayBoth(cGameObject& object, const std::string& name)
{
    object.PlayMotion(name);
    object.PlayAnimation(name);
}

inline bool IsPlayingEither(const cGameObject& object, const std::string& name)
{
    return object.IsAnimationPlaying(name) || object.IsMotionPlayingByName(name);
}
