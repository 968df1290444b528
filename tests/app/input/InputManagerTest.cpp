/*
 * Tests cInputManager fed with synthetic SDL events through cInputSystem instead of a real window.
 * SetUp destroys singletons, resets the input system, makes the application active, initialises
 * input without controllers, sizes the window to 1024x768, enters it and runs one frame, so each
 * test starts settled with the cursor inside. Tests feed events, run Frame for one 1/60 s update
 * and read the per-device key buffers, axes, positions and text queries. The mouse thread's
 * HandleNotification is called directly to gather events at a chosen point.
 */
#include "engine/app/input/cInputManager.h"
#include "engine/app/input/cMouseThread.h"
#include "engine/app/shell/cWin32Application.h"
#include "platform/window/cWindowBackend.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/cInputSystem.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

namespace {

using SdlEvents::Button;
using SdlEvents::Key;

class InputManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletoneBase::DestroyAll();
        system.Reset();
        app = cWin32Application::GetInstance();
        app->SetActive(true);
        input = cInputManager::GetInstance();
        ASSERT_TRUE(input->Init(false));
        // The cursor must be inside the window, since a release seen outside it is held back until
        // the cursor returns.
        Feed(SdlEvents::Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
        Feed(SdlEvents::Window(SDL_WINDOWEVENT_ENTER));
        Frame();
    }
    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        system.Reset();
    }

    void Feed(const SDL_Event& event) { system.HandleEvent(event); }
    // A motion as the window's pump hands it on: to the devices and, as the mouse point, to the application.
    void Move(int x, int y, int dx, int dy)
    {
        Feed(SdlEvents::Motion(x, y, dx, dy));
        sWindowEvent move;
        move.kind = sWindowEvent::EVENT_MOUSE_MOVE;
        move.x = x;
        move.y = y;
        app->HandleEvent(move);
    }
    void Frame() { input->Update(1.0f / 60.0f); }
    const cKeyStateBuffer& Mouse() const { return input->m_KeyStates[cInputManager::DEVICE_MOUSE]; }
    const cKeyStateBuffer& Modifiers() const { return input->m_KeyStates[cInputManager::DEVICE_MODIFIERS]; }
    const cKeyStateBuffer& Keyboard() const { return input->m_KeyStates[cInputManager::DEVICE_KEYBOARD]; }

    cInputSystem& system = cInputSystem::Get();
    cWin32Application* app = nullptr;
    cInputManager* input = nullptr;
};

// A button read as down holds 1, not 0x80.
TEST_F(InputManager, ClickInsideOneFrameGivesOnePressThenOneRelease)
{
    Feed(Button(SDL_BUTTON_LEFT, true));
    Feed(Button(SDL_BUTTON_LEFT, false));
    Frame();
    EXPECT_EQ(Mouse().m_pCurrent[cInputManager::MOUSE_LEFT], 1);
    EXPECT_TRUE(Mouse().WasPressed(cInputManager::MOUSE_LEFT));
    Frame();
    EXPECT_TRUE(Mouse().WasReleased(cInputManager::MOUSE_LEFT));
    Frame();
    EXPECT_FALSE(Mouse().IsDown(cInputManager::MOUSE_LEFT));
    EXPECT_FALSE(Mouse().WasReleased(cInputManager::MOUSE_LEFT));
}

// A player's (or a test tool's) move and click that reach one frame: the frame presses where the pointer went, and
// the next one releases there.
TEST_F(InputManager, AMoveAndAClickInsideOneFrameGiveThePressAtTheNewPoint)
{
    Move(10, 10, 0, 0);
    Frame();
    // The press carries the new point; the position read is the last motion's.
    Move(300, 400, 290, 390);
    Feed(Button(SDL_BUTTON_LEFT, true, 300, 400));
    Feed(Button(SDL_BUTTON_LEFT, false, 300, 400));
    Frame();
    EXPECT_TRUE(Mouse().WasPressed(cInputManager::MOUSE_LEFT));
    EXPECT_FLOAT_EQ(input->m_Positions[cInputManager::DEVICE_MOUSE][0], 300.0f);
    EXPECT_FLOAT_EQ(input->m_Positions[cInputManager::DEVICE_MOUSE][1], 400.0f);
    Frame();
    EXPECT_TRUE(Mouse().WasReleased(cInputManager::MOUSE_LEFT));
    EXPECT_FLOAT_EQ(input->m_Positions[cInputManager::DEVICE_MOUSE][0], 300.0f);
}

