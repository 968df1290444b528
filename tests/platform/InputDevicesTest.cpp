/*
 * Checks the table from SDL scancodes to the game's key codes, and the keyboard and mouse devices
 * fed through the shared cInputSystem. Each device test sends made-up SDL events from SdlEvents
 * into HandleEvent and then reads them back through a device. A device buffers events between
 * reads, so one read reports what happened since the read before it, not just the present state. A
 * text event attaches to the key pressed just before it, or else is kept as loose text until
 * taken. The fixture resets the shared instance around every test and acquires both devices, since
 * an unacquired device reports nothing.
 */
#include "platform/window/KeyCodes.h"
#include "platform/window/cInputSystem.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyCodes, SdlScancodesMapToSetOneCodes)
{
    // Each case pairs an SDL scancode with the code it must map to; a failure message names the
    // key through SDL_GetScancodeName.
    const struct
    {
        SDL_Scancode sdl;
        uint8_t code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},    {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_A, 30},        {SDL_SCANCODE_V, 47},         {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_RSHIFT, 54},   {SDL_SCANCODE_F1, 59},        {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},   {SDL_SCANCODE_RALT, 184},
        {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_UP, 200},     {SDL_SCANCODE_DELETE, 211},
        {SDL_SCANCODE_LGUI, 219},    {SDL_SCANCODE_PRINTSCREEN, 183},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanCodeFromSdl(c.sdl), c.code) << SDL_GetScancodeName(c.sdl);
}

// Both ends of the range are probed, -1 below it and SDL_NUM_SCANCODES one past the last entry,
// and each must give the same 0 as the unknown scancode.
TEST(KeyCodes, UnknownAndOutOfRangeScancodesGiveZero)
{
    EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(ScanCodeFromSdl(-1), 0);
    EXPECT_EQ(ScanCodeFromSdl(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), 0);
}

TEST(KeyCodes, NoTwoMainKeysShareACode)
{
    // Every letter, digit and function key must be told apart by the game's key tables.
    bool seen[256] = {};
    // Walks SDL's scancode order from A to F12: letters, digits, then Return, Escape, Backspace,
    // Tab, Space, punctuation and Caps Lock, then the function keys.
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_F12; ++sc)
    {
        const uint8_t code = ScanCodeFromSdl(static_cast<SDL_Scancode>(sc));
        if (sc == SDL_SCANCODE_NONUSHASH)
            continue; // the same physical key as the backslash
        // ASSERT stops the loop at the first unmapped key, so a missing entry is reported once
        // instead of repeating as a clash on code 0.
        ASSERT_NE(code, 0) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
        // The seen array has one flag per possible uint8_t code, so any code can index it.
        EXPECT_FALSE(seen[code]) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
        seen[code] = true;
    }
}

class InputDevices : public ::testing::Test
{
protected:
    // The input system is one instance for the whole process, so it is reset before use; both
    // devices are acquired because GetDeviceState fails on an unacquired one.
    void SetUp() override
    {
        system.Reset();
        system.Keyboard().Acquire();
        system.Mouse().Acquire();
    }
    // Resetting again keeps this test's keys, text and callbacks out of whatever runs next.
    void TearDown() override { system.Reset(); }

    // A reference to the process-wide instance, not a copy, which is why SetUp and TearDown reset
    // it.
    cInputSystem& system = cInputSystem::Get();
};

TEST_F(InputDevices, KeyboardKeepsKeysAndTheirText)
{
    system.HandleEvent(SdlEvents::Key(SDL_SCANCODE_A, true));
    system.HandleEvent(SdlEvents::Text("a"));
    cKeyboardDevice::State state{};
    ASSERT_TRUE(system.Keyboard().GetDeviceState(state));
    // A pressed key reads 0x80 in its state byte, and the text event that follows the press is
    // stored as that key's text.
    EXPECT_EQ(state[KeyCode::A], 0x80);
    EXPECT_EQ(system.Keyboard().GetKeyText(KeyCode::A), "a");

    // After the release and a new read, both the state byte and the key's text are cleared.
    system.HandleEvent(SdlEvents::Key(SDL_SCANCODE_A, false));
    ASSERT_TRUE(system.Keyboard().GetDeviceState(state));
    EXPECT_EQ(state[KeyCode::A], 0);
    EXPECT_EQ(system.Keyboard().GetKeyText(KeyCode::A), "");
}

