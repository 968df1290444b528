#pragma once

#include "engine/core/SingletoneBase.h"

// The layer between SingletoneBase and a service class: GetInstance creates the service on first use;
// destruction clears the instance so nothing reaches a destroyed service through its getter.
// Usage: class cFoo : public cSingleton<cFoo> { friend class cSingleton<cFoo>; cFoo(); ... };
template <class T>
class cSingleton : public SingletoneBase
{
public:
    static T* GetInstance()
    {
        if (!s_pInstance)
        {
            s_pInstance = new T();
            s_bCreated = true;
        }
        return s_pInstance;
    }
    static bool IsCreated() { return s_bCreated; }

protected:
    cSingleton() = default;
    ~cSingleton() override
    {
        s_pInstance = nullptr;
        s_bCreated = false;
    }

private:
    static inline T* s_pInstance = nullptr;
    static inline bool s_bCreated = false;
};