TEST_F(InputManager, ClickSeenByTheMouseThreadFirstStillGivesOnePress)
{
    Feed(Button(SDL_BUTTON_RIGHT, true));
    // The thread gathers the press and then the release before the frame, yet the buffer shows one
    // change.
    input->GetMouseThread()->HandleNotification();
    Feed(Button(SDL_BUTTON_RIGHT, false));
    input->GetMouseThread()->HandleNotification();
    Frame();
    EXPECT_TRUE(Mouse().WasPressed(cInputManager::MOUSE_RIGHT));
    EXPECT_EQ(Mouse().m_Changed, 1);
    Frame();
    EXPECT_TRUE(Mouse().WasReleased(cInputManager::MOUSE_RIGHT));
}

TEST_F(InputManager, HeldButtonStaysDownWithoutNewEdges)
{
    Feed(Button(SDL_BUTTON_MIDDLE, true));
    Frame();
    EXPECT_TRUE(Mouse().WasPressed(cInputManager::MOUSE_MIDDLE));
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
        EXPECT_TRUE(Mouse().IsDown(cInputManager::MOUSE_MIDDLE)) << frame;
        EXPECT_FALSE(Mouse().WasPressed(cInputManager::MOUSE_MIDDLE)) << frame;
    }
    // The latch taken at the end of the previous frame still holds the button in the frame of the release.
    Feed(Button(SDL_BUTTON_MIDDLE, false));
    Frame();
    EXPECT_TRUE(Mouse().IsDown(cInputManager::MOUSE_MIDDLE));
    Frame();
    EXPECT_TRUE(Mouse().WasReleased(cInputManager::MOUSE_MIDDLE));
}

TEST_F(InputManager, PressLatchedOutsideTheWindowStaysUntilTheCursorReturns)
{
    Feed(Button(SDL_BUTTON_LEFT, true));
    Frame();
    ASSERT_TRUE(Mouse().WasPressed(cInputManager::MOUSE_LEFT));
    Feed(SdlEvents::Window(SDL_WINDOWEVENT_LEAVE));
    // x 2000 lies outside the 1024-wide window, so the release is kept back while the cursor is
    // away.
    Feed(Button(SDL_BUTTON_LEFT, false, 2000, 10));
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
        EXPECT_TRUE(Mouse().IsDown(cInputManager::MOUSE_LEFT)) << frame;
    }
    Feed(SdlEvents::Window(SDL_WINDOWEVENT_ENTER));
    Feed(SdlEvents::Motion(10, 10, 0, 0));
    // Two frames after entering: the release lands and then the buffer settles.
    Frame();
    Frame();
    EXPECT_FALSE(Mouse().IsDown(cInputManager::MOUSE_LEFT));
}

TEST_F(InputManager, MotionWheelAndCursorPosition)
{
    Move(100, 200, 5, -3);
    Move(110, 190, 10, -10);
    Feed(SdlEvents::Wheel(1));
    Frame();
    // Motion deltas add up over the frame: 5 + 10 = 15 and -3 - 10 = -13; one wheel step counts
    // 120.
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_MOUSE][0], 15.0f);
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_MOUSE][1], -13.0f);
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_MOUSE][2], 120.0f);
    EXPECT_FLOAT_EQ(input->m_Positions[cInputManager::DEVICE_MOUSE][0], 110.0f);
    EXPECT_FLOAT_EQ(input->m_Positions[cInputManager::DEVICE_MOUSE][1], 190.0f);
    EXPECT_FLOAT_EQ(input->m_Positions[cInputManager::DEVICE_MOUSE][2], 0.0f);
    // Axes are per frame and return to 0 when the next frame has no motion.
    Frame();
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_MOUSE][0], 0.0f);
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_MOUSE][2], 0.0f);
}

TEST_F(InputManager, MotionGatheredByTheThreadReachesTheFrame)
{
    Feed(SdlEvents::Motion(50, 50, 7, 2));
    input->GetMouseThread()->HandleNotification();
    Feed(SdlEvents::Motion(52, 50, 2, 0));
    Feed(SdlEvents::Wheel(-1));
    input->GetMouseThread()->HandleNotification();
    Frame();
    // Deltas gathered in two notifications add up, 7 + 2 = 9, and a wheel step down counts -120.
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_MOUSE][0], 9.0f);
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_MOUSE][1], 2.0f);
    EXPECT_FLOAT_EQ(input->m_Axes[cInputManager::DEVICE_MOUSE][2], -120.0f);
}

