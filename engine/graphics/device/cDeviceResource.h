#pragma once

#include <cstddef>

// Base of every GPU object that must let go of its device objects before a device reset and make them again
// afterwards. Membership of the one process-wide list is explicit (Register/Unregister); the list is locked,
// because buffers made on the loading thread join it while the main thread may walk it.
class cDeviceResource
{
public:
    cDeviceResource() = default;
    virtual ~cDeviceResource();
    cDeviceResource(const cDeviceResource&) = delete;
    cDeviceResource& operator=(const cDeviceResource&) = delete;

    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset() {}

    // Appends the object; false when it is already a member.
    static bool Register(cDeviceResource* resource);
    // Removes the object; true when it was a member.
    static bool Unregister(cDeviceResource* resource);
    static bool IsRegistered(const cDeviceResource* resource);
    static size_t GetRegisteredCount();

    // Calls every member's lost (or reset) handler in list order. Members that leave or join during the walk
    // are handled safely: a member that left is not called.
    static void NotifyDeviceLost();
    static void NotifyDeviceReset();
};
