/*
 * Answers the InputEdges questions from the input manager singleton's key-state buffers. Each
 * public function picks its device and one of three tests (down, press edge, release edge). Read
 * checks that the manager exists and that the entry lies inside the buffer before it runs the
 * test.
 */
#include "engine/scene/input/InputEdges.h"

#include "engine/app/input/cInputManager.h"

namespace {

bool Down(const cKeyStateBuffer& buffer, int entry)
{
    return buffer.IsDown(entry);
}

// Down now and not at the previous update, whatever value the entry held then.
bool Pressed(const cKeyStateBuffer& buffer, int entry)
{
    return buffer.IsDown(entry) && buffer.m_pPrevious[entry] == 0;
}

// The release edge is the buffer's own WasReleased test.
bool Released(const cKeyStateBuffer& buffer, int entry)
{
    return buffer.WasReleased(entry);
}

// An absent manager, or an entry outside 0 to kEntryCount - 1, answers false, so a negative or
// oversized code never indexes the buffer. Otherwise the test runs on the buffer of the given
// device.
bool Read(int device, int entry, bool (*test)(const cKeyStateBuffer&, int))
{
    if (!cInputManager::IsCreated() || entry < 0 || entry >= cKeyStateBuffer::kEntryCount)
        return false;
    return test(cInputManager::GetInstance()->m_KeyStates[device], entry);
}

} // namespace

namespace InputEdges
{

bool IsMouseDown(int button)
{
    return Read(cInputManager::DEVICE_MOUSE, button, Down);
}

bool WasMousePressed(int button)
{
    return Read(cInputManager::DEVICE_MOUSE, button, Pressed);
}

bool WasMouseReleased(int button)
{
    return Read(cInputManager::DEVICE_MOUSE, button, Released);
}

bool IsKeyDown(int code)
{
    return Read(cInputManager::DEVICE_KEYBOARD, code, Down);
}

bool WasKeyPressed(int code)
{
    return Read(cInputManager::DEVICE_KEYBOARD, code, Pressed);
}

bool WasKeyReleased(int code)
{
    return Read(cInputManager::DEVICE_KEYBOARD, code, Released);
}

bool IsModifierDown(int entry)
{
    return Read(cInputManager::DEVICE_MODIFIERS, entry, Down);
}

bool WasModifierPressed(int entry)
{
    return Read(cInputManager::DEVICE_MODIFIERS, entry, Pressed);
}

cVector3 GetMousePosition()
{
    // Without a manager the point is the origin, not a stale position.
    if (!cInputManager::IsCreated())
        return cVector3(0.0f, 0.0f, 0.0f);
    // Only the first three floats of the mouse row in the manager's position table are read.
    const float* position = cInputManager::GetInstance()->m_Positions[cInputManager::DEVICE_MOUSE];
    return cVector3(position[0], position[1], position[2]);
}

} // namespace InputEdges
