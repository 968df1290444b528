#pragma once

#include "engine/scene/cameras/cGameCamera.h"

// The object kind "camera_ex": a camera placed by the node's world matrix, again every frame, whose perspective
// takes its own "aspect" and is multiplied by a projection adjustment (the camera screen uses it to fit a
// sub-scene into a rectangle of the screen).
class cGameCameraEx : public cGameCamera
{
public:
    explicit cGameCameraEx(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "camera_ex"; }
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;
    void Update(float dt) override;

    void SetProjectionAdjustment(const cMatrix& adjustment) { m_adjustment = adjustment; }
    const cMatrix& GetProjectionAdjustment() const { return m_adjustment; }

protected:
    void UpdateProjection() override;

private:
    cMatrix m_adjustment;
};
