/*
 * Builds each frame's input snapshot. Update polls the keyboard, derives the modifier buffer from
 * it, and merges the mouse thread's gathered buttons and motion with a direct read of the mouse.
 * It then polls attached controllers and copies the window's mouse point. Every device has a
 * double-buffered cKeyStateBuffer that is swapped before its new state is written, so the previous
 * frame stays comparable. The mouse thread and this manager share the latches and accumulations
 * under the thread's recursive lock, with m_MouseHandled as an atomic flag the thread sets and
 * each frame takes.
 */
#include "engine/app/input/cInputManager.h"

#include "engine/app/input/DeviceRead.h"
#include "engine/app/input/cMouseThread.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/cLogger.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/cControllerDevice.h"
#include "platform/window/cInputSystem.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The number of leading entries Compare checks, in eDevice order: 255 for the keyboard, 4 for the
// modifiers (so the any-key entry 255 never counts as a change), 5 for the mouse, and 15 for each
// controller.
constexpr int32_t kExtents[cInputManager::DEVICE_COUNT] = {255, 4, 5, 15, 15, 15, 15};

// A modifier entry and the two key codes, either of which holds it down.
struct ModifierKeys
{
    int entry;
    uint8_t first;
    uint8_t second;
};

constexpr ModifierKeys kModifiers[] = {
    {cInputManager::MODIFIER_ENTER, KeyCode::Return, KeyCode::NumpadEnter},
    {cInputManager::MODIFIER_ALT, KeyCode::LeftAlt, KeyCode::RightAlt},
    {cInputManager::MODIFIER_CTRL, KeyCode::LeftControl, KeyCode::RightControl},
    {cInputManager::MODIFIER_SHIFT, KeyCode::LeftShift, KeyCode::RightShift},
};

// Double-click handler number (0 left, 1 middle, 2 right) to the mouse buffer's entry.
constexpr int kDoubleClickEntry[] = {cInputManager::MOUSE_LEFT, cInputManager::MOUSE_MIDDLE,
                                     cInputManager::MOUSE_RIGHT};

// Clears only the current array. The previous array keeps the last frame, so a key that was down
// still reports a release.
void ZeroCurrent(cKeyStateBuffer& buffer)
{
    std::fill(buffer.m_pCurrent, buffer.m_pCurrent + cKeyStateBuffer::kEntryCount, 0);
}

} // namespace

// Each buffer starts with an extent of 255; this narrows each one to its device's entries.
cInputManager::cInputManager()
{
    for (int i = 0; i < DEVICE_COUNT; ++i)
        m_KeyStates[i].m_Extent = kExtents[i];
}

cInputManager::~cInputManager()
{
    // Unhooks first, so no double click or activation change reaches a manager that is being
    // destroyed.
    RemoveApplicationHandlers();
    // The thread first: a read of its own would acquire the mouse again.
    m_pMouseThread.reset();
    // The devices are unacquired only after the thread that reads them is gone.
    if (m_pMouse)
        m_pMouse->Unacquire();
    if (m_pKeyboard)
        m_pKeyboard->Unacquire();
}

void cInputManager::InstallApplicationHandlers()
{
    cWin32Application* application = cWin32Application::GetInstance();
    // One callback object serves the three buttons; the window tells which one.
    m_DoubleClickHandler = MakeFunctor(this, &cInputManager::OnDoubleClick);
    for (int button = 0; button < 3; ++button)
        application->SetDoubleClickHandler(button, m_DoubleClickHandler);
    // Activation changes pause and resume the mouse thread through OnActivate.
    m_ActivationListener = MakeFunctor(this, &cInputManager::OnActivate);
    application->AddActivationListener(m_ActivationListener);
}

void cInputManager::RemoveApplicationHandlers()
{
    // The application may outlive this manager: it must not call into it afterwards.
    if (!m_ActivationListener || !cWin32Application::IsCreated())
        return;
    cWin32Application* application = cWin32Application::GetInstance();
    application->RemoveActivationListener(m_ActivationListener);
    // An empty functor unhooks each of the three buttons.
    for (int button = 0; button < 3; ++button)
        application->SetDoubleClickHandler(button, cFunctorRef());
}

bool cInputManager::Init(bool controllers)
{
    InstallApplicationHandlers();
    cInputSystem& system = cInputSystem::Get();
    m_pKeyboard = &system.Keyboard();
    m_pMouse = &system.Mouse();
    // On failure both pointers are reset. No mouse thread is created, and Update then reports
    // empty keyboard and mouse buffers.
    if (!m_pKeyboard->Acquire() || !m_pMouse->Acquire())
    {
        LOG_ERROR("Can not acquire the keyboard and the mouse");
        m_pKeyboard = nullptr;
        m_pMouse = nullptr;
        return false;
    }
    if (controllers)
    {
        // Slots fill from 0 with at most kMaxControllers devices. PollControllers stops at the
        // first empty slot.
        auto devices = cControllerDevice::OpenAttached(kMaxControllers);
        for (size_t slot = 0; slot < devices.size(); ++slot)
            m_pControllers[slot] = std::move(devices[slot]);
    }
    // The thread gets the manager's atomic flag and the mouse by reference. It starts suspended
    // and is resumed only after the starting cursor position is stored.
    SetMouseThread(new cMouseThread(m_MouseHandled, *m_pMouse, cWin32Application::GetInstance()));

    // Seeds the mouse position so that it holds a value before the first UpdateCursorPosition.
    int x = 0;
    int y = 0;
    m_pMouse->GetCursorPos(x, y);
    m_Positions[DEVICE_MOUSE][0] = static_cast<float>(x);
    m_Positions[DEVICE_MOUSE][1] = static_cast<float>(y);
    m_Positions[DEVICE_MOUSE][2] = 0.0f;
    m_pMouseThread->Resume();
    return true;
}