TEST_F(InputDevices, AKeyTappedBetweenTwoReadsReadsDownOnceWithItsText)
{
    using SdlEvents::Key;
    cKeyboardDevice::State state{};
    system.HandleEvent(Key(SDL_SCANCODE_S, true));
    system.HandleEvent(SdlEvents::Text("s"));
    system.HandleEvent(Key(SDL_SCANCODE_S, false));
    // Pressed and released with no read in between, the key still reads down once in this read,
    // text included.
    ASSERT_TRUE(system.Keyboard().GetDeviceState(state));
    EXPECT_EQ(state[KeyCode::A + 1], 0x80); // S sits next to A
    EXPECT_EQ(system.Keyboard().GetKeyText(KeyCode::A + 1), "s");
    // The next read, with no new events, gives the release: state 0 and no text.
    ASSERT_TRUE(system.Keyboard().GetDeviceState(state));
    EXPECT_EQ(state[KeyCode::A + 1], 0);
    EXPECT_EQ(system.Keyboard().GetKeyText(KeyCode::A + 1), "");

    // Pressed again before the read that lets it go: the key is simply held.
    system.HandleEvent(Key(SDL_SCANCODE_S, true));
    system.HandleEvent(Key(SDL_SCANCODE_S, false));
    system.HandleEvent(Key(SDL_SCANCODE_S, true));
    // The first read takes in press, release, press; the key's last event is a press, so the
    // second read still finds it held.
    ASSERT_TRUE(system.Keyboard().GetDeviceState(state));
    ASSERT_TRUE(system.Keyboard().GetDeviceState(state));
    EXPECT_EQ(state[KeyCode::A + 1], 0x80);
}

TEST_F(InputDevices, TextWithoutAKeyOfItsOwnIsKeptLooseUntilTaken)
{
    using SdlEvents::Key;
    // A character typed by a tool through a key the map does not know: SDL sends its text alone.
    system.HandleEvent(SdlEvents::Text("\xC3\xA9"));
    // A key's text belongs to it; a second text after it is not the key's.
    system.HandleEvent(Key(SDL_SCANCODE_A, true));
    // This is the first text after A's press, so A claims it.
    system.HandleEvent(SdlEvents::Text("a"));
    // A's claim is spent after one text, so this second text goes to the loose buffer.
    system.HandleEvent(SdlEvents::Text("\xE2\x82\xAC"));
    // A modifier alone types nothing.
    system.HandleEvent(Key(SDL_SCANCODE_LSHIFT, true));
    system.HandleEvent(SdlEvents::Text("\xC3\x89"));
    EXPECT_EQ(system.Keyboard().GetKeyText(KeyCode::A), "a");
    EXPECT_EQ(system.Keyboard().GetKeyText(KeyCode::LeftShift), "");
    // The loose text joins the three unclaimed pieces in the order they arrived; taking it empties
    // the buffer, as the next line shows.
    EXPECT_EQ(system.Keyboard().TakeLooseText(), "\xC3\xA9\xE2\x82\xAC\xC3\x89");
    EXPECT_EQ(system.Keyboard().TakeLooseText(), "");

    // A repeated key arms itself again.
    system.HandleEvent(Key(SDL_SCANCODE_A, true));
    // A new press of A claims its text again, so none of it lands in the loose buffer.
    system.HandleEvent(SdlEvents::Text("a"));
    EXPECT_EQ(system.Keyboard().TakeLooseText(), "");

    // Nobody taking it, the loose text stops growing.
    for (size_t i = 0; i < cKeyboardDevice::kMaxLooseText; ++i)
        system.HandleEvent(SdlEvents::Text("xy"));
    // kMaxLooseText events of two bytes each offer twice the limit; the text taken is cut at
    // exactly kMaxLooseText bytes.
    EXPECT_EQ(system.Keyboard().TakeLooseText().size(), cKeyboardDevice::kMaxLooseText);
}

TEST_F(InputDevices, UnacquiredDevicesDeliverNothing)
{
    // Even after SetUp's acquire, Unacquire alone makes both reads fail.
    system.Keyboard().Unacquire();
    system.Mouse().Unacquire();
    cKeyboardDevice::State keys{};
    sMouseDeviceState mouse;
    EXPECT_FALSE(system.Keyboard().GetDeviceState(keys));
    EXPECT_FALSE(system.Mouse().GetDeviceState(mouse));
}

