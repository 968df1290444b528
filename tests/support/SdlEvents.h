/*
 * Builds SDL input events without a window or an event queue. Each helper zero-initialises the
 * event and sets only its type and the fields its arguments name, so timestamps and window ids
 * stay zero.
 */
#pragma once

#include <SDL2/SDL_events.h>

#include <cstring>

// Made-up SDL events for feeding input devices without a window.
namespace SdlEvents {

inline SDL_Event Key(SDL_Scancode scancode, bool down, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    return e;
}

inline SDL_Event Text(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The copy stops one byte short of the buffer, and the zeroed event keeps the last byte as the
    // terminator; longer text is cut to fit.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

// Without coordinates, the press lands at (10, 10) as a single click.
inline SDL_Event Button(uint8_t button, bool down, int x = 10, int y = 10, uint8_t clicks = 1)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event Motion(int x, int y, int xrel, int yrel)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

inline SDL_Event Wheel(int notches, bool flipped = false)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Positive notches go into wheel.y as given; flipped only sets the direction flag for the
    // reader to apply.
    e.wheel.y = notches;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

inline SDL_Event Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

} // namespace SdlEvents