void cInputManager::SetMouseThread(cMouseThread* thread)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the object it keeps.
    if (thread == m_pMouseThread.get())
        return;
    m_pMouseThread.reset(thread);
}

bool cInputManager::Update(float /*frameTime*/)
{
    // The order matters: UpdateModifierKeys reads the keyboard array that PollKeyboard has just
    // filled, and it also sets the keyboard's changed flag.
    PollKeyboard();
    UpdateModifierKeys();
    PollMouse();
    PollControllers();
    UpdateCursorPosition();
    m_AnyChange = 0;
    // m_AnyChange becomes 1 when any buffer's m_Changed flag is set.
    for (const auto& buffer : m_KeyStates)
        if (buffer.m_Changed)
            m_AnyChange = 1;
    return true;
}

void cInputManager::PollKeyboard()
{
    cKeyStateBuffer& keyboard = m_KeyStates[DEVICE_KEYBOARD];
    // Swaps before anything else, so the frame before becomes the previous state even when no
    // keyboard is open.
    keyboard.Swap();
    if (!m_pKeyboard)
    {
        ZeroCurrent(keyboard);
        return;
    }
    cKeyboardDevice::State state;
    // Cleared before the read, so a failed read leaves no text from the frame before.
    m_LooseText.clear();
    m_PressedText.clear();
    // A failed read leaves the state of two frames ago in place.
    if (!ReadDeviceState(*m_pKeyboard, state))
        return;
    m_LooseText = m_pKeyboard->TakeLooseText();
    m_PressedText = m_pKeyboard->TakePressedText();
    std::copy(state.begin(), state.end(), keyboard.m_pCurrent);
    // A key's text is stored only while the key is down in this read; every other key's text is
    // emptied.
    for (int code = 0; code < cKeyStateBuffer::kEntryCount; ++code)
        m_KeyTexts[code] = state[code] ? m_pKeyboard->GetKeyText(static_cast<uint8_t>(code)) : std::string();
}

void cInputManager::UpdateModifierKeys()
{
    cKeyStateBuffer& keyboard = m_KeyStates[DEVICE_KEYBOARD];
    cKeyStateBuffer& modifiers = m_KeyStates[DEVICE_MODIFIERS];
    modifiers.Swap();
    // The keyboard's change is measured here, after PollKeyboard has written the current array.
    keyboard.m_Changed = keyboard.Compare() ? 1 : 0;
    // For example, left shift down and right shift up sets MODIFIER_SHIFT to 1.
    for (const auto& modifier : kModifiers)
        modifiers.m_pCurrent[modifier.entry] =
            (keyboard.m_pCurrent[modifier.first] || keyboard.m_pCurrent[modifier.second]) ? 1 : 0;
    modifiers.m_Changed = modifiers.Compare() ? 1 : 0;
    const uint8_t* keys = keyboard.m_pCurrent;
    // Set after Compare and outside the extent of 4, so the any-key entry never marks the
    // modifiers changed.
    modifiers.m_pCurrent[MODIFIER_ANY_KEY] =
        std::any_of(keys, keys + cKeyStateBuffer::kEntryCount, [](uint8_t key) { return key != 0; }) ? 1 : 0;
}

// Swaps and zeroes, so a button held in the frame before shows as released once. The axes go to
// zero; the position is left as it was.
void cInputManager::ReportNoMouse()
{
    cKeyStateBuffer& mouse = m_KeyStates[DEVICE_MOUSE];
    mouse.Swap();
    ZeroCurrent(mouse);
    mouse.m_Changed = 0;
    std::fill(std::begin(m_Axes[DEVICE_MOUSE]), std::end(m_Axes[DEVICE_MOUSE]), 0.0f);
}

