#pragma once

#include "engine/graphics/device/cGraphicsBase.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/drawables/cModelDrawable.h"

#include <cstdint>
#include <memory>
#include <string>

class cDirectXTexture;
class cMaterial;
struct cBlendState;

// Draws a pass into an off-screen texture and then shows that texture: on the owner's model (the texture replaces
// the first texture of the model's first material, a screen inside the scene) or, without a model, as a quad over
// the whole screen tinted by the drawable's colour. The kinds that own it call BeginTarget / EndTarget around the
// drawing of their subtree; its own Draw draws nothing. For the model's animations it behaves like a model
// drawable (without fades). The owner property "filter" sets the filter of the model's first material.
//
// A pass begun must be ended by the same drawable in the same frame; pooled targets go back to the graphics
// device's pool when popped. Main thread only, during the scene's render.
class cRenderTargetDrawable : public cDrawable
{
public:
    cRenderTargetDrawable();
    ~cRenderTargetDrawable() override;

    bool SetProperty(int32_t id, const std::string& text) override;

    float GetAnimationLength() override { return m_model.GetAnimationLength(); }
    float GetAnimationTime() override { return m_model.GetAnimationTime(); }
    // Weight 1, no fade in or out.
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override {}
    void PlayAnimationLoop(const std::string& name, bool loop) override { m_model.PlayAnimationLoop(name, loop); }
    void SetAnimationForward(bool) override {}
    void SetAnimationTime(float seconds) override { m_model.SetAnimationTime(seconds); }
    void SetAnimationTimeNormalized(float) override {}
    void StopAnimation() override { m_model.StopAnimation(); }
    bool IsAnimationPlaying() override { return m_model.IsAnimationPlaying(); }
    bool IsAnimationPlayingByName(const std::string& name) override { return m_model.IsAnimationPlayingByName(name); }
    bool IsCurrentAnimation(const std::string&) override { return false; }
    std::string GetAnimationName() override { return std::string(); }
    bool IsAnimationLooping() override { return m_model.IsAnimationLooping(); }
    void SetAnimationSpeed(const std::string& name, float speed) override { m_model.SetAnimationSpeed(name, speed); }

    cMesh* GetMesh() override { return m_model.GetMesh(); }
    const cMesh* GetMeshView() override { return m_model.GetMeshView(); }
    void Prepare() override {}
    // The kinds draw through the target operations.
    void Draw() override {}
    void Update(float dt) override { m_model.Update(dt); }
    void UpdateObjectBounds() override;
    void SetModel(const std::string& name) override;
    void SetUvOffset(float u, float v) override { m_model.SetUvOffset(u, v); }

    // The pass draws into the texture, or (null) into a screen-sized target pushed from the device's pool. The
    // target is cleared (colour 0xAARRGGBB, depth 1, stencil 0), the viewport (when set) limited to the target and
    // applied, and the current camera applied again so that its projection fits the target.
    virtual void BeginTarget(uint32_t clearColor, cDirectXTexture* texture);
    virtual void BeginPooledTarget(uint32_t clearColor) { BeginTarget(clearColor, nullptr); }
    // With the texture of BeginTarget: the device draws into the top of its target stack (or the back buffer)
    // again and the texture is shown. Without one: EndPooledTarget.
    virtual void EndTarget(cDirectXTexture* texture);
    // Pops the device's target stack and shows the popped texture; nothing when the stack is empty.
    virtual void EndPooledTarget();
    // Shows the texture on the model, or as the tinted screen quad without a model.
    virtual void DrawTarget(cDirectXTexture* texture);
    virtual void SetColor(const cColor& color) { m_color = color; }

    // Width or height 0 switches the viewport off: the pass uses the whole target.
    void SetViewport(const cGameViewport& viewport) { m_viewport = viewport; }
    const cGameViewport& GetViewport() const { return m_viewport; }
    // Applied before the target is shown; null (the default) leaves the device's blend state.
    void SetBlendState(const cBlendState* state) { m_pBlendState = state; }
    const cColor& GetColor() const { return m_color; }

private:
    bool HasViewport() const { return m_viewport.width != 0 && m_viewport.height != 0; }
    bool HasModel() { return m_model.GetMeshView()->GetMeshRecord() != nullptr; }
    void LimitAndApplyViewport();
    void DrawOnModel(cDirectXTexture* texture);
    void DrawScreenQuad(cDirectXTexture* texture);

    // Holds the mesh and plays its animations; never attached to the owner (it must not draw or pick).
    cModelDrawable m_model;
    const cBlendState* m_pBlendState = nullptr;
    cColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
    // Made at the first screen-quad draw: materials need the graphics device.
    std::unique_ptr<cMaterial> m_pQuadMaterial;
    cGameViewport m_viewport{0, 0, 0, 0, 0.0f, 1.0f};
    cGameViewport m_savedViewport;
};
