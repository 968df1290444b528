#pragma once

#include "engine/core/geometry/GeometryTypes.h"

// The input manager's snapshot of this frame as the object kinds read it. A press edge is down now and up at the
// previous input update; a release edge is up now and down at the previous update. Without an input manager
// nothing is pressed, released or held.
namespace InputEdges
{
// Mouse buttons: 0 left, 1 right, 2 middle.
constexpr int kLeftButton = 0;
bool IsMouseDown(int button);
bool WasMousePressed(int button);
bool WasMouseReleased(int button);
// Keys by their keyboard code (1 Escape, 0x1C Enter, 0xCB left arrow, ...).
bool IsKeyDown(int code);
bool WasKeyPressed(int code);
bool WasKeyReleased(int code);
// Modifier entries of the input manager (0 Enter, main or keypad; 1 Alt; 2 Ctrl; 3 Shift), by the same rules.
bool IsModifierDown(int entry);
bool WasModifierPressed(int entry);
// The mouse point in window pixels as the input manager last read it.
cVector3 GetMousePosition();
} // namespace InputEdges
