#pragma once

#include "game/services/cServiceSlot.h"

// Installs a service for a scope and puts back whatever was installed before, whichever way the scope ends: the
// tests' way of lending a fake, so no test restores a slot by hand.
template <class T>
class cScopedService
{
public:
    cScopedService(cServiceSlot<T>& slot, T* service) : m_slot(slot), m_pPrevious(slot.Find()) { slot.Set(service); }
    ~cScopedService() { m_slot.Set(m_pPrevious); }

    cScopedService(const cScopedService&) = delete;
    cScopedService& operator=(const cScopedService&) = delete;

private:
    cServiceSlot<T>& m_slot;
    T* m_pPrevious;
};
