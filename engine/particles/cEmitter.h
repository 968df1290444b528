#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/materials/cMaterialPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cEmitterEffect;
class cEmitterInstance;
class cTextureResource;
struct cEmitterCamera;

// The runtime of one emitter effect: one instance per description of the effect, advanced on one clock with a
// time scale, restarted as a whole when every instance has reached its duration (looping) or stopped once the
// last particle has died (not looping), and drawn as camera-facing textured squares in one batch: one vertex
// buffer, one lock, the shared quad index buffer (split only past 16384 squares, so no 16-bit index wraps). Each
// instance's particles are drawn by ascending depth along the camera's forward axis; instances are drawn in the
// effect's order, not interleaved.
//
// The effect is not owned: whoever built the emitter keeps the effect's resource acquired. Main thread only (the
// sort uses one scratch array shared by all emitters).
class cEmitter
{
public:
    explicit cEmitter(const cEmitterEffect& effect);
    ~cEmitter();
    cEmitter(const cEmitter&) = delete;
    cEmitter& operator=(const cEmitter&) = delete;

    // Plays another effect: the instances keep their clocks and particles but take the new descriptions; new
    // descriptions get new instances, instances without a description go with their particles.
    void SetEffect(const cEmitterEffect& effect);
    // The material's one texture layer shows the texture (none: vertex colours only).
    void SetTexture(cTextureResource* texture);

    // Advances every instance by dt x the time scale at the emitter position, with the current camera of the
    // graphics device (without one the clock runs but the particles freeze). Nothing while not playing.
    void Update(float dt, const cColor& objectColor);
    // The same with a given camera.
    void Update(float dt, const cColor& objectColor, const cEmitterCamera& camera);
    // Writes every particle's square into the vertex buffer and draws them in one batch with the world matrix set
    // by the caller; nothing without particles.
    void BuildVertices();

    // Starts playing; every instance's clock goes back to 0 (live particles stay).
    void Play();
    void Stop() { m_bPlaying = false; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsLooping() const { return m_bLoop; }
    void SetLooping(bool loop) { m_bLoop = loop; }
    // True after an update while some instance has particles or has not reached its duration.
    bool IsActive() const { return m_bActive; }

    void SetPosition(const cVector3& position) { m_position = position; }
    const cVector3& GetPosition() const { return m_position; }
    float GetTime() const { return m_time; }
    // The longest duration of the descriptions: the effect's length at time scale 1.
    float GetDuration() const { return m_duration; }
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }
    const std::string& GetName() const;
    uint32_t GetParticleCount() const { return m_particleCount; }
    const std::vector<std::unique_ptr<cEmitterInstance>>& GetInstances() const { return m_instances; }
    cMaterial* GetMaterial() const { return m_material.Get(); }
    const cDirectXVertexBuffer& GetVertexBuffer() const { return m_vertices; }

private:
    void RestartClocks();

    cDirectXVertexBuffer m_vertices;
    cVector3 m_position;
    std::vector<std::unique_ptr<cEmitterInstance>> m_instances;
    const cEmitterEffect* m_pEffect = nullptr;
    cMaterialPtr m_material;
    float m_time = 0.0f;
    float m_duration = 0.0f;
    float m_timeScale = 1.0f;
    uint32_t m_particleCount = 0;
    bool m_bLoop = false;
    bool m_bPlaying = false;
    bool m_bActive = true;
};
