#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cClearZDrawable.h"

// The object kind "clear_z": placed in the render order (by its sort value) between two groups of objects, it
// clears the depth buffer there, so the second group draws over the first whatever their depths.
class cGameClearZ : public cGameObject
{
public:
    explicit cGameClearZ(std::string name, cGameObject* parent = nullptr);
    ~cGameClearZ() override;

    const char* GetTypeName() const override { return "clear_z"; }

private:
    cClearZDrawable m_drawable;
};
