#pragma once

#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

// The keyboard as a device that is polled: the window's event pump feeds SDL key and text events in, readers
// take a copy of the 256 key states (0x80 while down). Each held key remembers the text that SDL's text input
// produced for it, so the characters of the keys held now can be asked for. Text that follows no key of its own
// (a character the keyboard map has no key for, typed by a tool or an input method, or a text after a modifier
// alone) is kept apart as loose text until a reader takes it.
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

    // Copies the key states; false (and the output untouched) while not acquired. A key pressed and let go since
    // the read before reads as down (with its text) this once and is up at the next read.
    bool GetDeviceState(State& out);
    // The text (UTF-8) that the held key with this scan code typed; empty when it typed none or is up.
    std::string GetKeyText(uint8_t code) const;

    // The loose text (UTF-8) gathered since the last call, which empties it.
    std::string TakeLooseText();
    // All text (UTF-8) typed since the last call by fresh presses (not by a held key's repeat), loose text included,
    // in the order it came; the call empties it. Two keys pressed between two reads keep their order this way, and a
    // key typed twice types twice.
    std::string TakePressedText();

    // Loose and pressed text beyond this many bytes is dropped while nobody takes it.
    static constexpr size_t kMaxLooseText = 1024;

    // Back to no key down, not acquired.
    void Reset();

private:
    void OnKey(uint8_t code, bool down, bool repeat);
    void OnText(const char* text);
    void Release(uint8_t code);

    mutable std::mutex m_lock;
    State m_state{};
    // Whether a read has seen the key down since it was pressed, and whether it was let go before that.
    std::array<bool, kKeyCount> m_read{};
    std::array<bool, kKeyCount> m_releasePending{};
    std::array<std::string, kKeyCount> m_text;
    // The key that the next text event belongs to: SDL sends a key's text right after its key-down event (a
    // repeated key sends both again). Taken by that text, so a later text without a key of its own stays loose.
    int m_lastPressed = -1;
    bool m_lastPressRepeats = false;
    std::string m_looseText;
    std::string m_pressedText;
    bool m_acquired = false;
};
