#include "engine/app/cInputManager.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/cRay.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/picking/cPickSource.h"
#include "engine/scene/widgets/cGameButtonBase.h"
#include "platform/window/cInputSystem.h"
#include "tests/app/RecordingGame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/XWindowCommands.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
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
TEST(ButtonUnderX, AClickOverTheButtonFiresItsEvent)
{
    XvfbServer display;
    ASSERT_TRUE(display.Start()) << display.Error();
    unsetenv("SDL_VIDEODRIVER");
    SingletoneBase::DestroyAll();
    cInputSystem::Get().Reset();
    cWin32Application* app = cWin32Application::GetInstance();
    cStartParams params;
    params.singleInstance = false;
    ASSERT_TRUE(app->CreateMainWindow(params, "fmb", "Button test"));
    const unsigned long window = FindWindowByTitle(display.Display(), "Button test", 20.0);
    ASSERT_NE(window, 0u);
    cInputManager* input = cInputManager::GetInstance();
    ASSERT_TRUE(input->Init(false));

    cSceneManager* scene = GetSceneManager();
    auto* button = new cPixelButton("play", &scene->GetRoot());
    cClickCounter counter;
    button->SetEventHandler("on_click", MakeFunctor(&counter, &cClickCounter::OnClick));
    scene->UpdateHierarchy(&scene->GetRoot());

    const std::string id = std::to_string(window);
    const std::vector<std::vector<std::string>> commands = {
        {"windowfocus", "--sync", id, "mousemove", "--window", id, "20", "20"},
        {"mousemove", "--window", id, "100", "80"},
        {"click", "1"},
    };
    size_t next = 0;
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    RecordingGame game;
    game.onUpdate = [&](size_t) {
        input->Update(0.0f);
        // The test's camera: window pixels straight into the scene.
        const cVector3 mouse = InputEdges::GetMousePosition();
        scene->SetPickRay(cRay(cVector3(mouse.x, mouse.y, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        scene->ProcessInput();
        // A few frames between the commands let each one arrive before the next.
        if (next < commands.size() && ++frames % 10 == 0)
        {
            ChildProcess::Options options;
            options.environment = {"DISPLAY=" + display.Display()};
            options.args = commands[next++];
            options.args.insert(options.args.begin(), "xdotool");
            ChildProcess tool(options);
            int exitCode = -1;
            tool.Wait(10.0, exitCode);
        }
        if (counter.clicks > 0 || std::chrono::steady_clock::now() > deadline)
            app->Quit();
    };
    app->RunGame(&game);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(button->IsHovered());
    SingletoneBase::DestroyAll();
    cInputSystem::Get().Reset();
}

} // namespace
