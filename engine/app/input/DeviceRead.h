#pragma once

// Reads a device state, acquiring the device again after each failed read. A lost device is the common case
// (acquiring fixes it); the tries are bounded so that a device that keeps failing, whether or not acquiring
// it succeeds, can hang neither a frame nor the mouse thread. Returns whether a read succeeded.
template <class Device, class State>
bool ReadDeviceState(Device& device, State& state)
{
    constexpr int kMaxRetries = 5;
    for (int retry = 0; retry <= kMaxRetries; ++retry)
    {
        if (device.GetDeviceState(state))
            return true;
        device.Acquire();
    }
    return false;
}