TEST_F(InputDevices, MouseReadGivesMotionSinceLastReadAndClicksInsideTheBatch)
{
    // The arguments are position then relative move; the read adds up the moves, 3 + 4 = 7 across
    // and -2 + 1 = -1 down.
    system.HandleEvent(SdlEvents::Motion(5, 6, 3, -2));
    system.HandleEvent(SdlEvents::Motion(9, 7, 4, 1));
    system.HandleEvent(SdlEvents::Button(SDL_BUTTON_RIGHT, true));
    system.HandleEvent(SdlEvents::Button(SDL_BUTTON_RIGHT, false));
    system.HandleEvent(SdlEvents::Wheel(-2));

    sMouseDeviceState state;
    ASSERT_TRUE(system.Mouse().GetDeviceState(state));
    EXPECT_EQ(state.lX, 7);
    EXPECT_EQ(state.lY, -1);
    // The wheel's -2 steps read as -240 units.
    EXPECT_EQ(state.lZ, -240);
    // Slot 1 is the right button: pressed and released inside the batch, it still reads down once,
    // while the untouched left button in slot 0 stays 0.
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80);

    // A second read with no new events gives no motion, no wheel and the click used up.
    ASSERT_TRUE(system.Mouse().GetDeviceState(state));
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lZ, 0);
    EXPECT_EQ(state.rgbButtons[1], 0);
}

TEST_F(InputDevices, FlippedWheelReadsInTheUsersDirection)
{
    // The second argument marks the wheel as flipped, so the sign is turned around and one step
    // reads as -kWheelDelta.
    system.HandleEvent(SdlEvents::Wheel(1, true));
    sMouseDeviceState state;
    ASSERT_TRUE(system.Mouse().GetDeviceState(state));
    EXPECT_EQ(state.lZ, -cMouseDevice::kWheelDelta);
}

TEST_F(InputDevices, CursorInClientAreaFollowsEnterLeaveAndSize)
{
    cMouseDevice& mouse = system.Mouse();
    // Before any enter event the cursor counts as outside.
    EXPECT_FALSE(mouse.IsCursorInClientArea());
    // The size change sets the 100 by 50 client area used for the bounds check: x must fall in 0
    // to 99 and y in 0 to 49.
    system.HandleEvent(SdlEvents::Window(SDL_WINDOWEVENT_SIZE_CHANGED, 100, 50));
    system.HandleEvent(SdlEvents::Window(SDL_WINDOWEVENT_ENTER));
    system.HandleEvent(SdlEvents::Motion(99, 49, 0, 0));
    EXPECT_TRUE(mouse.IsCursorInClientArea());
    system.HandleEvent(SdlEvents::Motion(100, 49, 1, 0)); // right edge is outside
    EXPECT_FALSE(mouse.IsCursorInClientArea());
    // A move of -100, -49 lands on 0, 0, the top-left corner, which is inside.
    system.HandleEvent(SdlEvents::Motion(0, 0, -100, -49));
    EXPECT_TRUE(mouse.IsCursorInClientArea());
    // Leaving puts the cursor outside whatever its last position was.
    system.HandleEvent(SdlEvents::Window(SDL_WINDOWEVENT_LEAVE));
    EXPECT_FALSE(mouse.IsCursorInClientArea());
}

TEST_F(InputDevices, NotificationFollowsMouseEventsOnly)
{
    int notified = 0;
    // The second argument is the owner, and a later clear must pass the same pointer.
    system.Mouse().SetEventNotification([&] { ++notified; }, this);
    system.HandleEvent(SdlEvents::Motion(1, 1, 1, 1));
    system.HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, true));
    system.HandleEvent(SdlEvents::Key(SDL_SCANCODE_A, true));
    system.HandleEvent(SdlEvents::Window(SDL_WINDOWEVENT_LEAVE));
    // Only the motion and the button call back, so the count is 2; the key and window events do
    // not.
    EXPECT_EQ(notified, 2);

    system.Mouse().ClearEventNotification(&notified); // another owner's clear changes nothing
    system.HandleEvent(SdlEvents::Wheel(1));
    EXPECT_EQ(notified, 3);
    // The matching owner removes the callback, so the next wheel step is not counted.
    system.Mouse().ClearEventNotification(this);
    system.HandleEvent(SdlEvents::Wheel(1));
    EXPECT_EQ(notified, 3);
}

} // namespace
