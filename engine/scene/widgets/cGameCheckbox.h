#pragma once

#include "engine/core/cFunctor.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cModelDrawable.h"
#include "engine/scene/widgets/cPointerPress.h"

#include <string>
#include <string_view>

// The object kind "checkbox": a model whose texture is a 4 by 2 atlas of looks (checked or not; normal, hovered,
// pressed, disabled). A click (press and release over it) toggles "checked" and fires "on_click"; setting
// "checked" to the other value fires it too. It picks by its box and reports no clicks to the analytics.
class cGameCheckbox : public cGameObject
{
public:
    explicit cGameCheckbox(std::string name, cGameObject* parent = nullptr);
    ~cGameCheckbox() override;

    const char* GetTypeName() const override { return "checkbox"; }
    // Always false.
    bool OnInput() override;
    void OnEnabledChanged() override { RefreshVisuals(); }

    // Changing the value shows the new look and fires "on_click"; the same value does nothing.
    virtual void SetChecked(const bool& checked);
    bool IsChecked() const { return m_bChecked; }
    bool IsHovered() const { return m_press.IsHovered(); }
    bool IsPressed() const { return m_press.IsPressed(); }
    // Shows the look of the state by the atlas cell.
    void RefreshVisuals();
    // The atlas cell last shown.
    float GetUvU() const { return m_u; }
    float GetUvV() const { return m_v; }

protected:
    // The change itself; with a sibling property, checking clears it on the siblings first.
    void ChangeChecked(bool checked, std::string_view siblingProperty);
    // Whether a press over the object begins a click.
    virtual bool TakesClicks() const { return true; }

private:
    bool GetCheckedValue() const { return m_bChecked; }

    cFunctorRef* m_pOnClick;
    cModelDrawable m_drawable;
    cPointerPress m_press;
    bool m_bChecked = false;
    float m_u = 0.0f;
    float m_v = 0.0f;
};
