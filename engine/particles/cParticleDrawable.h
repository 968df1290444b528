#pragma once

#include "engine/particles/cParticleResource.h"
#include "engine/scene/cDrawable.h"

#include <memory>
#include <string>

class cParticleMeshSurface;
class cParticleSystem;

// Puts a psys effect into the scene: builds a cParticleSystem from a "particle" resource, moves it with its
// object, updates and draws it, and maps the animation requests of the drawable interface onto the effect's
// sequences: playing an animation plays the sequence of that name, its speed is the sequence's duration, stopping
// lets a looping sequence play out once more. Without a system (no name set, an unknown name) every operation gives
// its neutral answer and nothing is drawn. The first update after construction is skipped. In MODE_PARENT, playing
// binds the effect's surface to the mesh of the parent object's drawable, so the particles start on it; without
// such a mesh they start at the object, as in MODE_OWN.
class cParticleDrawable : public cDrawable
{
public:
    enum eMode : int32_t
    {
        MODE_OWN = 0,
        // The particles spread over the mesh of the parent object's drawable.
        MODE_PARENT = 1,
    };

    cParticleDrawable();
    ~cParticleDrawable() override;

    // "parent" (exactly) selects MODE_PARENT; any other text MODE_OWN.
    void SetModeText(const std::string& text);
    eMode GetMode() const { return m_mode; }
    cParticleSystem* GetParticleSystem() const { return m_pSystem.get(); }

    float GetAnimationLength() override;
    float GetAnimationTime() override;
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override {}
    void PlayAnimationLoop(const std::string& name, bool loop) override;
    void SetAnimationTime(float) override {}
    void SetAnimationTimeNormalized(float) override {}
    void StopAnimation() override;
    bool IsAnimationPlaying() override;
    bool IsAnimationPlayingByName(const std::string&) override { return false; }
    bool IsCurrentAnimation(const std::string&) override { return false; }
    std::string GetAnimationName() override { return {}; }
    bool IsAnimationLooping() override;
    // The sequence's duration and remaining time become `speed` seconds.
    void SetAnimationSpeed(const std::string& name, float speed) override;

    void Draw() override;
    void Update(float dt) override;
    void UpdateObjectBounds() override {}
    // Builds a new system from the particle resource of that name (the old one goes).
    void SetModel(const std::string& name) override;
    void SetUvOffset(float, float) override {}

private:
    // Binds the surface to the parent's mesh in MODE_PARENT, else leaves the system without a surface.
    void BindSurface();

    // Declared before the system, which points into the resource's description: the system goes first.
    cParticleHandle m_resource;
    std::unique_ptr<cParticleSystem> m_pSystem;
    std::unique_ptr<cParticleMeshSurface> m_pSurface;
    eMode m_mode = MODE_OWN;
    bool m_bSkipNextUpdate = true;
};
