#pragma once

#include "engine/core/cFunctor.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cModelDrawable.h"

#include <string>

// The object kind "level_button": a location's button on the level map. Its model's texture is a 4 by 2 atlas of
// looks (normal, hovered, pressed, disabled; the passed location's own normal, hovered and pressed looks), chosen
// by UV offset. It picks by its local box. A press over it plays the click sound and fires "on_mouse_down"; a
// release over it of a press that began on it fires "on_click" and consumes the click; every release the walk
// reaches fires "on_mouse_up" last.
//
// Properties: "click_snd" (sound name, set only; "button_click" by default), "passed" (boolean).
class cLevelButton : public cGameObject
{
public:
    static constexpr const char* kDefaultClickSound = "button_click";

    explicit cLevelButton(std::string name, cGameObject* parent = nullptr);
    ~cLevelButton() override;

    const char* GetTypeName() const override { return "level_button"; }
    void OnLoaded() override;
    bool OnInput() override;
    void OnEnabledChanged() override { RefreshVisuals(); }

    // Shows the look of the state: disabled wins over everything, pressed over hovered.
    void RefreshVisuals();

    bool IsPressed() const { return m_bPressed; }
    bool IsPassed() const { return m_bPassed; }
    const std::string& GetClickSound() const { return m_clickSound; }

private:
    void SetClickSound(const std::string& sound) { m_clickSound = sound; }
    bool GetPassedValue() const { return m_bPassed; }
    void SetPassed(const bool& passed);
    void PlayClickSound() const;

    // Entries of the object's handler map, looked up once; handlers bound later land in the same entries.
    cFunctorRef* m_pOnClick;
    cFunctorRef* m_pOnMouseDown;
    cFunctorRef* m_pOnMouseUp;
    std::string m_clickSound = kDefaultClickSound;
    cModelDrawable m_drawable;
    bool m_bHover = false;
    bool m_bPressed = false;
    // The press began over the button: only such a press clicks.
    bool m_bArmed = false;
    bool m_bPassed = false;
};
