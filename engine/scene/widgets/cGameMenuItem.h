#pragma once

#include "engine/core/cFunctor.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cTextDrawable.h"
#include "engine/scene/widgets/cPointerPress.h"

#include <string>

// The object kind "menu_item": a text entry of a menu. Releasing the mouse over it (wherever the press began)
// selects it: "checked" becomes true, every sibling's "menu_select" is set to "false", and "on_click" fires. The
// selection marker, the child "selection" or else the parent's child "<name>_selection", is shown while the item
// is checked. "checked" and "menu_select" read and set the state (without an event); "alignment", "text_id",
// "font_id", "text" and "replaceMissingCharacters" go to the text drawable. It picks by its box.
class cGameMenuItem : public cGameObject
{
public:
    explicit cGameMenuItem(std::string name, cGameObject* parent = nullptr);
    ~cGameMenuItem() override;

    const char* GetTypeName() const override { return "menu_item"; }
    // Shows the marker as the state says.
    void OnLoaded() override;
    // Always false.
    bool OnInput() override;
    // Also shows the item's box while the scene's debug-bounds switch is on.
    void Update(float dt) override;

    void SetChecked(const bool& checked);
    bool IsChecked() const { return m_bChecked; }
    bool IsHovered() const { return m_press.IsHovered(); }
    cTextDrawable& GetTextDrawable() { return m_drawable; }
    // The marker, or null. It is looked up when needed, so a marker that went away is never touched.
    cGameObject* GetSelection() const;

private:
    void ShowSelection();

    cFunctorRef* m_pOnClick;
    cTextDrawable m_drawable;
    cPointerPress m_press;
    bool m_bChecked = false;
};
