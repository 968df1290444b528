#pragma once

#include "engine/core/cSingleton.h"

#include <cstdint>
#include <mutex>
#include <typeindex>
#include <unordered_map>

// The objects scripts may name. Scripts see an object as a number (its handle); the number means nothing
// outside this registry, so a stale or forged number finds nothing. An object is registered when it is first
// handed to a script and must be unregistered when it dies (a cScriptObjectGuard member does that). Handles are
// never reused in a run, also not after the registry was destroyed and made again. Handle 0 is "no object".
class cScriptObjectRegistry : public cSingleton<cScriptObjectRegistry>
{
    friend class cSingleton<cScriptObjectRegistry>;

public:
    // The object's handle, registering it under the class T on first use; 0 for a null object.
    template <class T>
    int32_t Register(T* object)
    {
        return RegisterObject(object, typeid(T));
    }
    // The live object of class T behind the handle; null (logged unless the handle is 0) when the handle is
    // unknown, was unregistered, or names an object registered under another class.
    template <class T>
    T* Find(int32_t handle) const
    {
        return static_cast<T*>(FindObject(handle, typeid(T)));
    }
    // The handle of an object that is registered, else 0; never registers.
    int32_t GetHandle(const void* object) const;
    void Unregister(const void* object);
    // Unregisters without making the registry: objects may die after it at exit.
    static void UnregisterIfCreated(const void* object);
    size_t Size() const;

private:
    struct Entry
    {
        void* object;
        std::type_index type;
    };

    cScriptObjectRegistry() = default;
    ~cScriptObjectRegistry() override = default;

    int32_t RegisterObject(void* object, const std::type_info& type);
    void* FindObject(int32_t handle, const std::type_info& type) const;

    mutable std::mutex m_lock;
    std::unordered_map<int32_t, Entry> m_byHandle;
    std::unordered_map<const void*, int32_t> m_byObject;
};

// A member of a scriptable object that unregisters it when the object dies. Declare it first among the
// members, so it goes last: the object leaves the registry only after its own destructor has run.
class cScriptObjectGuard
{
public:
    explicit cScriptObjectGuard(const void* owner) : m_pOwner(owner) {}
    ~cScriptObjectGuard() { cScriptObjectRegistry::UnregisterIfCreated(m_pOwner); }
    cScriptObjectGuard(const cScriptObjectGuard&) = delete;
    cScriptObjectGuard& operator=(const cScriptObjectGuard&) = delete;

private:
    const void* m_pOwner;
};