TEST_F(InputManager, ShiftAndEnterModifiers)
{
    Feed(Key(SDL_SCANCODE_LSHIFT, true));
    Frame();
    EXPECT_EQ(Modifiers().m_pCurrent[cInputManager::MODIFIER_SHIFT], 1);
    EXPECT_EQ(Modifiers().m_pCurrent[cInputManager::MODIFIER_ANY_KEY], 1);
    EXPECT_EQ(Modifiers().m_Changed, 1);
    // The keyboard buffer holds Shift at 0x80 while the modifier buffer holds 1.
    EXPECT_EQ(Keyboard().m_pCurrent[KeyCode::LeftShift], 0x80);

    // Both Enter keys map to the same modifier entry.
    for (SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER})
    {
        Feed(Key(enter, true));
        Frame();
        EXPECT_TRUE(Modifiers().WasPressed(cInputManager::MODIFIER_ENTER)) << enter;
        Feed(Key(enter, false));
        Frame();
        EXPECT_TRUE(Modifiers().WasReleased(cInputManager::MODIFIER_ENTER)) << enter;
    }
    Feed(Key(SDL_SCANCODE_LSHIFT, false));
    Frame();
    EXPECT_EQ(Modifiers().m_pCurrent[cInputManager::MODIFIER_SHIFT], 0);
    EXPECT_EQ(Modifiers().m_pCurrent[cInputManager::MODIFIER_ANY_KEY], 0);
}

TEST_F(InputManager, AnyKeyEntryDoesNotCountAsAModifierChange)
{
    Feed(Key(SDL_SCANCODE_F1, true));
    Frame();
    // Any key sets the any-key entry without counting as a modifier change; m_AnyChange follows
    // the keyboard change and drops with it on the next frame.
    EXPECT_EQ(Modifiers().m_pCurrent[cInputManager::MODIFIER_ANY_KEY], 1);
    EXPECT_EQ(Modifiers().m_Changed, 0);
    EXPECT_EQ(Keyboard().m_Changed, 1);
    EXPECT_EQ(input->m_AnyChange, 1);
    Frame();
    EXPECT_EQ(Keyboard().m_Changed, 0);
    EXPECT_EQ(input->m_AnyChange, 0);
}

TEST_F(InputManager, DoubleClickCodes)
{
    EXPECT_EQ(input->m_DoubleClickCode, 0);
    const struct
    {
        int handler;
        int code;
    } cases[] = {{2, 513}, {1, 514}, {0, 512}};
    for (const auto& c : cases)
    {
        // Handler 2 gives 513, 1 gives 514, 0 gives 512.
        input->OnDoubleClick(c.handler);
        EXPECT_EQ(input->m_DoubleClickCode, c.code) << c.handler;
    }
    Feed(Button(SDL_BUTTON_RIGHT, true));
    Feed(Button(SDL_BUTTON_RIGHT, false));
    Frame();
    EXPECT_EQ(input->m_DoubleClickCode, 512);
    // An unknown handler leaves the code as it was.
    input->OnDoubleClick(7);
    EXPECT_EQ(input->m_DoubleClickCode, 512);
}

TEST_F(InputManager, DoubleClicksAndActivationArriveThroughTheApplication)
{
    const struct
    {
        int button;
        int code;
    } cases[] = {{2, 513}, {1, 514}, {0, 512}};
    for (const auto& c : cases)
    {
        sWindowEvent click;
        click.kind = sWindowEvent::EVENT_DOUBLE_CLICK;
        click.button = c.button;
        app->HandleEvent(click);
        EXPECT_EQ(input->m_DoubleClickCode, c.code) << c.button;
    }
    // Deactivation through the application pauses the mouse thread; activation resumes it.
    app->BroadcastActive(false);
    EXPECT_TRUE(input->GetMouseThread()->IsPaused());
    app->BroadcastActive(true);
    EXPECT_FALSE(input->GetMouseThread()->IsPaused());
}

TEST_F(InputManager, InactiveApplicationReadsNoMouse)
{
    // While inactive the cursor does not count as inside and the thread gathers no motion.
    app->SetActive(false);
    EXPECT_FALSE(input->GetMouseThread()->IsCursorInWindow());
    Move(20, 20, 4, 4);
    input->GetMouseThread()->HandleNotification();
    EXPECT_FLOAT_EQ(input->GetMouseThread()->m_AccumX, 0.0f);
}

