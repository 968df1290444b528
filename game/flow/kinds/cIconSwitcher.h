#pragma once

#include "engine/scene/cGameObject.h"

#include <cstdint>
#include <string>
#include <vector>

// The object kind "icon_switcher": a row of icons, the children "logo_1", "logo_2", ... up to the first missing
// number, of which the selected one is shown. Its children "prev" and "next" step through them, wrapping at
// both ends; the integer property "logo" reads and writes the selected index (an index outside the row hides
// every icon). A switcher without icons ignores both buttons.
class cIconSwitcher : public cGameObject
{
public:
    explicit cIconSwitcher(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "icon_switcher"; }
    // Collects the icons, binds "prev" and "next", selects the first icon.
    void OnLoaded() override;

    // Shows the icon at the index alone; the selected index again does nothing.
    void Select(int32_t index);
    int32_t GetSelected() const { return m_selected; }
    const std::vector<cGameObject*>& GetIcons() const { return m_icons; }

    void OnPrevClick(cGameObject* sender);
    void OnNextClick(cGameObject* sender);

private:
    std::vector<cGameObject*> m_icons;
    // -1 until the icons are collected.
    int32_t m_selected = -1;
};
