#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/particles/cEmitterParticle.h"

#include <cstdint>
#include <vector>

class cEmitterDesc;
struct cEmitterCamera;

// One playing emitter description: its clock, its base values, its particles, its emission accumulator and its
// spawn box. Every update emits from the accumulator, clears what the affectors rebuild, runs the description's
// affectors (emitter-level, then particle-level) and places every particle in closed form from its age. An
// affector changes nothing but the instance it is applied to, so one description serves any number of
// instances. The description is not owned: the emitter that owns the instance keeps the effect alive.
//
// Limits: at most kMaxParticles live particles; whole particles beyond that room are dropped from the
// accumulator instead of being allocated (an emission rate of 1e9 a second costs nothing more than a full
// instance).
class cEmitterInstance
{
public:
    enum eSpawnMode
    {
        // At the emitter position.
        SPAWN_AT_POSITION = 0,
        // Anywhere in the box of the spawn half extents around it.
        SPAWN_IN_BOX = 1,
    };

    // One draw batch of the shared quad index buffer.
    static constexpr uint32_t kMaxParticles = 16384;
    static constexpr uint32_t kReservedParticles = 1000;

    explicit cEmitterInstance(const cEmitterDesc& description);

    // Plays another description: its defaults go into the base values, its duration becomes the instance's, and
    // spawning returns to the emitter position. Clock, particles and accumulator stay.
    void Reset(const cEmitterDesc& description);
    // Advances the instance by dt at emitter position `position`; adds the particles left to `particleCount`.
    // With `loop` the clock restarts once it reaches the duration.
    void Update(const cVector3& position, const cEmitterCamera& camera, float dt, uint32_t& particleCount, bool loop,
                const cColor& objectColor);
    void ClearParticles();
    // Reached its duration: no more emission unless it loops.
    bool IsFinished() const { return m_duration <= m_time; }
    float GetDuration() const { return m_duration; }
    const cEmitterDesc& GetDescription() const { return *m_pDescription; }

    // Seconds on the instance clock.
    float GetTime() const { return m_time; }
    void SetTime(float time) { m_time = time; }
    // The time span of the current update.
    float GetStep() const { return m_step; }
    void SetStep(float step) { m_step = step; }

    // Combined with every particle's own values.
    cEmitterParticle& GetBaseValues() { return m_baseValues; }
    const cEmitterParticle& GetBaseValues() const { return m_baseValues; }
    std::vector<cEmitterParticle>& GetParticles() { return m_particles; }
    const std::vector<cEmitterParticle>& GetParticles() const { return m_particles; }

    // Particles still to be emitted; whole particles are taken from it.
    float GetEmissionAccumulator() const { return m_emissionAccumulator; }
    void SetEmissionAccumulator(float particles) { m_emissionAccumulator = particles; }
    void AddEmission(float particles) { m_emissionAccumulator += particles; }

    eSpawnMode GetSpawnMode() const { return m_spawnMode; }
    void SetSpawnMode(eSpawnMode mode) { m_spawnMode = mode; }
    const cVector3& GetSpawnHalfExtents() const { return m_spawnHalfExtents; }
    // Spawns in the box from now on.
    void SetSpawnBox(const cVector3& halfExtents)
    {
        m_spawnHalfExtents = halfExtents;
        m_spawnMode = SPAWN_IN_BOX;
    }

private:
    // Emits the whole particles of the accumulator at `position`.
    void Spawn(const cVector3& position);
    cVector3 SpawnPoint(const cVector3& position) const;
    // Keeps the life a Lifetime affector computed this update for the particles of the next one; see Update.
    void KeepComputedLife(float boundLife);

    const cEmitterDesc* m_pDescription;
    float m_duration = 0.0f;
    float m_time = 0.0f;
    float m_step = 0.0f;
    cEmitterParticle m_baseValues;
    std::vector<cEmitterParticle> m_particles;
    float m_emissionAccumulator = 0.0f;
    eSpawnMode m_spawnMode = SPAWN_AT_POSITION;
    cVector3 m_spawnHalfExtents;
};
