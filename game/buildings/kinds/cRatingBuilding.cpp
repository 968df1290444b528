/*
 * Counts a building's people into the resource panel's capacity once it is owned and working, and
 * takes them out again when it is sold or demolished. m_peopleNotCounted records whether the
 * people are counted, so each addition is matched by at most one removal and a bought-back
 * building is counted again.
 */
#include "game/buildings/kinds/cRatingBuilding.h"

#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/KindFigures.h"
#include "game/buildings/panel/cBuildingContextMenuPart.h"
#include "game/buildings/panel/cResourcePanelPart.h"

cRatingBuilding::cRatingBuilding(const std::string& typeName, cGameObject* parent) : cBuilding(typeName, parent)
{
    // Read from the type's "people" attribute, with 1 as the default.
    m_people = AttributeInt(GetType(), "people", 1);
    SetClickSound("rating_click");
}

int32_t cRatingBuilding::GetKindIndex() const
{
    return KindNumber(GetName(), kPrefix, kKindBase);
}

void cRatingBuilding::Update(float dt)
{
    cBuilding::Update(dt);
    // The people are added on the first frame the building is owned and working; the flag then
    // stops them being added again every frame.
    if (!m_peopleNotCounted || !IsOwned() || GetState() != WORKING)
        return;
    GetGamePanelService().GetResources().AddCapacity(m_people);
    m_peopleNotCounted = false;
}

// Only people that were counted leave the capacity: the others would be taken from other buildings' share.
void cRatingBuilding::Uncount()
{
    if (m_peopleNotCounted)
        return;
    m_peopleNotCounted = true;
    GetGamePanelService().GetResources().AddCapacity(-m_people);
}

void cRatingBuilding::OnProcessComplete()
{
    // The state is checked before the base building's completion handling runs.
    if (GetState() == DEMOLISHING || GetState() == SELLING)
        Uncount();
    cBuilding::OnProcessComplete();
}

void cRatingBuilding::OnOwnerClick()
{
    cBuildingContextMenuPart& menu = GetGamePanelService().GetContextMenu();
    menu.HideSubPages();
    // Only the building the menu is bound to changes its buttons; for any other building the
    // sub-pages are merely hidden.
    if (menu.GetBuilding() != this)
        return;
    menu.SetButton("upgrade", false, false);
    OpenSaleButtons(menu);
}

void cRatingBuilding::OnSelected()
{
    cGameObject* page = ShowInfoPage("rating_info");
    if (!page)
        return;
    SetLine(*page, "name", "text_id", GetName());
    SetLine(*page, "bag", "text", std::to_string(m_people));
}
