#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>

// Keyboard scan codes as the game's key tables and stored settings know them: the PC set-1 make codes, with
// the extended (E0-prefixed) keys at their code plus 0x80. Only the codes the game and the table use are named.
namespace KeyCode {
constexpr uint8_t Escape = 0x01;
constexpr uint8_t Backspace = 0x0E;
constexpr uint8_t Tab = 0x0F;
constexpr uint8_t Return = 0x1C;
constexpr uint8_t LeftControl = 0x1D;
constexpr uint8_t A = 0x1E;
constexpr uint8_t LeftShift = 0x2A;
constexpr uint8_t V = 0x2F;
constexpr uint8_t RightShift = 0x36;
constexpr uint8_t LeftAlt = 0x38;
constexpr uint8_t Space = 0x39;
constexpr uint8_t F1 = 0x3B;
constexpr uint8_t F7 = 0x41;
constexpr uint8_t F8 = 0x42;
constexpr uint8_t F9 = 0x43;
constexpr uint8_t NumpadEnter = 0x9C;
constexpr uint8_t RightControl = 0x9D;
constexpr uint8_t RightAlt = 0xB8;
constexpr uint8_t Up = 0xC8;
constexpr uint8_t Left = 0xCB;
constexpr uint8_t Right = 0xCD;
constexpr uint8_t Down = 0xD0;
constexpr uint8_t Delete = 0xD3;
constexpr uint8_t LeftWindows = 0xDB;
constexpr uint8_t RightWindows = 0xDC;
} // namespace KeyCode

// The scan code of an SDL key; 0 for keys that have none. Taken as a plain number: an event may carry a value
// outside SDL's enumeration, and checking it after it became an SDL_Scancode would already be undefined.
uint8_t ScanCodeFromSdl(int scancode);
