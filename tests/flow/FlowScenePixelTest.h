#pragma once

#include "engine/forms/cGameApiButton.h"
#include "game/flow/kinds/FlowKinds.h"
#include "tests/scene/ShippedScenePixelTest.h"

// The shipped scenes of the game's screens (forms, panels, windows) drawn as the game draws them: the engine's form
// kinds and the game flow's own kinds are registered before the content opens.
class FlowScenePixelTest : public ShippedScenePixelTest
{
protected:
    FlowScenePixelTest(int width, int height) : ShippedScenePixelTest(width, height) {}
    void RegisterKinds(cSceneManager& manager) override
    {
        RegisterFormKinds();
        RegisterFlowKinds(manager.GetKinds());
    }
};
