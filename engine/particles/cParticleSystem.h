#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/materials/cMaterialPtr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cParticle;
struct cEmitterCamera;
struct cParticleEffectDesc;
struct cRay;

// A shape to spread particles over: its bounds and the nearest point where a ray meets it.
class cParticleSurface
{
public:
    virtual ~cParticleSurface() = default;
    virtual cBoundingBox GetBounds() const = 0;
    // True with the nearest hit point in front of the ray's origin.
    virtual bool IntersectRayNearest(const cRay& ray, cVector3& point) const = 0;
};

// Plays one psys effect: named sequences set its clock's length and whether it repeats; bursts of particles are
// emitted at the effect's interval while the emission window of the clock is open, either at the owner (smeared
// along the owner's motion since the previous burst) or spread over a surface; every particle is a camera-facing
// square drawn in one batch, far ones first.
//
// Guards beyond the effect's own numbers: an emission interval that is not positive emits nothing; at most
// kMaxParticles live at a time (a burst fills the room left); a zero sequence duration does not wrap the clock.
// The description, and the surface while it is set, must outlive the system.
class cParticleSystem
{
public:
    // One batch of the shared quad index buffer, as for emitters: far beyond any effect of the content, and it
    // bounds the work of one update (spawn, move, sort), so that a file asking for millions of particles costs a
    // frame milliseconds, not seconds.
    static constexpr uint32_t kMaxParticles = 16384;

    explicit cParticleSystem(const cParticleEffectDesc& desc);
    // The system keeps a pointer to its description: a temporary would be gone after this line.
    explicit cParticleSystem(const cParticleEffectDesc&&) = delete;
    ~cParticleSystem();
    cParticleSystem(const cParticleSystem&) = delete;
    cParticleSystem& operator=(const cParticleSystem&) = delete;

    // The particle count the buffers are sized for: (life + life variation) x count / interval, within
    // 0 .. kMaxParticles.
    static uint32_t GetMaxParticleCount(const cParticleEffectDesc& desc);

    // Starts the sequence of that exact name from clock 0 (living particles stay); an unknown name changes nothing.
    void Play(const std::string& name);
    // A looping sequence plays its duration once more and ends.
    void StopLooping();
    void SetLooping(bool loop) { m_bLooping = loop; }
    bool IsLooping() const { return m_bLooping; }
    // Sets the duration and the remaining time.
    void SetDuration(float seconds);
    float GetDuration() const { return m_duration; }
    float GetRemaining() const { return m_remaining; }
    float GetClock() const { return m_clock; }
    bool IsPlaying() const { return m_bPlaying; }
    // Null emits at the owner.
    void SetSurface(const cParticleSurface* surface) { m_pSurface = surface; }
    const cParticleSurface* GetSurface() const { return m_pSurface; }
    void SetTransform(const cMatrix& world) { m_owner = world; }

    // Advances with the axes of the graphics device's current camera (without one the particles live and move
    // but their squares are not placed).
    void Update(float dt);
    void Update(float dt, const cEmitterCamera* camera);
    void Render();
    void Clear();

    const std::vector<std::unique_ptr<cParticle>>& GetParticles() const { return m_particles; }
    size_t GetSequenceCount() const { return m_sequences.size(); }
    const cDirectXVertexBuffer& GetVertexBuffer() const { return m_vertices; }

private:
    struct cSequenceInfo
    {
        float duration = 0.0f;
        bool loop = false;
    };

    bool IsEmissionDue() const;
    void Emit();
    void EmitAtOwner(uint32_t count);
    void EmitOverSurface(uint32_t count);
    cVector3 SurfacePoint() const;
    void UpdateParticles(float dt, const cEmitterCamera* camera);

    const cParticleEffectDesc* m_pDesc;
    std::vector<std::unique_ptr<cParticle>> m_particles;
    std::map<std::string, cSequenceInfo> m_sequences;
    // One layer with the effect's texture: texture x diffuse for colour and alpha (the diffuse colour alone when
    // the texture is missing).
    cMaterialPtr m_material;
    cDirectXVertexBuffer m_vertices;
    bool m_bPlaying = false;
    bool m_bLooping = false;
    float m_clock = 0.0f;
    float m_remaining = 0.0f;
    float m_duration = 0.0f;
    float m_emissionTimer = 0.0f;
    cMatrix m_owner;
    cMatrix m_previous;
    bool m_bPreviousSet = false;
    const cParticleSurface* m_pSurface = nullptr;
};
