#pragma once

#include "engine/app/input/cKeyStateBuffer.h"
#include "engine/core/cFunctor.h"
#include "engine/core/cSingleton.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class cControllerDevice;
class cKeyboardDevice;
class cMouseDevice;
class cMouseThread;

// Keyboard and mouse state of this frame and the frame before, refreshed once per frame by Update before the
// scene's input dispatch; every later step of the frame reads the same snapshot from the public fields.
class cInputManager : public cSingleton<cInputManager>
{
    friend class cSingleton<cInputManager>;

public:
    // Device indices of m_KeyStates, m_Axes and m_Positions.
    enum eDevice
    {
        DEVICE_KEYBOARD = 0,
        DEVICE_MODIFIERS = 1,
        DEVICE_MOUSE = 2,
        DEVICE_CONTROLLER_0 = 3,
        DEVICE_COUNT = 7,
    };
    // Entries of the modifier buffer.
    enum eModifier
    {
        MODIFIER_ENTER = 0,
        MODIFIER_ALT = 1,
        MODIFIER_CTRL = 2,
        MODIFIER_SHIFT = 3,
        MODIFIER_ANY_KEY = 255,
    };
    // Entries of the mouse buffer.
    enum eMouseButton
    {
        MOUSE_LEFT = 0,
        MOUSE_RIGHT = 1,
        MOUSE_MIDDLE = 2,
        MOUSE_FOURTH = 3,
    };
    // Double-click handlers are numbered by the window: 0 left, 1 middle, 2 right.
    static constexpr int kDoubleClickBase = 512;

    static constexpr int kMaxControllers = 4;

    // Opens the keyboard and the mouse, hooks into the application's double clicks and activation changes and
    // starts gathering the mouse; with controllers, also up to four attached game controllers (the others are
    // ignored).
    bool Init(bool controllers);
    // Refreshes every buffer; always true. Before a successful Init it reports no input.
    bool Update(float frameTime);
    // The characters that the keys held in this frame type, in scan-code order, then the text that arrived without
    // a key of its own since the frame before; true when there are any.
    bool GetTypedText(std::u16string& out) const;
    // The text typed since the frame before by fresh presses (a held key's repeat types nothing here), loose text
    // included, in the order it was typed: quick typing under a slow frame keeps its order and its doubled letters.
    bool GetPressedText(std::u16string& out) const;
    // Takes ownership of a new mouse thread (the previous one is deleted unless it is the same object).
    void SetMouseThread(cMouseThread* thread);
    cMouseThread* GetMouseThread() const { return m_pMouseThread.get(); }
    // button: 0 left, 1 middle, 2 right.
    void OnDoubleClick(int button);
    void OnActivate(bool active);

    cKeyStateBuffer m_KeyStates[DEVICE_COUNT];
    float m_Axes[DEVICE_COUNT][3] = {};
    float m_Positions[DEVICE_COUNT][3] = {};
    int32_t m_DoubleClickCode = 0;
    uint8_t m_AnyChange = 0;

private:
    cInputManager();
    ~cInputManager() override;

    void PollKeyboard();
    void UpdateModifierKeys();
    void PollMouse();
    void PollControllers();
    void UpdateCursorPosition();
    void ReportNoMouse();

    void InstallApplicationHandlers();
    void RemoveApplicationHandlers();

    std::unique_ptr<cMouseThread> m_pMouseThread;
    // Set by the mouse thread after each notification it handled; taken by the next frame.
    std::atomic<bool> m_MouseHandled{false};
    cKeyboardDevice* m_pKeyboard = nullptr;
    cMouseDevice* m_pMouse = nullptr;
    std::unique_ptr<cControllerDevice> m_pControllers[kMaxControllers];
    // What each key held in this frame types, taken with the key states.
    std::array<std::string, cKeyStateBuffer::kEntryCount> m_KeyTexts;
    // Text without a key, taken from the keyboard at this frame's update (UTF-8).
    std::string m_LooseText;
    // Text of the presses since the frame before, in typing order (UTF-8).
    std::string m_PressedText;
    cFunctorRef m_DoubleClickHandler;
    cFunctorRef m_ActivationListener;
};
