#pragma once

#include "engine/app/input/cInputManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/SingletoneBase.h"
#include "platform/window/cInputSystem.h"
#include "tests/support/XWindowCommands.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The game's window on a private X server, found by its title, with the input manager reading it: the start of
// every test that drives the game's input with xdotool as a player would.
class WindowUnderX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Start()) << display.Error();
        unsetenv("SDL_VIDEODRIVER");
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
        app = cWin32Application::GetInstance();
        cStartParams params;
        params.singleInstance = false;
        ASSERT_TRUE(app->CreateMainWindow(params, "fmb", kTitle));
        window = FindWindowByTitle(display.Display(), kTitle, 20.0);
        ASSERT_NE(window, 0u);
        input = cInputManager::GetInstance();
        ASSERT_TRUE(input->Init(false));
    }
    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
    }

    std::string WindowId() const { return std::to_string(window); }

    static constexpr const char* kTitle = "Input test";
    XvfbServer display;
    cWin32Application* app = nullptr;
    cInputManager* input = nullptr;
    unsigned long window = 0;
};
