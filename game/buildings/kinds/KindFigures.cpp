/*
 * Provides small readings shared by the building kinds. It reads type attributes through the
 * checked number parsers, takes the kind's number from a type name and formats figures. It also
 * opens the context menu's sale buttons and shows its information page, both through the building
 * host and the panel service.
 */
#include "game/buildings/kinds/KindFigures.h"

#include "engine/core/CheckedNumbers.h"
#include "engine/core/NumberCast.h"
#include "engine/core/text/TextUtils.h"
#include "engine/scene/cGameObject.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/panel/cBuildingContextMenuPart.h"


int32_t AttributeInt(const cBuildingType* type, const std::string& name, int32_t defaultValue)
{
    if (!type)
        return defaultValue;
    const auto it = type->m_attributes.find(name);
    if (it == type->m_attributes.end())
        return defaultValue;
    // Text that does not parse is logged against the type's name and attribute, and the default is
    // returned.
    return CheckedIntText({type->m_name, name}, it->second, kAnyInt, defaultValue);
}

float AttributeFloat(const cBuildingType* type, const std::string& name, float defaultValue)
{
    if (!type)
        return defaultValue;
    const auto it = type->m_attributes.find(name);
    if (it == type->m_attributes.end())
        return defaultValue;
    return CheckedFloatText({type->m_name, name}, it->second, kAnyFloat, defaultValue);
}

int32_t KindNumber(const std::string& name, const char* prefix, int32_t base)
{
    std::string number = name;
    // Every occurrence of the prefix is removed, not only a leading one.
    ReplaceAll(number, prefix, "");
    // The accepted range stops at INT32_MAX minus base, so adding the base cannot overflow. With a
    // base of 10, "hotel_button_3" gives 13.
    return CheckedIntText({name, "kind number"}, number, {0, int64_t(INT32_MAX) - base}, 0) + base;
}

std::string FigureOf(int64_t current, int64_t full)
{
    // Examples: 4 and 4 give "4"; 3 and 5 give "3/5".
    if (current == full)
        return std::to_string(current);
    return std::to_string(current) + "/" + std::to_string(full);
}

int32_t ClampedIncome(double value)
{
    return SaturateToInt32(value);
}

void OpenSaleButtons(cBuildingContextMenuPart& menu)
{
    // The same flag controls both showing and enabling the two buttons, so they are either fully
    // available or fully absent.
    const bool open = !GetBuildingHost().IsDemolishLocked();
    menu.SetButton("sell", open, open);
    menu.SetButton("remove", open, open);
    menu.OpenPage();
}

cGameObject* ShowInfoPage(const char* name)
{
    cGameObject* page = GetGamePanelService().GetContextMenu().GetInfoPage(name);
    // A null page is returned as it is, and callers must check it.
    if (page)
        page->SetVisible(true);
    return page;
}

void SetLine(cGameObject& page, const char* child, const char* property, const std::string& value)
{
    if (cGameObject* line = page.FindChild(child))
        line->SetProperty(property, value);
}
