/*
 * Keeps key states, per-key text and two text buffers behind one mutex. HandleEvent turns SDL key
 * and text events into OnKey and OnText; readers copy the states or take the buffers. A key-down
 * records which key the next text event belongs to. A release is held back until a read has seen
 * the key down.
 */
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

// Text nobody takes stops growing at kMaxLooseText bytes.
void AppendBounded(std::string& text, std::string_view more)
{
    // A piece that would pass the limit is dropped whole rather than cut, so no UTF-8 character is
    // split.
    if (text.size() + more.size() <= cKeyboardDevice::kMaxLooseText)
        text += more;
}

} // namespace

void cKeyboardDevice::HandleEvent(const SDL_Event& event)
{
    std::lock_guard<std::mutex> guard(m_lock);
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(ScanCodeFromSdl(event.key.keysym.scancode), event.type == SDL_KEYDOWN, event.key.repeat != 0);
        break;
    case SDL_TEXTINPUT:
        OnText(event.text.text);
        break;
    default:
        break;
    }
}

void cKeyboardDevice::OnKey(uint8_t code, bool down, bool repeat)
{
    // Keys that ScanCodeFromSdl maps to 0 are ignored.
    if (code == 0)
        return;
    if (down)
    {
        m_state[code] = 0x80;
        m_read[code] = false;
        m_releasePending[code] = false;
        // A modifier types nothing itself: a text after it alone has no key of its own.
        m_lastPressed = IsModifierKey(code) ? -1 : code;
        m_lastPressRepeats = repeat;
        return;
    }
    // A key let go before its text arrived no longer claims that text, so the text goes to the
    // loose buffer.
    if (m_lastPressed == code)
        m_lastPressed = -1;
    // A tap shorter than the time between two reads still shows: the key stays down for one read.
    if (m_state[code] && !m_read[code])
        m_releasePending[code] = true;
    else
        Release(code);
}

void cKeyboardDevice::Release(uint8_t code)
{
    m_state[code] = 0;
    m_text[code].clear();
    m_releasePending[code] = false;
}

void cKeyboardDevice::OnText(const char* text)
{
    // A repeated key sends its text again: the key keeps one copy of what it types.
    const std::string_view typed(text);
    if (m_lastPressed >= 0)
    {
        // A repeat replaces the key's text instead of adding to it, and only a fresh press adds to
        // the pressed text.
        m_text[m_lastPressed] = text;
        m_lastPressed = -1;
        if (!m_lastPressRepeats)
            AppendBounded(m_pressedText, typed);
        return;
    }
    AppendBounded(m_looseText, typed);
    AppendBounded(m_pressedText, typed);
}

std::string cKeyboardDevice::TakePressedText()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::string taken;
    // Swapping with an empty string hands the text over and leaves the buffer empty in one step
    // under the lock.
    taken.swap(m_pressedText);
    return taken;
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

bool cKeyboardDevice::GetDeviceState(State& out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_acquired)
        return false;
    // Taps that an earlier read has shown are over now.
    for (int code = 0; code < kKeyCount; ++code)
        if (m_releasePending[code] && m_read[code])
            Release(uint8_t(code));
    // For example, a key pressed and let go between reads is pending with m_read false. This read
    // shows it down and marks it read below, and the next read releases it before copying, so a
    // tap shows in exactly one read. A seen key that is let go later is released at once in OnKey.
    out = m_state;
    for (int code = 0; code < kKeyCount; ++code)
        m_read[code] = m_read[code] || m_state[code] != 0;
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
    m_read.fill(false);
    m_releasePending.fill(false);
    for (auto& text : m_text)
        text.clear();
    m_lastPressed = -1;
    m_looseText.clear();
    m_pressedText.clear();
    m_acquired = false;
}
