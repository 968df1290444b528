#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cModelDrawable.h"

// The object kind "flash": a model that blinks. Shown for "visible_time" seconds, then hidden for a random wait
// between "random_min" and "random_max" seconds drawn from the engine's generator; with "manual" set it stays
// hidden until "show_model" is set, shows for "visible_time" and hides again. Hiding is by alpha 0, so a hidden
// flash is not drawn but keeps updating.
class cGameFlash : public cGameObject
{
public:
    explicit cGameFlash(std::string name, cGameObject* parent = nullptr);
    ~cGameFlash() override;

    const char* GetTypeName() const override { return "flash"; }
    void Update(float dt) override;
    // The "show_model" setter, whatever the value.
    void ShowModel();

    bool IsShown() const { return m_bShown; }
    float GetTimer() const { return m_timer; }

private:
    void SetShown(bool shown);

    cModelDrawable m_drawable;
    float m_timer = 0.0f;
    float m_visibleTime = 0.3f;
    float m_randomMin = 5.0f;
    float m_randomMax = 10.0f;
    bool m_bShown = true;
    bool m_bManual = false;
};
