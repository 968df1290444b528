#include "engine/particles/cParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/geometry/cRay.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cParticle.h"
#include "engine/particles/cParticleEffectDesc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t kParticleVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(sizeof(cParticleVertex) == 24);

// A NaN depth (from broken effect numbers) sorts first instead of breaking the ordering the sort relies on.
float DepthKey(const std::unique_ptr<cParticle>& particle)
{
    const float z = particle->GetVertices()[0].position.z;
    return std::isnan(z) ? -std::numeric_limits<float>::infinity() : z;
}

bool InSpan(float value, float low, float high)
{
    return low <= value && value <= high;
}

void MakeMaterial(cMaterialPtr& out, const std::string& textureName)
{
    cMaterial* material = new cMaterial();
    out.Reset(material);
    // The blending in force is the scene renderer's.
    material->m_pBlendState = nullptr;
    cTextureHandle texture(textureName);
    material->m_layers.assign(1, cTextureLayer());
    material->m_layers[0].SetTextureResource(texture.Get());
    cTextureStageState stage;
    stage.colorArg1 = stage.alphaArg1 = D3DTA_TEXTURE;
    stage.colorArg2 = stage.alphaArg2 = D3DTA_DIFFUSE;
    // A layer without a texture keeps whatever its stage sampled before: the squares then take their colours
    // alone.
    stage.colorOp = stage.alphaOp =
        texture && texture->GetTexture() ? uint32_t(D3DTOP_MODULATE) : uint32_t(D3DTOP_SELECTARG2);
    material->m_stageStates.assign(1, stage);
}

} // namespace

uint32_t cParticleSystem::GetMaxParticleCount(const cParticleEffectDesc& d)
{
    if (!(d.emissionInterval > 0.0f) || d.emissionCount <= 0)
        return 0;
    const double count =
        (double(d.life) + double(d.lifeVariation)) * double(d.emissionCount) / double(d.emissionInterval);
    if (!(count > 0.0))
        return 0;
    return static_cast<uint32_t>(std::min(count, double(kMaxParticles)));
}

cParticleSystem::cParticleSystem(const cParticleEffectDesc& desc) : m_pDesc(&desc)
{
    const uint32_t reserve = GetMaxParticleCount(desc);
    m_vertices.SetFormat(kParticleVertexFormat, nullptr, 0);
    m_vertices.SetDynamic(true);
    m_vertices.Resize(reserve * 4);
    m_particles.reserve(reserve);
    for (const cParticleSequence& sequence : desc.sequences)
        m_sequences[sequence.name] = {sequence.duration, sequence.loop};
    MakeMaterial(m_material, desc.textureName);
}

cParticleSystem::~cParticleSystem() = default;

void cParticleSystem::Play(const std::string& name)
{
    const auto it = m_sequences.find(name);
    if (it == m_sequences.end())
        return;
    m_bPlaying = true;
    m_emissionTimer = 0.0f;
    m_bLooping = it->second.loop;
    m_duration = m_remaining = it->second.duration;
    m_clock = 0.0f;
}

void cParticleSystem::StopLooping()
{
    if (!m_bLooping)
        return;
    m_bLooping = false;
    m_remaining = m_duration;
}

void cParticleSystem::SetDuration(float seconds)
{
    m_duration = m_remaining = seconds;
}

void cParticleSystem::Clear()
{
    m_particles.clear();
}

void cParticleSystem::Update(float dt)
{
    const cCamera* camera = cGraphics::IsCreated() ? cGraphics::GetInstance()->GetCurrentCamera() : nullptr;
    if (!camera)
    {
        Update(dt, nullptr);
        return;
    }
    const cEmitterCamera axes(camera->GetView());
    Update(dt, &axes);
}

void cParticleSystem::Update(float dt, const cEmitterCamera* camera)
{
    if (!m_bPlaying)
        return;
    m_clock += dt;
    if (!m_bLooping)
    {
        m_remaining -= dt;
        if (m_remaining < 0.0f)
        {
            m_particles.clear();
            m_bPlaying = false;
        }
    }
    // A zero (or broken) duration has nothing to wrap at.
    if (m_duration > 0.0f && m_duration < m_clock)
        m_clock = std::fmod(m_clock, m_duration);
    m_emissionTimer += dt;
    if (IsEmissionDue())
        Emit();
    UpdateParticles(dt, camera);
    std::sort(m_particles.begin(), m_particles.end(),
              [](const std::unique_ptr<cParticle>& a, const std::unique_ptr<cParticle>& b) {
                  return DepthKey(a) < DepthKey(b);
              });
}

