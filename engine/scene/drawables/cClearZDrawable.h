#pragma once

#include "engine/scene/drawables/cStillDrawable.h"

#include <string>

// Drawing it clears the depth buffer (to 1) and the stencil buffer (to 0) of the current target, so that what the
// render order draws after it lies over everything drawn before it. It shows nothing and animates nothing.
class cClearZDrawable : public cStillDrawable
{
public:
    void Draw() override;
    void Update(float) override {}
    void SetModel(const std::string&) override {}
};
