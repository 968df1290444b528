/*
 * Builds, on construction, a map from kind to parameter to factory that covers all 189 pairs of
 * kinds 0 to 8 and parameters 0 to 20. It also fills the affector random table before any affector
 * can be created. CreateAffector looks up both levels and calls the factory it finds. Each factory
 * makes the cParameterAffector for its compile-time pair.
 */
#include "engine/particles/cAffectorRegistry.h"

#include "engine/particles/AffectorRandomTable.h"
#include "engine/particles/cParameterAffector.h"

#include <utility>

namespace {

template <int32_t Kind, int32_t Parameter>
std::unique_ptr<cParticleAffector> MakeAffector(bool alternative)
{
    using tAffector = cParameterAffector<static_cast<AffectorParameter>(Parameter), static_cast<AffectorKind>(Kind)>;
    return std::make_unique<tAffector>(alternative);
}

template <size_t... Index>
void AddFactories(std::map<int32_t, std::map<int32_t, cAffectorRegistry::tFactory>>& factories,
                  std::index_sequence<Index...>)
{
    ((factories[Index / kAffectorParameterCount][Index % kAffectorParameterCount] =
          &MakeAffector<Index / kAffectorParameterCount, Index % kAffectorParameterCount>),
     ...);
}

} // namespace

cAffectorRegistry::cAffectorRegistry()
{
    FillAffectorRandomTable();
    AddFactories(m_factories, std::make_index_sequence<kAffectorKindCount * kAffectorParameterCount>());
}

std::unique_ptr<cParticleAffector> cAffectorRegistry::CreateAffector(int32_t kind, int32_t parameter,
                                                                     bool alternative) const
{
    // An unknown kind or parameter returns null at either level; logging is left to the caller.
    const auto byKind = m_factories.find(kind);
    if (byKind == m_factories.end())
        return nullptr;
    const auto factory = byKind->second.find(parameter);
    if (factory == byKind->second.end())
        return nullptr;
    return factory->second(alternative);
}