TEST_F(InputManager, TypedTextOfTheKeysHeldNow)
{
    std::u16string text = u"old";
    // With no key held, GetTypedText returns false and empties the string it is given.
    EXPECT_FALSE(input->GetTypedText(text));
    EXPECT_TRUE(text.empty());

    Feed(Key(SDL_SCANCODE_LSHIFT, true));
    Feed(Key(SDL_SCANCODE_A, true));
    Feed(SdlEvents::Text("A"));
    Frame();
    EXPECT_TRUE(input->GetTypedText(text));
    EXPECT_EQ(text, u"A");

    // Characters come out in scan-code order (Q is 16, A is 30), not in the order of the presses.
    Feed(Key(SDL_SCANCODE_Q, true));
    Feed(SdlEvents::Text("\xC3\xA9")); // a layout where Q types e-acute
    Frame();
    EXPECT_TRUE(input->GetTypedText(text));
    EXPECT_EQ(text, u"\u00E9A");

    Feed(Key(SDL_SCANCODE_A, false));
    Feed(Key(SDL_SCANCODE_Q, false));
    Frame();
    // With both keys released nothing is typed and the string is emptied.
    EXPECT_FALSE(input->GetTypedText(text));
    EXPECT_TRUE(text.empty());
}

TEST_F(InputManager, PressedTextHoldsOnlyTheKeysPressedInThisFrame)
{
    std::u16string text;
    Feed(Key(SDL_SCANCODE_A, true));
    Feed(SdlEvents::Text("a"));
    Frame();
    EXPECT_TRUE(input->GetPressedText(text));
    EXPECT_EQ(text, u"a");
    Feed(Key(SDL_SCANCODE_B, true));
    Feed(SdlEvents::Text("b"));
    Frame();
    EXPECT_TRUE(input->GetPressedText(text));
    // A held key stays in typed text but not in pressed text.
    EXPECT_EQ(text, u"b") << "A is held from before";
    EXPECT_TRUE(input->GetTypedText(text));
    EXPECT_EQ(text, u"ab");
    Frame();
    EXPECT_FALSE(input->GetPressedText(text));
}

TEST_F(InputManager, PressedTextKeepsTheTypingOrderAndDoubledLettersWithinOneFrame)
{
    // "Lee" typed between two frames: L sorts after E by scan code, and E is pressed twice.
    auto type = [this](SDL_Scancode key, const char* text) {
        Feed(Key(key, true));
        Feed(SdlEvents::Text(text));
        Feed(Key(key, false));
    };
    Feed(Key(SDL_SCANCODE_LSHIFT, true));
    type(SDL_SCANCODE_L, "L");
    Feed(Key(SDL_SCANCODE_LSHIFT, false));
    type(SDL_SCANCODE_E, "e");
    type(SDL_SCANCODE_E, "e");
    Feed(SdlEvents::Text("\xC3\xA9")); // no key of its own, typed last
    Frame();
    std::u16string text;
    EXPECT_TRUE(input->GetPressedText(text));
    EXPECT_EQ(text, u"Lee\u00E9");

    // A held key's repeats type nothing here: the edit box repeats a held key on its own clock.
    Feed(Key(SDL_SCANCODE_A, true));
    Feed(SdlEvents::Text("a"));
    Frame();
    // Repeat flag set: a repeat of a held key adds nothing to pressed text.
    Feed(Key(SDL_SCANCODE_A, true, true));
    Feed(SdlEvents::Text("a"));
    Frame();
    EXPECT_FALSE(input->GetPressedText(text));
    EXPECT_TRUE(input->GetTypedText(text));
    EXPECT_EQ(text, u"a");
}

TEST_F(InputManager, TextWithoutAKeyIsTypedInTheNextFrameOnly)
{
    std::u16string text;
    Feed(Key(SDL_SCANCODE_B, true));
    Feed(SdlEvents::Text("b"));
    Feed(SdlEvents::Text("\xC3\xA9")); // no key of its own
    Frame();
    EXPECT_TRUE(input->GetTypedText(text));
    // Text that arrives without a key of its own is typed only in the frame after it.
    EXPECT_EQ(text, u"b\u00E9");
    Frame();
    EXPECT_TRUE(input->GetTypedText(text));
    EXPECT_EQ(text, u"b") << "the held key goes on typing, the loose text was used up";
    Feed(Key(SDL_SCANCODE_B, false));
    Frame();
    EXPECT_FALSE(input->GetTypedText(text));
}

