#include "engine/particles/cEmitter.h"

#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterEffect.h"
#include "engine/particles/cEmitterInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr uint32_t kEmitterVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A particle in drawing order, with its depth as an unsigned key whose order is the depth's (see SortKey).
struct cSortEntry
{
    uint32_t key;
    const cEmitterParticle* particle;
};

// The particles of one instance in drawing order and the radix sort's second buffer; shared by all emitters (main
// thread only).
std::vector<cSortEntry> g_sortScratch;
std::vector<cSortEntry> g_sortBuffer;

// The float's bits turned so that unsigned order is float order (negative floats reversed, positive ones above
// them). A NaN depth (from NaN curve values) sorts first.
uint32_t SortKey(float depth)
{
    if (std::isnan(depth))
        depth = -std::numeric_limits<float>::infinity();
    uint32_t bits = 0;
    std::memcpy(&bits, &depth, sizeof(bits));
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Least significant digit first, 11 bits a pass: three linear passes instead of n log n comparisons, which at
// 10,000 particles is most of a frame's drawing.
void RadixSort(std::vector<cSortEntry>& entries)
{
    constexpr uint32_t kBits = 11;
    constexpr uint32_t kBuckets = 1u << kBits;
    g_sortBuffer.resize(entries.size());
    for (uint32_t shift = 0; shift < 32; shift += kBits)
    {
        uint32_t offsets[kBuckets] = {};
        for (const cSortEntry& entry : entries)
            ++offsets[(entry.key >> shift) & (kBuckets - 1)];
        uint32_t total = 0;
        for (uint32_t& offset : offsets)
            total += std::exchange(offset, total);
        for (const cSortEntry& entry : entries)
            g_sortBuffer[offsets[(entry.key >> shift) & (kBuckets - 1)]++] = entry;
        entries.swap(g_sortBuffer);
    }
}

// Writes the instance's particles by ascending depth; returns the first vertex after them.
cEmitterVertex* WriteSorted(const cEmitterInstance& instance, cEmitterVertex* out)
{
    std::vector<cSortEntry>& scratch = g_sortScratch;
    scratch.clear();
    for (const cEmitterParticle& particle : instance.GetParticles())
        scratch.push_back({SortKey(particle.depth), &particle});
    // Flat scenes (every particle at one depth) are in order already.
    if (!std::is_sorted(scratch.begin(), scratch.end(),
                        [](const cSortEntry& a, const cSortEntry& b) { return a.key < b.key; }))
        RadixSort(scratch);
    for (const cSortEntry& entry : scratch)
    {
        std::memcpy(out, entry.particle->vertices, sizeof(entry.particle->vertices));
        out += 4;
    }
    return out;
}

} // namespace

cEmitter::cEmitter(const cEmitterEffect& effect)
{
    m_vertices.SetFormat(kEmitterVertexFormat, nullptr, 0);
    m_material.Reset(new cMaterial());
    g_sortScratch.reserve(cEmitterInstance::kReservedParticles);
    SetEffect(effect);
}

cEmitter::~cEmitter() = default;

void cEmitter::SetEffect(const cEmitterEffect& effect)
{
    m_pEffect = &effect;
    cTextureResource* texture = effect.GetTexture();
    SetTexture(texture);
    ReleaseResource(texture);

    const auto& descriptions = effect.GetDescriptions();
    m_duration = 0.0f;
    for (size_t i = 0; i < descriptions.size(); ++i)
    {
        if (i < m_instances.size())
            m_instances[i]->Reset(*descriptions[i]);
        else
            m_instances.push_back(std::make_unique<cEmitterInstance>(*descriptions[i]));
        m_duration = std::max(m_duration, descriptions[i]->GetDuration());
    }
    m_instances.resize(descriptions.size());
}

void cEmitter::SetTexture(cTextureResource* texture)
{
    cMaterial& material = *m_material.Get();
    material.m_layers.assign(1, cTextureLayer());
    material.m_layers[0].SetTextureResource(texture);
    cTextureStageState stage;
    stage.colorArg1 = stage.alphaArg1 = D3DTA_TEXTURE;
    stage.colorArg2 = stage.alphaArg2 = D3DTA_DIFFUSE;
    // Without a texture the stage would sample whatever texture the stage kept from an earlier draw: the squares
    // show their vertex colours alone.
    stage.colorOp = stage.alphaOp =
        texture && texture->GetTexture() ? uint32_t(D3DTOP_MODULATE) : uint32_t(D3DTOP_SELECTARG2);
    material.m_stageStates.assign(1, stage);
}

const std::string& cEmitter::GetName() const
{
    return m_pEffect->GetName();
}

void cEmitter::Play()
{
    m_bPlaying = true;
    for (auto& instance : m_instances)
        instance->SetTime(0.0f);
}

void cEmitter::RestartClocks()
{
    for (auto& instance : m_instances)
        instance->SetTime(0.0f);
    m_time = 0.0f;
}

void cEmitter::Update(float dt, const cColor& objectColor)
{
    const cCamera* camera = cGraphics::IsCreated() ? cGraphics::GetInstance()->GetCurrentCamera() : nullptr;
    if (camera)
    {
        Update(dt, objectColor, cEmitterCamera(camera->GetView()));
    }
    else if (m_bPlaying)
    {
        // The clock runs on; the particles wait for a camera to face.
        m_time += dt * m_timeScale;
    }
}

void cEmitter::Update(float dt, const cColor& objectColor, const cEmitterCamera& camera)
{
    if (!m_bPlaying)
        return;
    const float step = dt * m_timeScale;
    m_time += step;
    m_particleCount = 0;
    m_bActive = false;
    bool allFinished = true;
    for (auto& instance : m_instances)
    {
        instance->Update(m_position, camera, step, m_particleCount, m_bLoop, objectColor);
        allFinished = allFinished && instance->IsFinished();
        m_bActive = m_bActive || !instance->GetParticles().empty();
    }
    m_bActive = m_bActive || !allFinished;
    if (!allFinished || (!m_bLoop && m_bActive))
        return;
    RestartClocks();
    if (!m_bLoop)
        m_bPlaying = false;
}

void cEmitter::BuildVertices()
{
    // Counted now: the instances may have changed since the last update.
    uint32_t particles = 0;
    for (const auto& instance : m_instances)
        particles += static_cast<uint32_t>(instance->GetParticles().size());
    if (particles == 0)
        return;
    m_vertices.Resize(particles * 4);
    auto* out = static_cast<cEmitterVertex*>(m_vertices.Lock(0, 0, D3DLOCK_DISCARD));
    if (!out)
        return;
    for (const auto& instance : m_instances)
        out = WriteSorted(*instance, out);
    m_vertices.Unlock();
    m_vertices.Bind();

    cGraphics* graphics = cGraphics::GetInstance();
    const bool depthTest = graphics->IsDepthTest();
    graphics->m_constantColor = cColor(1.0f, 1.0f, 1.0f, 1.0f);
    graphics->SetDepthTest(false);
    m_material->Apply();
    graphics->DrawQuads(0, particles);
    m_material->UpdateEffectVariables();
    graphics->SetDepthTest(depthTest);
}
