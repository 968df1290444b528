#pragma once

#include "engine/core/resources/cResourceRegistry.h"

#include <string>
#include <string_view>

class cResource;
// Releases through the resource manager; -1 and nothing else when the manager is gone.
int ReleaseResource(cResource* resource);
// Creates the resource manager when it does not exist yet (handles need it before they look anything up).
void EnsureResourceManager();

// Finds a resource of class T by name and acquires it: null for an empty or unregistered name. The caller
// owns the reference and gives it back with ReleaseResource.
template <class T>
T* FindResource(std::string_view name)
{
    EnsureResourceManager();
    if (name.empty())
        return nullptr;
    T* resource = cResourceRegistry<T>::Get().Find(std::string(name));
    if (resource)
        resource->Acquire();
    return resource;
}

// A typed handle: holds one reference to a resource of class T found by name in T's registry, and gives it
// back when reassigned or destroyed. A name that is not registered leaves the handle empty without a message.
template <class T>
class cResourceHandle
{
public:
    cResourceHandle() = default;
    explicit cResourceHandle(std::string_view name) { Assign(name); }
    cResourceHandle(const cResourceHandle& other) : m_pResource(other.m_pResource)
    {
        if (m_pResource)
            m_pResource->Acquire();
    }
    cResourceHandle& operator=(const cResourceHandle& other)
    {
        Hold(other.m_pResource);
        return *this;
    }
    ~cResourceHandle()
    {
        if (m_pResource)
            ReleaseResource(m_pResource);
    }

    // The new resource is acquired before the old one is released, so assigning the held name never unloads
    // it in between.
    void Assign(std::string_view name)
    {
        T* found = FindResource<T>(name);
        Hold(found);
        if (found)
            ReleaseResource(found);
    }
    void AssignString(const std::string& name) { Assign(name); }
    void Reset() { Hold(nullptr); }

    T* Get() const { return m_pResource; }
    T* operator->() const { return m_pResource; }
    explicit operator bool() const { return m_pResource != nullptr; }

private:
    void Hold(T* resource)
    {
        if (resource)
            resource->Acquire();
        T* old = m_pResource;
        m_pResource = resource;
        if (old)
            ReleaseResource(old);
    }

    T* m_pResource = nullptr;
};

// A name with the resource found under it, as game code keeps them. Releasing gives the resource back
// through the manager, then forgets the name.
template <class T>
struct cNamedResourceRef
{
    std::string name;
    T* resource = nullptr;

    cNamedResourceRef() = default;
    cNamedResourceRef(const cNamedResourceRef&) = delete;
    cNamedResourceRef& operator=(const cNamedResourceRef&) = delete;
    ~cNamedResourceRef() { ReleaseNamedResource(*this); }

    void AssignByName(const std::string& newName)
    {
        T* found = FindResource<T>(newName);
        ReleaseNamedResource(*this);
        name = newName;
        resource = found;
    }

    friend void ReleaseNamedResource(cNamedResourceRef& ref)
    {
        if (ref.resource)
            ReleaseResource(ref.resource);
        ref.resource = nullptr;
        ref.name.clear();
    }
};
