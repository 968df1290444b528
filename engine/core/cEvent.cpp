/*
 * Forwards each call to an OS event object it owns; the name argument is dropped, so events stay
 * private to the process.
 */
#include "engine/core/cEvent.h"

#include "platform/os/OsThread.h"

cEvent::cEvent(bool initiallySignalled, bool autoReset, const char* /*name*/)
    : m_handle(std::make_unique<cOsEvent>(initiallySignalled, autoReset))
{
}

cEvent::~cEvent() = default;

void cEvent::Set()
{
    m_handle->Set();
}

void cEvent::Reset()
{
    m_handle->Reset();
}

bool cEvent::Wait(uint32_t milliseconds)
{
    return m_handle->Wait(milliseconds);
}
