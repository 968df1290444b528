#include "engine/particles/cEmitterInstance.h"

#include "engine/core/Random.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cParticleAffector.h"

#include <algorithm>
#include <cmath>

namespace {

// Numbers the particles of every instance; their serials pick their entries in the affector random table. It
// restarts at 0 whenever an instance is made, so an effect's particles get the same serials in every run. Unsigned,
// so that a long session wraps it instead of overflowing.
uint32_t g_serialCounter = 0;

// A particle's alternative index is a byte and 255 means "none", so only the first 255 alternatives of a parameter
// can be chosen; the rest never act.
constexpr size_t kMaxChoosableAlternatives = 255;

} // namespace

cEmitterInstance::cEmitterInstance(const cEmitterDesc& description) : m_pDescription(&description)
{
    m_particles.reserve(kReservedParticles);
    g_serialCounter = 0;
    m_baseValues.InitBase();
    Reset(description);
}

void cEmitterInstance::Reset(const cEmitterDesc& description)
{
    m_pDescription = &description;
    description.ApplyDefaults(m_baseValues);
    m_duration = description.GetDuration();
    m_spawnMode = SPAWN_AT_POSITION;
}

void cEmitterInstance::ClearParticles()
{
    m_particles.clear();
    m_particles.shrink_to_fit();
}

void cEmitterInstance::Update(const cVector3& position, const cEmitterCamera& camera, float dt,
                              uint32_t& particleCount, bool loop, const cColor& objectColor)
{
    const cEmitterDesc& description = *m_pDescription;
    m_step = dt;
    m_time += dt;
    const float boundLife = m_baseValues.life;
    bool restarted = false;
    if (loop && m_time >= m_duration)
    {
        // A step longer than a whole period starts the new period with this step alone.
        if (std::fabs(m_duration) < 0.00001f || m_time - m_duration >= m_duration)
            m_time = dt;
        else
            m_time -= m_duration;
        m_step = m_time;
        restarted = true;
    }
    if (m_time < m_duration || restarted)
        Spawn(position);
    else
        m_emissionAccumulator = 0.0f;

    description.ResetFrameValues(m_baseValues, m_emissionAccumulator, m_step, objectColor);
    for (cEmitterParticle& particle : m_particles)
        particle.ResetValues();
    for (const auto& affector : description.GetEmitterAffectors())
        affector->Apply(*this);
    for (const auto& affector : description.GetParticleAffectors())
        affector->Apply(*this);

    // A dead particle takes the last one's place, which is integrated in the same pass.
    for (size_t i = 0; i < m_particles.size();)
    {
        if (m_particles[i].Integrate(m_baseValues, camera, dt))
        {
            ++i;
            continue;
        }
        m_particles[i] = m_particles.back();
        m_particles.pop_back();
    }
    particleCount += static_cast<uint32_t>(m_particles.size());
    KeepComputedLife(boundLife);
}

void cEmitterInstance::KeepComputedLife(float boundLife)
{
    // The affectors rebuild the base life after this update's particles were spawned. Keeping the value they
    // computed (when they computed one) gives it to the particles of the next update; otherwise a Lifetime
    // affector would never reach a particle.
    const float computed = m_baseValues.life;
    const bool driven = m_pDescription->HasParameter(AffectorParameter::Lifetime) && computed > 0.0f;
    m_baseValues.life = driven ? computed : boundLife;
}

cVector3 cEmitterInstance::SpawnPoint(const cVector3& position) const
{
    if (m_spawnMode != SPAWN_IN_BOX)
        return position;
    const cVector3& h = m_spawnHalfExtents;
    cVector3 point;
    point.z = CosmeticRandomRange(position.z - h.z, position.z + h.z);
    point.y = CosmeticRandomRange(position.y - h.y, position.y + h.y);
    point.x = CosmeticRandomRange(position.x - h.x, position.x + h.x);
    return point;
}

void cEmitterInstance::Spawn(const cVector3& position)
{
    if (!(m_emissionAccumulator >= 1.0f))
        return;
    const float whole = std::floor(m_emissionAccumulator);
    m_emissionAccumulator = std::isfinite(whole) ? m_emissionAccumulator - whole : 0.0f;
    const size_t room = kMaxParticles - std::min<size_t>(m_particles.size(), kMaxParticles);
    const size_t count = whole >= static_cast<float>(room) ? room : static_cast<size_t>(whole);
    const size_t first = m_particles.size();
    m_particles.resize(first + count);
    for (size_t i = first; i < m_particles.size(); ++i)
    {
        cEmitterParticle& particle = m_particles[i];
        // The counter advances twice per particle; the particle keeps the second number.
        ++g_serialCounter;
        particle.serial = static_cast<int32_t>(g_serialCounter++);
        particle.Init(SpawnPoint(position), m_baseValues.life);
        for (int32_t parameter = 0; parameter < kAffectorParameterCount; ++parameter)
        {
            const size_t choices = std::min(
                m_pDescription->GetAlternativeCount(static_cast<AffectorParameter>(parameter)),
                kMaxChoosableAlternatives);
            particle.alternatives[parameter] =
                choices == 0 ? uint8_t(kNoAlternative) : static_cast<uint8_t>(size_t(CosmeticRandom()) % choices);
        }
    }
}
