/*
 * Counts, each frame while the level runs, the tourists of the owned hotels that the current
 * level's range reaches, and keeps that count as the quantity. The income is the type's income
 * times the quantity. The count goes through the hotels' shared reach boxes, refilled into the
 * building's own reusable list. The badge, the income sign and the info page all follow the stored
 * count. OnLoaded finds and hides one range marker per level, and the range queries read those
 * markers.
 */
#include "game/buildings/kinds/cIncomeBuilding.h"

#include "engine/core/cLogger.h"
#include "engine/forms/popups/cHintController.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/kinds/KindFigures.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cIncomeInfoWindow.h"

namespace {

// The range lies over the field, in front of the ground.
constexpr float kRangeDepth = -100.0f;

} // namespace

cIncomeBuilding::cIncomeBuilding(const std::string& typeName, cGameObject* parent)
    : cUpgradableBuilding(typeName, parent)
{
    m_infoWindow = new cIncomeInfoWindow(*this, GetHints());
    GetHints()->SetTargetPopup(this, m_infoWindow, cFunctorRef());
    SetClickSound("income_click");
}

void cIncomeBuilding::OnLoaded()
{
    cUpgradableBuilding::OnLoaded();
    // A level whose marker is missing keeps a null slot, so GetRangeMarker returns null there,
    // ReachOf leaves no boxes and the count is 0.
    for (int32_t level = 0; level <= GameLimits::kTopResearchLevel; ++level)
    {
        const std::string name = "range_" + std::to_string(level);
        m_rangeMarkers[level] = FindChild(name);
        if (m_rangeMarkers[level])
            m_rangeMarkers[level]->SetVisible(false);
        else
            LOG_INFO("Income building \"%s\" has no \"%s\": it reaches no hotel at level %d", GetName().c_str(),
                     name.c_str(), level);
    }
}

int32_t cIncomeBuilding::GetKindIndex() const
{
    return KindNumber(GetName(), kPrefix, kKindBase);
}

// --- income

int32_t cIncomeBuilding::CountTouristsInRange() const
{
    // Refills m_reach in place from the current level's range; without a marker the list ends
    // empty.
    cHotelBuilding::ReachOf(GetRangeMarker(), m_reach);
    // Only the selected building lets a hotel it reaches show its area marker.
    const bool selected = GetSelectedBuilding() == this;
    // The sum is kept in 64 bits until ClampedIncome turns it into the int32 result.
    int64_t count = 0;
    for (cHotelBuilding* hotel : GetBuildingHost().GetHotels())
        if (hotel->IsOwned())
            count += hotel->GetTouristsInArea(m_reach, selected);
    return ClampedIncome(double(count));
}

int32_t cIncomeBuilding::GetFullIncome() const
{
    const int64_t income = GetType() ? GetType()->m_income : 0;
    // For example, type income 5 and 7 tourists in range give 35; a building without a type gives
    // 0.
    return ClampedIncome(double(income) * double(m_quantity));
}

int32_t cIncomeBuilding::GetIncome() const
{
    return IsBroken() || !IsOwned() ? 0 : GetFullIncome();
}

// --- the frame

void cIncomeBuilding::Update(float dt)
{
    cUpgradableBuilding::Update(dt);
    // Outside a running level the quantity is not recounted and keeps its last value.
    if (GetBuildingHost().IsLevelRunning())
        UpdateQuantity();
    UpdateIncomeSign();
}

void cIncomeBuilding::UpdateQuantity()
{
    const int32_t count = CountTouristsInRange();
    cGameObject* quantity = FindChild("quantity");
    // The "add" motion is tested before m_quantity is overwritten, so it plays only when an owned
    // building's count really changes.
    if (quantity && count != m_quantity && IsOwned())
        quantity->PlayMotion("add");
    m_quantity = count;
    if (!quantity)
        return;
    // The badge hides while the building is not owned, is being built or is being demolished, but
    // the count above still updates.
    const bool shown = IsOwned() && GetState() != BUILDING && GetState() != DEMOLISHING;
    quantity->SetVisible(shown);
    if (!shown)
        return;
    PlaceQuantity(*quantity);
    // A new text lays the sign out again: written only when the count it shows changes.
    const std::string text = std::to_string(count);
    if (quantity->GetPropertyString("text") != text)
        quantity->SetProperty("text", text);
}

// The badge keeps its own depth, in front of every look; the looks stand at the building's origin, so their
// badge's place is the quantity's.
void cIncomeBuilding::PlaceQuantity(cGameObject& quantity)
{
    const cGameObject* look = GetShownLook();
    // Placement is redone only when the shown look changes, so the badge is not moved every frame.
    if (look == m_quantityLook)
        return;
    m_quantityLook = look;
    const cGameObject* badge = look ? look->FindChild("badge") : nullptr;
    if (!badge)
        return;
    // Only x and y come from the badge; z stays the quantity's own, so its depth is kept.
    const cVector3 place = badge->GetNode().GetLocalMatrix().GetTranslation();
    cMatrix local = quantity.GetNode().GetLocalMatrix();
    local.SetTranslation({place.x, place.y, local.GetTranslation().z});
    quantity.GetNode().SetLocalMatrix(local);
}

void cIncomeBuilding::UpdateIncomeSign()
{
    const bool shown = m_quantity > 0 && IsOwned() && !IsBroken();
    // The sign is switched only on a change. m_indicatorShown starts true, so the first frame with
    // no tourists hides it.
    if (shown == m_indicatorShown)
        return;
    m_indicatorShown = shown;
    ShowIncomeIndicator(shown);
}

// --- range and menu

void cIncomeBuilding::ShowRangeMarker()
{
    cGameObject* range = GetRangeMarker();
    if (!range)
        return;
    cMatrix local = range->GetNode().GetLocalMatrix();
    cVector3 position = local.GetTranslation();
    // The depth is forced on every showing, whatever the marker's scene holds.
    position.z = kRangeDepth;
    local.SetTranslation(position);
    range->GetNode().SetLocalMatrix(local);
    range->SetVisible(true);
}

void cIncomeBuilding::HideRangeMarker()
{
    if (cGameObject* range = GetRangeMarker())
        range->SetVisible(false);
}

void cIncomeBuilding::OnDeselected()
{
    HideRangeMarker();
}

void cIncomeBuilding::OnOwnerClick()
{
    // A broken building shows no range, but the base click still runs.
    if (!IsBroken())
        ShowRangeMarker();
    cUpgradableBuilding::OnOwnerClick();
}

void cIncomeBuilding::RefreshContextMenu()
{
    cUpgradableBuilding::RefreshContextMenu();
    m_infoWindow->Refresh();
}

void cIncomeBuilding::OnSelected()
{
    cGameObject* page = ShowInfoPage("income_info");
    if (!page)
        return;
    SetLine(*page, "name", "text_id", GetName());
    SetLine(*page, "income", "text", FigureOf(GetIncome(), GetFullIncome()));
    // Counts afresh instead of reading m_quantity, which is only updated while the level runs.
    SetLine(*page, "cur_tourists", "text", std::to_string(CountTouristsInRange()));
    if (cGameObject* upgrade = page->FindChild("upg_txt"))
        upgrade->SetVisible(GetUpgradeLevel() < cBuildingLibrary::GetInstance()->GetResearchLevel(GetName()));
}
