#pragma once

#include <cstdint>
#include <memory>
#include <vector>

typedef struct _SDL_Joystick SDL_Joystick;

// One read of a game controller: X and Y axis positions in -10..10 (a dead zone of a tenth of the travel around
// the centre reads 0, the rest is scaled to the full range) and up to 32 buttons, 0x80 when down.
struct sControllerDeviceState
{
    int32_t lX = 0;
    int32_t lY = 0;
    uint8_t rgbButtons[32] = {};
};

// A game controller opened through SDL's joystick layer.
class cControllerDevice
{
public:
    static constexpr int kButtonCount = 32;
    static constexpr int32_t kAxisRange = 10;
    // The dead zone, in ten-thousandths of the travel.
    static constexpr int32_t kDeadZone = 1000;

    // Opens the controller with SDL's device index; IsOpen tells whether that worked.
    explicit cControllerDevice(int deviceIndex);
    // Opens the attached controllers, at most maxCount of them (the others are ignored), in SDL's order.
    static std::vector<std::unique_ptr<cControllerDevice>> OpenAttached(int maxCount);
    ~cControllerDevice();
    cControllerDevice(const cControllerDevice&) = delete;
    cControllerDevice& operator=(const cControllerDevice&) = delete;

    bool IsOpen() const { return m_pJoystick != nullptr; }
    // Takes the newest state from the system; false when the controller is gone.
    bool Poll();
    bool Acquire();
    bool GetDeviceState(sControllerDeviceState& out) const;

    // An SDL axis value (-32768..32767) in the controller's range, dead zone applied.
    static int32_t ScaleAxis(int16_t value);

private:
    SDL_Joystick* m_pJoystick = nullptr;
};
