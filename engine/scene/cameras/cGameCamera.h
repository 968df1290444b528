#pragma once

#include "engine/graphics/device/cCamera.h"
#include "engine/scene/cGameObject.h"

#include <string>
#include <string_view>

// The object kind "camera": a cCamera placed by the object's matrix (offset x local matrix). In render
// collection it becomes the camera of the rest of its parent's subtree (its later siblings and their subtrees),
// and in the input walk it publishes the pick ray under the mouse for the objects reached after it there. After
// loading it moves to the front of its parent's children, so it comes before the siblings it serves.
//
// Its projection is computed only when a projection property was set ("fov", "znear", "zfar", "aspect",
// "ortho"); until then the cCamera keeps what code gave it (start-up gives the scene's default camera its
// orthographic view through GetCamera). It places itself again after a projection change and while its own motion
// plays.
class cGameCamera : public cGameObject
{
public:
    // Degrees. Stored scenes that never set "fov" rely on exactly this value.
    static constexpr float kDefaultFov = 1.5707964f;
    static constexpr float kDefaultAspect = 1.3333334f;

    explicit cGameCamera(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "camera"; }
    void OnLoaded() override;
    void PrepareInput() override;
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;
    void Update(float dt) override;

    cCamera& GetCamera() { return m_camera; }
    const cCamera& GetCamera() const { return m_camera; }
    const cMatrix& GetOffset() const { return m_offset; }
    float GetFov() const { return m_fov; }
    float GetAspect() const { return m_aspect; }
    bool IsProjectionDirty() const { return m_bProjectionDirty; }
    bool PublishesPickRay() const { return m_bPublishesPickRay; }
    void SetPublishesPickRay(bool publish) { m_bPublishesPickRay = publish; }
    // The camera's matrix becomes offset x (world or local matrix); the view is its inverse.
    void Place();

protected:
    // The projection from the properties; clears the dirty mark.
    virtual void UpdateProjection();
    // With "ortho" the camera copies the scene's default camera; true when it did.
    bool CopyDefaultProjection();
    void SetUseWorldMatrix(bool use) { m_bUseWorldMatrix = use; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }

    cCamera m_camera;
    bool m_bProjectionDirty = false;

private:
    void BindProjectionFloat(std::string_view name, float cGameCamera::*field);

    cMatrix m_offset;
    float m_aspect = kDefaultAspect;
    float m_fov = kDefaultFov;
    float m_near = 1.0f;
    float m_far = 1000.0f;
    bool m_bUseWorldMatrix = false;
    bool m_bPublishesPickRay = true;
    bool m_bOrtho = false;
    bool m_bZenableSet = false;
    bool m_bZenable = true;
};
