#include "engine/core/geometry/cRay.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/picking/cPickSource.h"
#include "engine/scene/widgets/cGameButtonBase.h"
#include "tests/scene/SceneUnderX.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A button over the window rectangle (50, 50) .. (150, 110), in window pixels.
class cPixelButton : public cGameButtonBase, public cPickSource
{
public:
    cPixelButton(const std::string& name, cGameObject* parent) : cGameButtonBase(name, parent)
    {
        m_box.SetFromPoints(cVector3(50.0f, 50.0f, -1.0f), cVector3(150.0f, 110.0f, 1.0f));
        GetNode().GetCollisionModel().SetPickSource(this);
    }
    void RefreshVisuals() override {}
    cBoundingBox GetBounds() override { return m_box; }
    bool IntersectsSegment(const cRay& ray) override { return m_box.IntersectsSegment(ray); }
    bool IntersectRay(const cRay& ray, cVector3&) override { return IntersectsSegment(ray); }

private:
    cBoundingBox m_box;
};

struct cClickCounter
{
    int clicks = 0;
    void OnClick(cGameObject*) { ++clicks; }
};

// A real click, made by xdotool on a private X server into the game's window, travels through the input manager
// and the scene's input walk to the button under the pointer, which fires "on_click" into a game handler.
class ButtonUnderX : public SceneUnderX
{
};

TEST_F(ButtonUnderX, AClickOverTheButtonFiresItsEvent)
{
    cSceneManager* scene = GetSceneManager();
    auto* button = new cPixelButton("play", &scene->GetRoot());
    cClickCounter counter;
    button->SetEventHandler("on_click", MakeFunctor(&counter, &cClickCounter::OnClick));
    scene->UpdateHierarchy(&scene->GetRoot());

    const std::string id = WindowId();
    const std::vector<std::vector<std::string>> commands = {
        {"windowfocus", "--sync", id, "mousemove", "--window", id, "20", "20"},
        {"mousemove", "--window", id, "100", "80"},
        {"click", "1"},
    };
    Run(
        commands,
        [&](float) {
            input->Update(0.0f);
            // The test's camera: window pixels straight into the scene.
            const cVector3 mouse = InputEdges::GetMousePosition();
            scene->SetPickRay(cRay(cVector3(mouse.x, mouse.y, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
            scene->ProcessInput();
        },
        [&] { return counter.clicks > 0; });
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(button->IsHovered());
}

} // namespace
