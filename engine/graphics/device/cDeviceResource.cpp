/*
 * Keeps one mutex-guarded list of resource pointers, which registration and removal search
 * linearly. Notifications walk a copy taken under the lock, so handlers run without holding it.
 */
#include "engine/graphics/device/cDeviceResource.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
struct cResourceList
{
    std::mutex lock;
    std::vector<cDeviceResource*> members;
};

// Built on first use, so it exists before any graphics object whatever the order of static construction, and
// never destroyed, so late destructors still find it.
cResourceList& List()
{
    static cResourceList* s_list = new cResourceList();
    return *s_list;
}

template <class Handler>
void NotifyAll(Handler handler)
{
    // The lock is released before handlers run; std::mutex is not recursive, so a handler calling
    // Register or Unregister would otherwise deadlock.
    std::vector<cDeviceResource*> snapshot;
    {
        std::lock_guard<std::mutex> guard(List().lock);
        snapshot = List().members;
    }
    // Members that join during the walk are not in the copy and miss this notification.
    for (cDeviceResource* r : snapshot)
    {
        // A handler may have removed (and destroyed) a later member.
        if (cDeviceResource::IsRegistered(r))
            handler(r);
    }
}
} // namespace

cDeviceResource::~cDeviceResource()
{
    // Removing the object here as well covers members that never unregistered themselves; a second
    // removal just returns false.
    Unregister(this);
}

bool cDeviceResource::Register(cDeviceResource* resource)
{
    std::lock_guard<std::mutex> guard(List().lock);
    auto& members = List().members;
    // Duplicates are refused, so a resource is notified at most once per walk.
    if (std::find(members.begin(), members.end(), resource) != members.end())
        return false;
    members.push_back(resource);
    return true;
}

bool cDeviceResource::Unregister(cDeviceResource* resource)
{
    std::lock_guard<std::mutex> guard(List().lock);
    auto& members = List().members;
    auto it = std::find(members.begin(), members.end(), resource);
    if (it == members.end())
        return false;
    members.erase(it);
    return true;
}

bool cDeviceResource::IsRegistered(const cDeviceResource* resource)
{
    std::lock_guard<std::mutex> guard(List().lock);
    const auto& members = List().members;
    return std::find(members.begin(), members.end(), resource) != members.end();
}

size_t cDeviceResource::GetRegisteredCount()
{
    std::lock_guard<std::mutex> guard(List().lock);
    return List().members.size();
}

void cDeviceResource::NotifyDeviceLost()
{
    NotifyAll([](cDeviceResource* r) { r->OnDeviceLost(); });
}

void cDeviceResource::NotifyDeviceReset()
{
    NotifyAll([](cDeviceResource* r) { r->OnDeviceReset(); });
}
