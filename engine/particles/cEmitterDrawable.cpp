/*
 * Connects a named emitter resource to a scene object. SetEmitter resolves the name to an effect
 * and builds a cEmitter with the effect's loop flag and the stored shader. Update places the
 * emitter at the owner's world translation, in the ancestor's space when that mode is on, and
 * advances it with the owner's world colour. Draw then sets the matching world matrix and draws
 * the emitter's squares. The animation calls forward to the emitter, and those taking a name act
 * only when it equals the effect's name.
 */
#include "engine/particles/cEmitterDrawable.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/effects/cShaderResource.h"
#include "engine/particles/cEmitter.h"
#include "engine/particles/cEmitterEffect.h"
#include "engine/scene/cGameObject.h"

#include <cmath>

cEmitterDrawable::cEmitterDrawable() = default;

cEmitterDrawable::~cEmitterDrawable() = default;

void cEmitterDrawable::SetEmitter(const std::string& name)
{
    // The old emitter goes before the handle is reassigned, because it points into the old
    // resource's effect.
    m_pEmitter.reset();
    m_resource.Assign(name);
    const cEmitterEffect* effect = m_resource ? m_resource->GetEffect() : nullptr;
    if (!effect)
    {
        LOG_WARNING("Emitter \"%s\" is unknown or could not be loaded; the object shows no particles", name.c_str());
        // A failed name keeps no resource, and the emitter stays null.
        m_resource.Reset();
        return;
    }
    m_pEmitter = std::make_unique<cEmitter>(*effect);
    m_pEmitter->SetLooping(effect->IsLooping());
    // The new emitter has a fresh material, so the stored shader name is applied again.
    SetShader(m_shaderName);
}

void cEmitterDrawable::SetShader(const std::string& name)
{
    m_shaderName = name;
    if (!m_pEmitter)
        return;
    cShaderRef shader;
    shader.SetByName(name);
    m_pEmitter->GetMaterial()->SetEffect(shader.Get());
}

void cEmitterDrawable::SetSimulateOverAncestor(int32_t levels)
{
    m_bSimulateOverAncestor = true;
    m_ancestorLevels = levels;
}

cGameObject* cEmitterDrawable::SimulationAncestor() const
{
    if (!m_bSimulateOverAncestor)
        return nullptr;
    cGameObject* ancestor = GetOwner();
    // Climbs at most the given number of parents. With levels 0 the owner is returned; with levels
    // 2 from an owner that has only a parent, the result is null.
    for (int32_t level = 0; ancestor && level < m_ancestorLevels; ++level)
        ancestor = ancestor->GetParent();
    return ancestor;
}

// --- animation slots

float cEmitterDrawable::GetAnimationLength()
{
    // Duration times time scale: after SetAnimationSpeed with speed 4 on a 2 s effect, the scale
    // is 2 and this returns 4.
    return m_pEmitter ? m_pEmitter->GetDuration() * m_pEmitter->GetTimeScale() : 0.0f;
}

float cEmitterDrawable::GetAnimationTime()
{
    return m_pEmitter ? m_pEmitter->GetTime() : 0.0f;
}

void cEmitterDrawable::PlayAnimation(const std::string& name)
{
    // Only the clocks restart; the loop flag and time scale stay as they were.
    if (IsCurrentAnimation(name))
        m_pEmitter->Play();
}

void cEmitterDrawable::PlayAnimationLoop(const std::string& name, bool loop)
{
    // Only the loop flag changes, and playback is not started.
    if (IsCurrentAnimation(name))
        m_pEmitter->SetLooping(loop);
}

void cEmitterDrawable::StopAnimation()
{
    if (m_pEmitter)
        m_pEmitter->Stop();
}

bool cEmitterDrawable::IsAnimationPlaying()
{
    return m_pEmitter && m_pEmitter->IsPlaying();
}

bool cEmitterDrawable::IsAnimationPlayingByName(const std::string& name)
{
    return IsAnimationPlaying() && IsCurrentAnimation(name);
}

bool cEmitterDrawable::IsCurrentAnimation(const std::string& name)
{
    return m_pEmitter && m_pEmitter->GetName() == name;
}

std::string cEmitterDrawable::GetAnimationName()
{
    return m_pEmitter ? m_pEmitter->GetName() : std::string();
}

bool cEmitterDrawable::IsAnimationLooping()
{
    return m_pEmitter && m_pEmitter->IsLooping();
}

void cEmitterDrawable::SetAnimationSpeed(const std::string& name, float speed)
{
    if (!IsCurrentAnimation(name))
        return;
    // An effect of length 0 has no speed to scale: the request is ignored rather than turned into an infinite
    // time scale.
    const float scale = speed / m_pEmitter->GetDuration();
    if (std::isfinite(scale))
        m_pEmitter->SetTimeScale(scale);
}

// --- frame

void cEmitterDrawable::Update(float dt)
{
    // The flag clears before the other checks, so only the first call is ever skipped, even one
    // that finds no emitter or owner.
    const bool skip = m_bSkipNextUpdate;
    m_bSkipNextUpdate = false;
    cGameObject* owner = GetOwner();
    if (skip || !m_pEmitter || !owner)
        return;
    cMatrix world = owner->GetNode().GetWorldMatrix();
    if (cGameObject* ancestor = SimulationAncestor())
        world.MatrixMultiplyInPlace(ancestor->GetNode().GetInverseWorld());
    m_pEmitter->SetPosition(world.GetTranslation());
    m_pEmitter->Update(dt, owner->GetNode().GetWorldColor());
}

void cEmitterDrawable::Draw()
{
    // A stopped emitter draws nothing, even with live particles left.
    if (!m_pEmitter || !m_pEmitter->IsPlaying())
        return;
    cGameObject* ancestor = SimulationAncestor();
    // Without an ancestor, Update already placed the particles in world space, so a
    // default-constructed matrix is set.
    m_drawMatrix = ancestor ? ancestor->GetNode().GetWorldMatrix() : cMatrix();
    cGraphics::GetInstance()->SetWorldMatrix(m_drawMatrix);
    m_pEmitter->BuildVertices();
}