TEST_F(InputManager, InactiveApplicationPausesTheMouseThread)
{
    cMouseThread* thread = input->GetMouseThread();
    input->OnActivate(false);
    EXPECT_TRUE(thread->IsPaused());
    EXPECT_FALSE(thread->IsCursorInWindow());
    // Motion while paused is not gathered; after resuming, the next notification takes it in,
    // giving 4.
    Feed(SdlEvents::Motion(20, 20, 4, 4));
    thread->HandleNotification();
    EXPECT_FLOAT_EQ(thread->m_AccumX, 0.0f);
    input->OnActivate(true);
    EXPECT_FALSE(thread->IsPaused());
    thread->HandleNotification();
    EXPECT_FLOAT_EQ(thread->m_AccumX, 4.0f);
}

TEST_F(InputManager, NotificationOutsideTheWindowIsRemembered)
{
    cMouseThread* thread = input->GetMouseThread();
    Feed(SdlEvents::Window(SDL_WINDOWEVENT_LEAVE));
    thread->HandleNotification();
    // The thread remembers the cursor left the window until an enter is gathered.
    EXPECT_TRUE(thread->m_Outside);
    Feed(SdlEvents::Window(SDL_WINDOWEVENT_ENTER));
    thread->HandleNotification();
    EXPECT_FALSE(thread->m_Outside);
}

TEST_F(InputManager, SetMouseThreadReplacesAndKeepsTheSameObject)
{
    std::atomic<bool> handled{false};
    // Created with new and handed to the manager, which then holds it; the test does not delete
    // it.
    auto* replacement = new cMouseThread(handled, system.Mouse());
    input->SetMouseThread(replacement);
    EXPECT_EQ(input->GetMouseThread(), replacement);
    input->SetMouseThread(replacement); // the same object: kept, not deleted
    EXPECT_EQ(input->GetMouseThread(), replacement);
}

TEST(InputManagerWithoutDevices, UpdateBeforeInitReportsNoInput)
{
    SingletoneBase::DestroyAll();
    cInputSystem::Get().Reset();
    // Events before Init are not read: Update still returns true, but every buffer and the text
    // stay empty.
    cInputSystem::Get().HandleEvent(Key(SDL_SCANCODE_A, true));
    cInputSystem::Get().HandleEvent(Button(SDL_BUTTON_LEFT, true));
    cInputManager* input = cInputManager::GetInstance();
    EXPECT_TRUE(input->Update(0.0f));
    EXPECT_EQ(input->m_KeyStates[cInputManager::DEVICE_KEYBOARD].m_pCurrent[KeyCode::A], 0);
    EXPECT_EQ(input->m_KeyStates[cInputManager::DEVICE_MOUSE].m_pCurrent[cInputManager::MOUSE_LEFT], 0);
    EXPECT_EQ(input->m_AnyChange, 0);
    std::u16string text;
    EXPECT_FALSE(input->GetTypedText(text));
    SingletoneBase::DestroyAll();
    cInputSystem::Get().Reset();
}

TEST(KeyStateBuffer, CompareCoversEntriesBelowTheExtent)
{
    cKeyStateBuffer buffer;
    // The default extent is 255, so Compare looks at entries 0 to 254.
    EXPECT_EQ(buffer.m_Extent, 255);
    // Swap moves the current state to previous, so the entries set afterwards are compared against
    // it.
    buffer.Swap();
    buffer.m_pCurrent[255] = 1; // beyond the extent: not a change
    EXPECT_FALSE(buffer.Compare());
    buffer.m_pCurrent[254] = 0x80;
    EXPECT_TRUE(buffer.Compare());
    EXPECT_TRUE(buffer.WasPressed(254));
    buffer.Swap();
    buffer.m_pCurrent[254] = 0;
    EXPECT_TRUE(buffer.WasReleased(254));
    EXPECT_FALSE(buffer.IsDown(254));
}

TEST(KeyStateBuffer, ManagerBuffersHaveTheirExtents)
{
    SingletoneBase::DestroyAll();
    cInputManager* input = cInputManager::GetInstance();
    // One extent per device, in the order of the device indices.
    const int32_t extents[] = {255, 4, 5, 15, 15, 15, 15};
    for (int i = 0; i < cInputManager::DEVICE_COUNT; ++i)
        EXPECT_EQ(input->m_KeyStates[i].m_Extent, extents[i]) << i;
    SingletoneBase::DestroyAll();
}

} // namespace