void cInputManager::PollMouse()
{
    if (!m_pMouse || !m_pMouseThread)
    {
        ReportNoMouse();
        return;
    }
    cKeyStateBuffer& mouse = m_KeyStates[DEVICE_MOUSE];
    cMouseThread& thread = *m_pMouseThread;
    // The exchange reads and clears the flag in one step. A notification handled after it counts
    // for the next frame.
    mouse.m_Changed = m_MouseHandled.exchange(false) ? 1 : 0;

    // Held for the rest of the method, so the thread adds nothing between reading the latches and
    // clearing them.
    std::lock_guard<std::recursive_mutex> guard(thread.Lock());
    sMouseDeviceState local;
    if (ReadDeviceState(*m_pMouse, local))
    {
        // Events arrive in one batch per frame, possibly before the mouse thread has seen them: a click inside
        // the batch must be latched by this read too, or it would be lost.
        for (int i = 0; i < cMouseDevice::kButtonCount; ++i)
            if (local.rgbButtons[i] != 0)
                thread.m_Latched[i] = local.rgbButtons[i];
    }
    mouse.Swap();
    for (int i = 0; i < cMouseDevice::kButtonCount; ++i)
        mouse.m_pCurrent[i] = static_cast<uint8_t>(thread.m_Latched[i] >> 7);

    const int32_t dx = local.lX + static_cast<int32_t>(std::trunc(thread.m_AccumX));
    const int32_t dy = local.lY + static_cast<int32_t>(std::trunc(thread.m_AccumY));
    const int32_t dz = local.lZ + static_cast<int32_t>(std::trunc(thread.m_AccumWheel));
    // Outside the window nothing is cleared: a press latched there stays down until the cursor returns.
    if (thread.IsCursorInWindow())
    {
        // Cleared before ReadState, so the next frame's accumulation starts from this read.
        thread.ClearGathered();
        // Latches the buttons still down now, so a held button stays down in the next frame.
        thread.ReadState();
    }

    m_Axes[DEVICE_MOUSE][0] = static_cast<float>(dx) + thread.m_AccumX;
    m_Axes[DEVICE_MOUSE][1] = static_cast<float>(dy) + thread.m_AccumY;
    const float wheel = static_cast<float>(dz);
    m_Axes[DEVICE_MOUSE][2] = wheel;
    // Marks a change when the thread's wheel accumulation, as it stands after the collection
    // above, is large enough to alter the wheel value.
    if (wheel + thread.m_AccumWheel != wheel)
        mouse.m_Changed = 1;
}

void cInputManager::PollControllers()
{
    // Stops at the first empty slot, which matches how Init fills the slots.
    for (int slot = 0; slot < kMaxControllers && m_pControllers[slot]; ++slot)
    {
        cControllerDevice& device = *m_pControllers[slot];
        // A failed poll leaves this controller's buffer and axes unswapped and unchanged.
        if (!device.Poll())
        {
            device.Acquire();
            continue;
        }
        sControllerDeviceState state;
        if (!device.GetDeviceState(state))
            device.Acquire();
        const int index = DEVICE_CONTROLLER_0 + slot;
        m_Axes[index][0] = static_cast<float>(state.lX);
        m_Axes[index][1] = static_cast<float>(state.lY);
        cKeyStateBuffer& buffer = m_KeyStates[index];
        buffer.Swap();
        for (int i = 0; i < cControllerDevice::kButtonCount; ++i)
            buffer.m_pCurrent[i] = state.rgbButtons[i] & 0x80;
        // Entry 255 is 1 when any of entries 0 to 15 is down. The extent of 15 leaves it out of
        // Compare.
        buffer.m_pCurrent[255] = std::any_of(buffer.m_pCurrent, buffer.m_pCurrent + 16,
                                             [](uint8_t button) { return button != 0; }) ? 1 : 0;
    }
}

void cInputManager::UpdateCursorPosition()
{
    // Without a mouse, the position keeps its last value.
    if (!m_pMouse)
        return;
    // The window's last mouse point, clamped to the mode's rectangle in full screen.
    int32_t x = 0;
    int32_t y = 0;
    cWin32Application::GetInstance()->GetMousePoint(x, y);
    m_Positions[DEVICE_MOUSE][0] = static_cast<float>(x);
    m_Positions[DEVICE_MOUSE][1] = static_cast<float>(y);
}

bool cInputManager::GetTypedText(std::u16string& out) const
{
    out.clear();
    const cKeyStateBuffer& keyboard = m_KeyStates[DEVICE_KEYBOARD];
    for (int code = 0; code < cKeyStateBuffer::kEntryCount; ++code)
        if (keyboard.IsDown(code) && !m_KeyTexts[code].empty())
            out += ToWide(m_KeyTexts[code]);
    out += ToWide(m_LooseText);
    return !out.empty();
}

bool cInputManager::GetPressedText(std::u16string& out) const
{
    out = ToWide(m_PressedText);
    return !out.empty();
}

void cInputManager::OnDoubleClick(int button)
{
    // Buttons outside 0 to 2 have no mouse entry, so the call is dropped.
    if (button < 0 || button > 2)
    {
        LOG_WARNING("Double click of unknown mouse button %d ignored", button);
        return;
    }
    // The middle button's handler 1 maps to MOUSE_MIDDLE 2, giving 514; the right button's handler
    // 2 maps to MOUSE_RIGHT 1, giving 513. The code stays set until the next double click
    // overwrites it.
    m_DoubleClickCode = kDoubleClickBase + kDoubleClickEntry[button];
}

void cInputManager::OnActivate(bool active)
{
    // While the application is inactive the thread is paused and gathers nothing.
    if (m_pMouseThread)
        m_pMouseThread->SetPaused(!active);
}
