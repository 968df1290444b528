/*
 * Carries out the drawable's animation requests on the owned particle system. Each request does
 * nothing, or answers false or zero, when no system was built. SetModel rebuilds the system from
 * the named resource. Each update moves the system to the owner's world matrix, and it is drawn
 * with depth testing off, then restored. In parent mode the mesh surface is rebound to the
 * parent's mesh before playing and before every update, so emission follows whatever model the
 * parent has at that moment.
 */
#include "engine/particles/cParticleDrawable.h"

#include "engine/graphics/device/cGraphics.h"
#include "engine/particles/cParticleMeshSurface.h"
#include "engine/particles/cParticleSystem.h"
#include "engine/scene/cGameObject.h"

cParticleDrawable::cParticleDrawable() : m_pSurface(std::make_unique<cParticleMeshSurface>()) {}

cParticleDrawable::~cParticleDrawable() = default;

void cParticleDrawable::SetModeText(const std::string& text)
{
    m_mode = text == "parent" ? MODE_PARENT : MODE_OWN;
}

void cParticleDrawable::SetModel(const std::string& name)
{
    // The old system goes before the handle is reassigned, since it points into the old resource's
    // description.
    m_pSystem.reset();
    m_resource.Assign(name);
    if (m_resource)
        m_pSystem = std::make_unique<cParticleSystem>(m_resource->GetDesc());
}

float cParticleDrawable::GetAnimationLength()
{
    return m_pSystem ? m_pSystem->GetDuration() : 0.0f;
}

float cParticleDrawable::GetAnimationTime()
{
    // Answers with the time the sequence has left, not the time already played.
    return m_pSystem ? m_pSystem->GetRemaining() : 0.0f;
}

void cParticleDrawable::PlayAnimation(const std::string& name)
{
    if (!m_pSystem)
        return;
    BindSurface();
    m_pSystem->Play(name);
}

void cParticleDrawable::BindSurface()
{
    // A mesh is looked for only in parent mode, with an owner that has a parent; otherwise the
    // surface is bound to null and emptied.
    const cGameObject* parent = m_mode == MODE_PARENT && GetOwner() ? GetOwner()->GetParent() : nullptr;
    cDrawable* source = parent ? parent->GetDrawable() : nullptr;
    m_pSurface->Bind(source ? source->GetMesh() : nullptr);
    // An empty surface is passed as null, so the system never spreads particles over a mesh with
    // no data.
    m_pSystem->SetSurface(m_pSurface->HasData() ? m_pSurface.get() : nullptr);
}

void cParticleDrawable::PlayAnimationLoop(const std::string&, bool loop)
{
    if (m_pSystem)
        m_pSystem->SetLooping(loop);
}

void cParticleDrawable::StopAnimation()
{
    if (m_pSystem)
        m_pSystem->StopLooping();
}

bool cParticleDrawable::IsAnimationPlaying()
{
    return m_pSystem && m_pSystem->IsPlaying();
}

bool cParticleDrawable::IsAnimationLooping()
{
    return m_pSystem && m_pSystem->IsLooping();
}

void cParticleDrawable::SetAnimationSpeed(const std::string&, float speed)
{
    if (m_pSystem)
        m_pSystem->SetDuration(speed);
}

void cParticleDrawable::Draw()
{
    if (!m_pSystem)
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    const bool depthTest = graphics->IsDepthTest();
    // The earlier depth-test setting is restored after rendering, so drawables drawn later keep
    // their own state.
    graphics->SetDepthTest(false);
    m_pSystem->Render();
    graphics->SetDepthTest(depthTest);
}

void cParticleDrawable::Update(float dt)
{
    if (!m_bSkipNextUpdate && m_pSystem && GetOwner())
    {
        m_pSystem->SetTransform(GetOwner()->GetNode().GetWorldMatrix());
        // The parent may have replaced or lost its model since the effect started: never emit over a stale mesh.
        if (m_mode == MODE_PARENT)
            BindSurface();
        m_pSystem->Update(dt);
    }
    // The flag clears on every call, so only the first update after construction is dropped,
    // whether or not a system exists.
    m_bSkipNextUpdate = false;
}
