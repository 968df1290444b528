/*
 * Drives a motion-blur post effect from its object's movement. Update resamples the node's world
 * position each kSampleInterval seconds, and Sample turns the move since the last sample into a
 * velocity averaged with the previous average. CollectRenderItems hands that average, scaled, to
 * the effect's "g_velocity" variable before the post-effect items are collected.
 */
#include "engine/scene/objects/cGameMotionBlur.h"

#include "engine/graphics/effects/cEffect.h"
#include "engine/scene/motion/cMotionPlayer.h"

#include <cmath>

cGameMotionBlur::cGameMotionBlur(std::string name, cGameObject* parent)
    : cGamePostEffect(std::move(name), parent)
{
    m_effect.SetByName("pe_motionblur");
    if (m_effect.Get() && m_effect.Get()->GetEffect())
        m_velocityVariable = m_effect.Get()->GetEffect()->GetVariable("g_velocity");
    GetPostEffect().SetEffectChain("pe_motionblur");
}

void cGameMotionBlur::Update(float dt)
{
    m_bMoving = m_velocity.Length() > 0.0f;
    cGamePostEffect::Update(dt);
    m_sampleTimer -= dt;
    if (m_sampleTimer < 0.0f)
        Sample();
}

void cGameMotionBlur::Sample()
{
    const cMatrix& world = GetNode().GetWorldMatrix();
    const cVector3 position(world.m[3][0], world.m[3][1], world.m[3][2]);
    if (m_bHasPrevious)
    {
        // Adding the overshoot past the timer's end to the interval keeps a late sample from
        // reading as faster. The velocity points from the current position back to the previous
        // one.
        m_velocity = (m_previousPosition - position) * (1.0f / (std::fabs(m_sampleTimer) + kSampleInterval));
        m_smoothed = (m_velocity + m_smoothed) * 0.5f;
    }
    else
    {
        m_velocity = cVector3();
    }
    const cMotionPlayer* player = GetMotionPlayer();
    // Velocity is measured only once the motion player has been seen playing; until then every
    // sample reads zero.
    m_bHasPrevious = m_bHasPrevious || (player && player->IsPlaying());
    m_previousPosition = position;
    m_sampleTimer = kSampleInterval;
}

void cGameMotionBlur::CollectRenderItems(cRenderList& list, const cCamera*& camera)
{
    const cVector3 v = m_smoothed * kVelocityScale;
    m_velocityVariable.SetVector(cVector4{v.x, v.y, v.z, 1.0f});
    // The blur needs the picture drawn after it as its source, like every post effect.
    cGamePostEffect::CollectRenderItems(list, camera);
}
