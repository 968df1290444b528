#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/geometry/cBoundingBox.h"

#include <cstdint>
#include <string>

class cGameObject;
class cMesh;

// What draws a scene object: a model, a text, a render target, a particle effect, a movie, a depth clear. The
// object holds a pointer to its drawable and forwards drawing, time, model names, model animations and the
// properties it does not handle itself; the kind that sets a drawable owns it (most embed it), never the base
// object. The operations without a body here are the ones every concrete drawable defines.
class cDrawable
{
public:
    cDrawable() = default;
    cDrawable(const cDrawable&) = delete;
    cDrawable& operator=(const cDrawable&) = delete;
    virtual ~cDrawable() = default;

    // A property the visual understands (by name id); false when it is not one.
    virtual bool SetProperty(int32_t id, const std::string& text);
    virtual bool GetProperty(int32_t id, std::string& text);

    // Model animation: the current animation's length and time in seconds (0 without one), starting, resuming,
    // stopping and placing it in time.
    virtual float GetAnimationLength() = 0;
    virtual float GetAnimationTime() = 0;
    virtual void PlayAnimation(const std::string& name) = 0;
    virtual void ResumeAnimation() = 0;
    virtual void PlayAnimationLoop(const std::string& name, bool loop) = 0;
    virtual void SetAnimationForward(bool forward);
    virtual void SetAnimationTime(float seconds) = 0;
    virtual void SetAnimationTimeNormalized(float fraction) = 0;
    virtual void StopAnimation() = 0;
    virtual bool IsAnimationPlaying() = 0;
    virtual bool IsAnimationPlayingByName(const std::string& name) = 0;
    // The named animation is the current one, playing or not.
    virtual bool IsCurrentAnimation(const std::string& name) = 0;
    virtual std::string GetAnimationName() = 0;
    virtual bool IsAnimationLooping() = 0;
    virtual bool IsAnimationForward();
    virtual void SetAnimationSpeed(const std::string& name, float speed) = 0;

    // Binds the drawable to the object it draws.
    virtual void Attach(cGameObject* owner);
    cGameObject* GetOwner() const { return m_pOwner; }
    // True while Prepare still has work to do.
    virtual bool IsUnprepared();
    // One-time preparation before the first draw (loading textures).
    virtual void Prepare();

    // The model part with its material slots, for drawables that have one.
    virtual cMesh* GetMesh();
    virtual const cMesh* GetMeshView();
    // The drawable's own placement and bounds.
    virtual cMatrix GetMatrix();
    virtual cBoundingBox GetBox();

    // Draws with the owner's world matrix and world colour.
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    // Writes the visual's bounds into the owner's local box.
    virtual void UpdateObjectBounds() = 0;
    // Sets the visual by resource name.
    virtual void SetModel(const std::string& name) = 0;
    virtual void SetUvOffset(float u, float v) = 0;

private:
    cGameObject* m_pOwner = nullptr;
};
