#pragma once

#include "engine/core/GeometryTypes.h"
#include "engine/particles/cEmitterParticle.h"

#include <vector>

// One playing emitter description: its clock, its base values, its particles, its emission accumulator and its
// spawn box. This is the state the affectors act on; an affector changes nothing but the instance it is applied
// to, so one description serves any number of instances.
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
    float m_time = 0.0f;
    float m_step = 0.0f;
    cEmitterParticle m_baseValues;
    std::vector<cEmitterParticle> m_particles;
    float m_emissionAccumulator = 0.0f;
    eSpawnMode m_spawnMode = SPAWN_AT_POSITION;
    cVector3 m_spawnHalfExtents;
};
