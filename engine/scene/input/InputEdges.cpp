#include "engine/scene/input/InputEdges.h"

#include "engine/app/cInputManager.h"

namespace {

const cKeyStateBuffer* Buffer(int device, int entry)
{
    if (!cInputManager::IsCreated() || entry < 0 || entry >= cKeyStateBuffer::kEntryCount)
        return nullptr;
    return &cInputManager::GetInstance()->m_KeyStates[device];
}

template <class Test>
bool Read(int device, int entry, Test test)
{
    const cKeyStateBuffer* buffer = Buffer(device, entry);
    return buffer && test(*buffer, entry);
}

} // namespace

namespace InputEdges
{

bool IsMouseDown(int button)
{
    return Read(cInputManager::DEVICE_MOUSE, button, [](const cKeyStateBuffer& b, int e) { return b.IsDown(e); });
}

bool WasMousePressed(int button)
{
    return Read(cInputManager::DEVICE_MOUSE, button,
                [](const cKeyStateBuffer& b, int e) { return b.IsDown(e) && b.m_pPrevious[e] == 0; });
}

bool WasMouseReleased(int button)
{
    return Read(cInputManager::DEVICE_MOUSE, button, [](const cKeyStateBuffer& b, int e) { return b.WasReleased(e); });
}

bool IsKeyDown(int code)
{
    return Read(cInputManager::DEVICE_KEYBOARD, code, [](const cKeyStateBuffer& b, int e) { return b.IsDown(e); });
}

bool WasKeyPressed(int code)
{
    return Read(cInputManager::DEVICE_KEYBOARD, code,
                [](const cKeyStateBuffer& b, int e) { return b.IsDown(e) && b.m_pPrevious[e] == 0; });
}

bool WasKeyReleased(int code)
{
    return Read(cInputManager::DEVICE_KEYBOARD, code,
                [](const cKeyStateBuffer& b, int e) { return b.WasReleased(e); });
}

cVector3 GetMousePosition()
{
    if (!cInputManager::IsCreated())
        return cVector3(0.0f, 0.0f, 0.0f);
    const float* position = cInputManager::GetInstance()->m_Positions[cInputManager::DEVICE_MOUSE];
    return cVector3(position[0], position[1], position[2]);
}

} // namespace InputEdges
