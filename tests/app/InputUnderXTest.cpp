#include "engine/app/cInputManager.h"
#include "platform/window/cInputSystem.h"
#include "tests/support/XvfbServer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Real key presses and clicks, made by xdotool on a private X server, reach the input manager through SDL.
class InputUnderX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << server.Error();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow(kTitle, 0, 0, 320, 240, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_StartTextInput();
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
        input = cInputManager::GetInstance();
        ASSERT_TRUE(input->Init(false));
        ASSERT_EQ(Xdotool({"search", "--sync", "--name", kTitle, "windowfocus", "--sync", "%1"}), 0);
    }

    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static int Xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        return RunProgram(args);
    }

    // One frame as the game runs it: pump the window's events into the devices, then update the input state.
    void Frame()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            cInputSystem::Get().HandleEvent(event);
        input->Update(0.0f);
    }

    // Runs frames until the condition holds; the X server answers in milliseconds, the bound is only a safety net.
    bool RunFramesUntil(const std::function<bool()>& condition)
    {
        for (int frame = 0; frame < 500; ++frame)
        {
            Frame();
            if (condition())
                return true;
            SDL_Delay(10);
        }
        return false;
    }

    static constexpr const char* kTitle = "input under x";
    XvfbServer server;
    SDL_Window* window = nullptr;
    cInputManager* input = nullptr;
};

TEST_F(InputUnderX, ClickAndTypedTextArriveAsThePlayerMadeThem)
{
    const cKeyStateBuffer& mouse = input->m_KeyStates[cInputManager::DEVICE_MOUSE];
    ASSERT_EQ(Xdotool({"mousemove", "100", "80"}), 0);
    ASSERT_TRUE(RunFramesUntil([&] {
        return input->m_Positions[cInputManager::DEVICE_MOUSE][0] == 100.0f &&
               input->m_Positions[cInputManager::DEVICE_MOUSE][1] == 80.0f;
    }));

    // xdotool presses and releases at once: both land between two frames and must still give one press.
    ASSERT_EQ(Xdotool({"click", "1"}), 0);
    ASSERT_TRUE(RunFramesUntil([&] { return mouse.WasPressed(cInputManager::MOUSE_LEFT); }));
    ASSERT_TRUE(RunFramesUntil([&] { return mouse.WasReleased(cInputManager::MOUSE_LEFT); }));

    ASSERT_EQ(Xdotool({"keydown", "shift", "keydown", "a"}), 0);
    std::u16string text;
    ASSERT_TRUE(RunFramesUntil([&] { return input->GetTypedText(text); }));
    EXPECT_EQ(text, u"A");
    EXPECT_EQ(input->m_KeyStates[cInputManager::DEVICE_MODIFIERS].m_pCurrent[cInputManager::MODIFIER_SHIFT], 1);

    ASSERT_EQ(Xdotool({"keyup", "a", "keyup", "shift"}), 0);
    ASSERT_TRUE(RunFramesUntil([&] { return !input->GetTypedText(text); }));
    EXPECT_TRUE(text.empty());
}

} // namespace
