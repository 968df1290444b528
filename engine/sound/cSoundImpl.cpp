#include "engine/sound/cSoundImpl.h"

#include "engine/sound/cSoundBackend.h"
#include "engine/sound/cSoundSystem.h"

cSoundImpl::cSoundImpl(std::unique_ptr<cSoundBackend> backend)
    : m_pBackend(std::move(backend)), m_wake(false, true)
{
}

cSoundImpl::~cSoundImpl()
{
    Stop();
}

bool cSoundImpl::Step()
{
    // The alive flag is atomic: the thread starts inside the system's constructor, before its created flag is set.
    if (cSoundSystem::IsAlive() && m_stepCallback)
        m_stepCallback->Invoke(1);
    m_wake.Wait(kStepMilliseconds);
    return true;
}
