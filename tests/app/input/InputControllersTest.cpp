/*
 * Tests controller input: a table check of ScaleAxis, then SDL virtual game controllers read
 * through cInputManager into per-slot key buffers and axes. The fixture skips when a real
 * controller is present so the virtual ones take the indices from 0, and its teardown closes each
 * opened handle and detaches every virtual device. Init(true) opens controllers up to
 * kMaxControllers; Init(false) opens none.
 */
#include "engine/app/input/cInputManager.h"
#include "platform/window/cControllerDevice.h"
#include "platform/window/cInputSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ControllerAxis, DeadZoneAndRange)
{
    // 3000 and -3276 still fall to 0, full deflection gives 10 or -10, and 18022 gives 5.
    const struct
    {
        int16_t value;
        int32_t expected;
    } cases[] = {{0, 0}, {3000, 0}, {-3276, 0}, {32767, 10}, {-32768, -10}, {18022, 5}, {-18022, -5}};
    for (const auto& c : cases)
        EXPECT_EQ(cControllerDevice::ScaleAxis(c.value), c.expected) << c.value;
}

// Virtual controllers made through SDL stand in for attached hardware.
class InputControllers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        if (SDL_NumJoysticks() != 0)
            GTEST_SKIP() << "a real controller is attached";
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
    }

    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        cInputSystem::Get().Reset();
        for (SDL_Joystick* joystick : handles)
            SDL_JoystickClose(joystick);
        // Detaches from the last index down so each index is still valid when its turn comes.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    SDL_Joystick* Attach()
    {
        // Game controller type with 2 axes, 20 buttons and no hats, so buttons 0 to 19 exist.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 20, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        handles.push_back(joystick);
        return joystick;
    }

    std::vector<SDL_Joystick*> handles;
};

TEST_F(InputControllers, ButtonsAndAxesOfTheFirstController)
{
    SDL_Joystick* pad = Attach();
    cInputManager* input = cInputManager::GetInstance();
    ASSERT_TRUE(input->Init(true));

    SDL_JoystickSetVirtualButton(pad, 3, 1);
    SDL_JoystickSetVirtualButton(pad, 17, 1);
    SDL_JoystickSetVirtualAxis(pad, 0, 32767);
    SDL_JoystickSetVirtualAxis(pad, 1, -32768);
    input->Update(0.0f);
    const cKeyStateBuffer& buttons = input->m_KeyStates[cInputManager::DEVICE_CONTROLLER_0];
    // A held button reads 0x80, and entry 255 is set to 1 when any counted button is down.
    EXPECT_EQ(buttons.m_pCurrent[3], 0x80);
    EXPECT_EQ(buttons.m_pCurrent[17], 0x80);
    EXPECT_EQ(buttons.m_pCurrent[255], 1);
    EXPECT_EQ(buttons.m_Changed, 0);
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_CONTROLLER_0][0], 10.0f);
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_CONTROLLER_0][1], -10.0f);

    // Only buttons 0 to 15 count for the any-button entry.
    SDL_JoystickSetVirtualButton(pad, 3, 0);
    input->Update(0.0f);
    EXPECT_EQ(buttons.m_pCurrent[3], 0);
    EXPECT_EQ(buttons.m_pCurrent[17], 0x80);
    // Button 17 is still held, but it lies outside 0 to 15, so the any-button entry drops to 0.
    EXPECT_EQ(buttons.m_pCurrent[255], 0);
}

TEST_F(InputControllers, AFifthControllerIsIgnored)
{
    std::vector<SDL_Joystick*> pads;
    // Five pads attached, but only kMaxControllers slots are read; each slot sees its pad's button
    // 0.
    for (int i = 0; i < 5; ++i)
        pads.push_back(Attach());
    cInputManager* input = cInputManager::GetInstance();
    ASSERT_TRUE(input->Init(true));
    for (SDL_Joystick* pad : pads)
        SDL_JoystickSetVirtualButton(pad, 0, 1);
    input->Update(0.0f);
    for (int slot = 0; slot < cInputManager::kMaxControllers; ++slot)
        EXPECT_EQ(input->m_KeyStates[cInputManager::DEVICE_CONTROLLER_0 + slot].m_pCurrent[0], 0x80) << slot;
}

TEST_F(InputControllers, WithoutControllersAskedNoneIsOpened)
{
    SDL_Joystick* pad = Attach();
    cInputManager* input = cInputManager::GetInstance();
    ASSERT_TRUE(input->Init(false));
    // Init(false) opens no controller, so the pad's button never reaches slot 0.
    SDL_JoystickSetVirtualButton(pad, 0, 1);
    input->Update(0.0f);
    EXPECT_EQ(input->m_KeyStates[cInputManager::DEVICE_CONTROLLER_0].m_pCurrent[0], 0);
}

} // namespace
