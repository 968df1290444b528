#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/particles/cEmitterResource.h"
#include "engine/scene/cDrawable.h"

#include <memory>
#include <string>

class cEmitter;

// Puts an emitter effect into the scene: builds a cEmitter from an "emitter" resource, places it at its object (or
// relative to an ancestor, so that the particles move with it), updates it with the object's colour and draws it.
// Playback requests act only when they name the effect. Without an emitter (no name set, an unknown name, a file
// that never loaded) every operation gives its neutral answer and nothing is drawn.
class cEmitterDrawable : public cDrawable
{
public:
    static constexpr const char* kDefaultShader = "default_color_attr";

    cEmitterDrawable();
    ~cEmitterDrawable() override;

    // Builds a new emitter from the resource of that name (the old one goes); it takes the effect's loop flag
    // and the stored shader.
    void SetEmitter(const std::string& name);
    // Stores the shader name; with an emitter, its material takes the shader of that name (none when no shader
    // has it).
    void SetShader(const std::string& name);
    const std::string& GetShader() const { return m_shaderName; }
    // Particles live in the space of the ancestor `levels` above the owner (1: the parent) and are drawn with its
    // world matrix, so they follow it.
    void SetSimulateOverAncestor(int32_t levels);
    cEmitter* GetEmitter() const { return m_pEmitter.get(); }

    float GetAnimationLength() override;
    float GetAnimationTime() override;
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override {}
    void PlayAnimationLoop(const std::string& name, bool loop) override;
    void SetAnimationTime(float) override {}
    void SetAnimationTimeNormalized(float) override {}
    void StopAnimation() override;
    bool IsAnimationPlaying() override;
    bool IsAnimationPlayingByName(const std::string& name) override;
    bool IsCurrentAnimation(const std::string& name) override;
    std::string GetAnimationName() override;
    bool IsAnimationLooping() override;
    // The effect's length becomes `speed` seconds.
    void SetAnimationSpeed(const std::string& name, float speed) override;

    void Draw() override;
    void Update(float dt) override;
    void UpdateObjectBounds() override {}
    void SetModel(const std::string&) override {}
    void SetUvOffset(float, float) override {}

private:
    // The ancestor the particles live over; null when the mode is off or the tree is not that deep.
    cGameObject* SimulationAncestor() const;

    // Declared before the emitter, which points into the resource's effect: the emitter goes first.
    cEmitterHandle m_resource;
    std::unique_ptr<cEmitter> m_pEmitter;
    bool m_bSkipNextUpdate = true;
    cMatrix m_drawMatrix;
    std::string m_shaderName = kDefaultShader;
    bool m_bSimulateOverAncestor = false;
    int32_t m_ancestorLevels = 0;
};
