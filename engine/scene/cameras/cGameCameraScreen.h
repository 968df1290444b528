#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cRenderTargetDrawable.h"
#include "engine/scene/render/cSubScene.h"

#include <cstdint>

class cGameCameraEx;

// The object kind "camera_screen": its children are a sub-scene, collected and sorted among themselves and drawn
// in the object's place of the scene's order. With "use_rt" (the default) they are drawn into a pooled render
// target that is then shown as the object's quad (its model, or the whole screen without one); otherwise they
// are drawn straight onto the screen, fitted into the object's rectangle. A child "camera" of kind "camera_ex"
// is the sub-camera that frames the sub-scene (it publishes no pick ray of its own); a child "camera" of kind
// "camera" only changes the camera for the rest of the sub-scene.
class cGameCameraScreen : public cGameObject
{
public:
    explicit cGameCameraScreen(std::string name, cGameObject* parent = nullptr);
    ~cGameCameraScreen() override;

    const char* GetTypeName() const override { return "camera_screen"; }
    void OnLoaded() override;
    void Update(float dt) override;
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;
    void Render() override;

    cRenderTargetDrawable& GetTargetDrawable() { return m_drawable; }
    // Null without one, or once it was deleted.
    cGameCameraEx* GetSubCamera() const;
    bool IsUsingRenderTarget() const { return m_bUseRt; }
    const cSubScene& GetSubScene() const { return m_subScene; }

private:
    void RenderIntoTarget();
    void RenderInPlace();
    // The sub-scene through the saved camera, between two depth clears.
    void DrawSubScene(const cCamera* saved);
    // The sub-camera's aspect from the local box, and the target's viewport as wide as the box appears.
    void FitTargetViewport(cGameCameraEx& sub, cCamera& saved);
    // The sub-camera's aspect, projection adjustment and scissor fitted to the box's rectangle on the screen.
    void FitSubCameraInPlace(cGameCameraEx& sub, cCamera& saved);

    cRenderTargetDrawable m_drawable;
    cSubScene m_subScene;
    bool m_bUseRt = true;
    cGameCameraEx* m_pSubCamera = nullptr;
};
