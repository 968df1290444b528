#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/effects/cDirectXShaderVariable.h"
#include "engine/graphics/effects/cShaderResource.h"
#include "engine/scene/objects/cGamePostEffect.h"

// The object kind "motionblur": blurs what is drawn after it along the object's own velocity, sampled every 0.03
// seconds from its world placement and smoothed, and handed to the "pe_motionblur" effect as "g_velocity". Its
// chain is "pe_motionblur". Registered only where shader effects are available, which is never in this game.
class cGameMotionBlur : public cGamePostEffect
{
public:
    static constexpr float kSampleInterval = 0.03f;
    // What the smoothed velocity is scaled by for the effect.
    static constexpr float kVelocityScale = 0.00002f;

    explicit cGameMotionBlur(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "motionblur"; }
    void Update(float dt) override;
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;

    const cVector3& GetVelocity() const { return m_velocity; }
    const cVector3& GetSmoothedVelocity() const { return m_smoothed; }
    bool IsMoving() const { return m_bMoving; }

private:
    // One velocity sample from the placement's change since the last one.
    void Sample();

    cVector3 m_previousPosition;
    bool m_bHasPrevious = false;
    cVector3 m_smoothed;
    cVector3 m_velocity;
    float m_sampleTimer = 0.0f;
    cShaderRef m_effect;
    cDirectXShaderVariable m_velocityVariable;
    bool m_bMoving = false;
};
