#pragma once

#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

// The keyboard as a device that is polled: the window's event pump feeds SDL key and text events in, readers
// take a copy of the 256 key states (0x80 while down). Each held key remembers the text that SDL's text input
// produced for it, so the characters of the keys held now can be asked for.
class cKeyboardDevice
{
public:
    static constexpr int kKeyCount = 256;
    using State = std::array<uint8_t, kKeyCount>;

    void HandleEvent(const SDL_Event& event);

    // A device delivers states only while acquired.
    bool Acquire();
    void Unacquire();
    bool IsAcquired() const;

    // Copies the key states; false (and the output untouched) while not acquired.
    bool GetDeviceState(State& out) const;
    // The text (UTF-8) that the held key with this scan code typed; empty when it typed none or is up.
    std::string GetKeyText(uint8_t code) const;

    // Back to no key down, not acquired.
    void Reset();

private:
    void OnKey(uint8_t code, bool down);
    void OnText(const char* text);

    mutable std::mutex m_lock;
    State m_state{};
    std::array<std::string, kKeyCount> m_text;
    // The key that the next text event belongs to: SDL sends a key's text right after its key-down event.
    int m_lastPressed = -1;
    bool m_acquired = false;
};