bool cParticleSystem::IsEmissionDue() const
{
    const cParticleEffectDesc& d = *m_pDesc;
    // The interval is checked here because the letter of the format lets it be 0: such an effect emits nothing.
    if (!(d.emissionInterval > 0.0f) || m_emissionTimer < d.emissionInterval)
        return false;
    // A sequence that ends stops emitting one base life before its end, so its last particles can die out.
    if (!m_bLooping && !(m_remaining - d.life > 0.0f))
        return false;
    const float spanStart = m_clock - m_emissionTimer;
    const float windowEnd = d.windowStart + d.windowLength;
    // The window overlaps the time since the last emission, even when it is shorter than one frame.
    return InSpan(d.windowStart, spanStart, m_clock) || InSpan(windowEnd, spanStart, m_clock) ||
           InSpan(m_clock, d.windowStart, windowEnd);
}

void cParticleSystem::Emit()
{
    // One burst per update, however many intervals the frame covered.
    m_emissionTimer = 0.0f;
    if (m_pDesc->emissionCount <= 0)
        return;
    const size_t room = kMaxParticles - std::min<size_t>(kMaxParticles, m_particles.size());
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(size_t(m_pDesc->emissionCount), room));
    if (m_pSurface)
        EmitOverSurface(count);
    else
        EmitAtOwner(count);
}

void cParticleSystem::EmitAtOwner(uint32_t count)
{
    if (!m_bPreviousSet)
    {
        m_previous = m_owner;
        m_bPreviousSet = true;
    }
    const cVector3 movement = m_owner.GetTranslation() - m_previous.GetTranslation();
    for (uint32_t i = 0; i < count; ++i)
    {
        auto particle = std::make_unique<cParticle>();
        particle->Spawn(*m_pDesc, m_owner, movement);
        m_particles.push_back(std::move(particle));
    }
    m_previous = m_owner;
}

void cParticleSystem::EmitOverSurface(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        cMatrix spawn;
        spawn.SetTranslation(SurfacePoint() + m_owner.GetTranslation());
        auto particle = std::make_unique<cParticle>();
        particle->Spawn(*m_pDesc, spawn, {});
        m_particles.push_back(std::move(particle));
    }
}

// A point inside the surface's outline: a random direction in the x-y plane, a ray from outside the surface's
// reach back to the centre, and a random distance up to where the ray first meets the surface.
cVector3 cParticleSystem::SurfacePoint() const
{
    const cBoundingBox bounds = m_pSurface->GetBounds();
    const cVector3 extent = bounds.m_max - bounds.m_min;
    const float reach = 0.5f * std::sqrt(extent.x * extent.x + extent.y * extent.y);
    // An empty or broken box reaches nowhere: the ray would start at infinity.
    if (!std::isfinite(reach))
        return {};
    const float ux = 2.0f * CosmeticRandomFloat() - 1.0f;
    const float uy = 2.0f * CosmeticRandomFloat() - 1.0f;
    cVector3 direction(ux, uy, 0.0f);
    direction.Normalize();
    cVector3 hit;
    if (!m_pSurface->IntersectRayNearest(cRay(direction * reach, -direction * reach), hit))
        return {};
    return direction * (CosmeticRandomFloat() * hit.Length());
}

void cParticleSystem::UpdateParticles(float dt, const cEmitterCamera* camera)
{
    std::erase_if(m_particles, [&](const std::unique_ptr<cParticle>& particle) {
        return !particle->Update(dt, camera);
    });
}

void cParticleSystem::Render()
{
    const uint32_t count = static_cast<uint32_t>(m_particles.size());
    if (count == 0)
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetWorldMatrix(cMatrix());
    m_material->Apply();
    m_vertices.Resize(count * 4);
    auto* out = static_cast<cParticleVertex*>(m_vertices.Lock(0, 0, D3DLOCK_DISCARD));
    if (!out)
        return;
    for (const auto& particle : m_particles)
    {
        std::memcpy(out, particle->GetVertices(), 4 * sizeof(cParticleVertex));
        out += 4;
    }
    m_vertices.Unlock();
    m_vertices.Bind();
    const bool depthTest = graphics->IsDepthTest();
    graphics->SetDepthTest(false);
    graphics->DrawQuads(0, count);
    graphics->SetDepthTest(depthTest);
}
