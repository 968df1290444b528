#include "platform/window/cKeyboardDevice.h"

#include "platform/window/KeyCodes.h"

#include <string_view>

namespace {

bool IsModifierKey(uint8_t code)
{
    switch (code)
    {
    case KeyCode::LeftShift:
    case KeyCode::RightShift:
    case KeyCode::LeftControl:
    case KeyCode::RightControl:
    case KeyCode::LeftAlt:
    case KeyCode::RightAlt:
    case KeyCode::LeftWindows:
    case KeyCode::RightWindows:
        return true;
    default:
        return false;
    }
}

} // namespace

void cKeyboardDevice::HandleEvent(const SDL_Event& event)
{
    std::lock_guard<std::mutex> guard(m_lock);
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(ScanCodeFromSdl(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        OnText(event.text.text);
        break;
    default:
        break;
    }
}

void cKeyboardDevice::OnKey(uint8_t code, bool down)
{
    if (code == 0)
        return;
    m_state[code] = down ? 0x80 : 0;
    if (down)
    {
        // A modifier types nothing itself: a text after it alone has no key of its own.
        m_lastPressed = IsModifierKey(code) ? -1 : code;
        return;
    }
    m_text[code].clear();
    if (m_lastPressed == code)
        m_lastPressed = -1;
}

void cKeyboardDevice::OnText(const char* text)
{
    // A repeated key sends its text again: the key keeps one copy of what it types.
    if (m_lastPressed >= 0)
    {
        m_text[m_lastPressed] = text;
        m_lastPressed = -1;
        return;
    }
    const std::string_view loose(text);
    if (m_looseText.size() + loose.size() <= kMaxLooseText)
        m_looseText += loose;
}

std::string cKeyboardDevice::TakeLooseText()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::string taken;
    taken.swap(m_looseText);
    return taken;
}

bool cKeyboardDevice::Acquire()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_acquired = true;
    return true;
}

void cKeyboardDevice::Unacquire()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_acquired = false;
}

bool cKeyboardDevice::IsAcquired() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_acquired;
}

bool cKeyboardDevice::GetDeviceState(State& out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_acquired)
        return false;
    out = m_state;
    return true;
}

std::string cKeyboardDevice::GetKeyText(uint8_t code) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_text[code];
}

void cKeyboardDevice::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_state.fill(0);
    for (auto& text : m_text)
        text.clear();
    m_lastPressed = -1;
    m_looseText.clear();
    m_acquired = false;
}
