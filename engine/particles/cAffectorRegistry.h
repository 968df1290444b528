#pragma once

#include "engine/core/cSingleton.h"

#include <cstdint>
#include <map>
#include <memory>

class cParticleAffector;

// Turns the (kind, parameter) numbers of an emitter file's affector entry into a new affector. Exactly the 9 x 21
// pairs of kinds 0 to 8 and parameters 0 to 20 have a factory. Created when the first affector is read; its
// creation fills the affector random table (once per run). Used only while emitter resources load, which the
// resource manager does one at a time, so it takes no lock.
class cAffectorRegistry : public cSingleton<cAffectorRegistry>
{
    friend class cSingleton<cAffectorRegistry>;

public:
    // A new affector: random slot 0, alternative position kNoAlternative, the given alternative flag, no keys.
    using tFactory = std::unique_ptr<cParticleAffector> (*)(bool alternative);

    // None (and no log line: the file reader decides what to say) when no factory has these numbers.
    std::unique_ptr<cParticleAffector> CreateAffector(int32_t kind, int32_t parameter, bool alternative) const;

private:
    cAffectorRegistry();
    ~cAffectorRegistry() override = default;

    std::map<int32_t, std::map<int32_t, tFactory>> m_factories;
};
