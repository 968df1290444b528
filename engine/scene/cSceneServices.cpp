#include "engine/scene/cSceneServices.h"

#include <atomic>

namespace {

// Read by the loading thread too (objects it builds ask for the lock), hence atomic.
std::atomic<cSceneServices*> g_pServices{nullptr};

} // namespace

void cSceneServices::Install(cSceneServices* services)
{
    g_pServices.store(services, std::memory_order_release);
}

void cSceneServices::Uninstall(cSceneServices* services)
{
    cSceneServices* expected = services;
    g_pServices.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

cSceneServices* cSceneServices::Get()
{
    return g_pServices.load(std::memory_order_acquire);
}
