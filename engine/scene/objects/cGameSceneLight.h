#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/scene/render/cSceneLightList.h"

// The object kind "scene_light": a fixed-function point light that follows the object's world placement and lights
// the frame only while the object is collected for drawing (hidden, faded-out and no-draw lights stay off). Its
// light lives in the scene manager's light list as long as the object. Property "diffuse" ("r g b", set only).
class cGameSceneLight : public cGameObject
{
public:
    explicit cGameSceneLight(std::string name, cGameObject* parent = nullptr);
    ~cGameSceneLight() override;

    const char* GetTypeName() const override { return "scene_light"; }
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;

    const cLight& GetLight() const { return m_entry.light; }

private:
    cSceneLightList::cEntry& m_entry;
};
