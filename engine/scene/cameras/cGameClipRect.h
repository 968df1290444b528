#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cModelDrawable.h"

class cGameCamera;

// The object kind "clip_rect": its subtree is drawn through a copy of the current camera that scissors to the
// clip rectangle's world box (x and y; its z is ignored), and the camera of its later siblings stays as it was.
// The copy is an ordinary "camera" child with the clip rectangle's own name, made first in the child list, so it
// also publishes the pick ray through the copied camera in the input walk.
class cGameClipRect : public cGameObject
{
public:
    explicit cGameClipRect(std::string name, cGameObject* parent = nullptr);
    ~cGameClipRect() override;

    const char* GetTypeName() const override { return "clip_rect"; }
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;

    // Null once the child was deleted.
    cGameCamera* GetClipCamera() const;

private:
    cModelDrawable m_drawable;
    cGameCamera* m_pClipCamera;
};
