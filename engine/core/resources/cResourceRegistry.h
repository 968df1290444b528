#pragma once

#include "engine/core/cLogger.h"

#include <map>
#include <string>

// Common part of every per-class name registry: the resource manager empties all of them when it is
// destroyed, so no registry keeps pointers to the resources it has just deleted.
class cResourceRegistryBase
{
public:
    virtual void Clear() = 0;
    static void ClearAll();

protected:
    cResourceRegistryBase();
    virtual ~cResourceRegistryBase() = default;
};

// True between the start and the end of the resource manager's destruction (registries then ignore
// unregistration). Defined with the manager.
bool IsResourceManagerShuttingDown();

// The name registry of one resource class T: every resource whose class registers through T shares one name
// space. Names are exact and case-sensitive; a newer resource of a name replaces the older one after a
// "Duplicated" warning. Entries are kept sorted by name so tools that walk a registry are deterministic.
// Not locked: registration happens while sources are opened and destroyed on the main thread.
template <class T>
class cResourceRegistry : public cResourceRegistryBase
{
public:
    // The registry of T, made on first use. It is never destroyed: resources may still unregister from
    // static destructors at exit.
    static cResourceRegistry& Get()
    {
        static cResourceRegistry* registry = new cResourceRegistry();
        return *registry;
    }

    void Register(T* resource)
    {
        const std::string& name = resource->GetName();
        if (!name.empty() && m_entries.count(name))
            LOG_WARNING("Duplicated: %15s  \"%s\"", resource->GetTypeName(), name.c_str());
        m_entries[name] = resource;
    }

    // Removes the entry of the resource's name only when it still points to this resource: an older
    // resource going away must not take the newer one's entry with it.
    void Unregister(T* resource)
    {
        if (IsResourceManagerShuttingDown() || m_entries.empty())
            return;
        const auto it = m_entries.find(resource->GetName());
        if (it != m_entries.end() && it->second == resource)
            m_entries.erase(it);
    }

    // The resource registered under the name, or null; takes no reference.
    T* Find(const std::string& name) const
    {
        const auto it = m_entries.find(name);
        return it == m_entries.end() ? nullptr : it->second;
    }

    size_t Size() const { return m_entries.size(); }

    // Calls f(name, resource) for every entry in name order.
    template <class F>
    void ForEach(F&& f) const
    {
        for (const auto& [name, resource] : m_entries)
            f(name, resource);
    }

    void Clear() override { m_entries.clear(); }

private:
    cResourceRegistry() = default;

    std::map<std::string, T*> m_entries;
};
