#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cRenderTargetDrawable.h"
#include "engine/scene/render/cSubScene.h"

#include <cstdint>

// The object kind "render_target": while its drawable animates or "force" is set (live), its children are drawn
// into a pooled off-screen target, sorted among themselves, and the target is shown as the object's quad (its
// model, or the whole screen tinted by the object's colour) in the object's place of the scene's order (sort value
// 5). A render target that is not live draws nothing of its own; its children are drawn in the scene as usual.
// Properties: "force", "clear_z" (clear depth and stencil around the children), "fill_color" (0xAARRGGBB, the
// target's clear colour), "auto_size" (kept only).
class cGameRenderTarget : public cGameObject
{
public:
    static constexpr int32_t kSortValue = 5;

    explicit cGameRenderTarget(std::string name, cGameObject* parent = nullptr);
    ~cGameRenderTarget() override;

    const char* GetTypeName() const override { return "render_target"; }
    void Update(float dt) override;
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;
    void Render() override;

    bool IsLive() { return m_bForce || m_drawable.IsAnimationPlaying(); }
    cRenderTargetDrawable& GetTargetDrawable() { return m_drawable; }
    const cSubScene& GetSubScene() const { return m_subScene; }

private:
    // The live drawing: the children into the target, then the target as the object's quad.
    void RenderIntoTarget();
    void ClearDepthIfAsked() const;

    cRenderTargetDrawable m_drawable;
    cSubScene m_subScene;
    bool m_bForce = false;
    bool m_bAutoSize = false;
    bool m_bClearZ = false;
    uint32_t m_fillColor = 0;
};
