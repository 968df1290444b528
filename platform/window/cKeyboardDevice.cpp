#include "platform/window/cKeyboardDevice.h"

#include "platform/window/KeyCodes.h"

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
        m_lastPressed = code;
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
        m_text[m_lastPressed] = text;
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
    m_acquired = false;
}
