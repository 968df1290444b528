/*
 * Implements a hotel building. The constructor reads the hotel's capacity and its income per
 * upgrade level from type attributes. The tourist count drives the income, the "no_tourist" sign
 * and the income indicator. Tourists on the way are counted separately and become tourists in the
 * hotel through InsertTourist. GetTouristsInArea checks whether the hotel's shrunken plan box
 * overlaps any box of an income range. When selling or demolishing completes, the hotel's tourists
 * are sent out of the resort.
 */
#include "game/buildings/kinds/cHotelBuilding.h"

#include "engine/forms/popups/cHintController.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/KindFigures.h"
#include "game/buildings/kinds/cHotelInfoWindow.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/progress/Counters.h"

#include <algorithm>
#include <cmath>

namespace {

// Hotels and income ranges touch only when they overlap by more than this on each side.
constexpr float kAreaMargin = 2.0f;

// Trims only x and y, not height. A box from 0 to 10 becomes 2 to 8, so boxes must overlap by more
// than 4 in total before they touch.
void Shrink(cBoundingBox& box)
{
    box.m_min.x += kAreaMargin;
    box.m_min.y += kAreaMargin;
    box.m_max.x -= kAreaMargin;
    box.m_max.y -= kAreaMargin;
}

bool OverlapsInPlan(const cBoundingBox& a, const cBoundingBox& b)
{
    // The test uses closed intervals, so boxes whose trimmed edges just meet still count as
    // overlapping.
    return a.m_min.x <= b.m_max.x && b.m_min.x <= a.m_max.x && a.m_min.y <= b.m_max.y && b.m_min.y <= a.m_max.y;
}

} // namespace

cHotelBuilding::cHotelBuilding(const std::string& typeName, cGameObject* parent)
    : cUpgradableBuilding(typeName, parent)
{
    // The info window is registered as the hotel's hover popup with the hint controller.
    m_infoWindow = new cHotelInfoWindow(*this, GetHints());
    GetHints()->SetTargetPopup(this, m_infoWindow, cFunctorRef());
    // A missing or unreadable attribute gives a capacity of 1; the per-level incomes also default
    // to 1.
    m_maxPeople = AttributeInt(GetType(), "max_people", 1);
    // Reads levels 0 to kTopResearchLevel inclusive, one attribute per level ("income_0",
    // "income_1" and so on).
    for (int32_t level = 0; level <= GameLimits::kTopResearchLevel; ++level)
        m_levelIncome[level] = AttributeInt(GetType(), "income_" + std::to_string(level), 1);
    SetClickSound("hotel_click");
}

void cHotelBuilding::OnLoaded()
{
    cUpgradableBuilding::OnLoaded();
    m_noTouristSign = FindChild("no_tourist");
    m_areaMarker = FindByPath("parent/area");
    HideAreaMarker();
    SetTourists(m_tourists);
}

int32_t cHotelBuilding::GetKindIndex() const
{
    return KindNumber(GetName(), kPrefix, kKindBase);
}

// --- income

int32_t cHotelBuilding::GetLevelIncome(int32_t level) const
{
    // Clamps the level so that any value indexes the table: a level below 0 reads level 0, and a
    // level above the top reads the top.
    return m_levelIncome[std::clamp(level, 0, GameLimits::kTopResearchLevel)];
}

int32_t cHotelBuilding::IncomeOf(int32_t level, int32_t people) const
{
    // Example: an income of 10, 4 people and a cell bonus of 0.5 give 10*4*1.5 = 60, truncated and
    // kept within 32 bits.
    return ClampedIncome(double(GetLevelIncome(level)) * double(people) * (1.0 + double(GetCellBonus())));
}

int32_t cHotelBuilding::GetIncome() const
{
    return IsBroken() ? 0 : IncomeOf(GetUpgradeLevel(), m_tourists);
}

int32_t cHotelBuilding::GetFullIncome() const
{
    const double plain = double(GetLevelIncome(GetUpgradeLevel())) * double(m_tourists);
    // The bonus part is truncated on its own before being added. With plain = 30 and a bonus of
    // 0.25 this gives 30 + 7 = 37. Unlike GetIncome, this ignores whether the hotel is broken.
    return ClampedIncome(plain + std::trunc(double(GetCellBonus()) * plain));
}

int32_t cHotelBuilding::GetFullHouseIncome() const
{
    return IncomeOf(GetUpgradeLevel(), m_maxPeople);
}

// --- tourists

void cHotelBuilding::SetTourists(int32_t count)
{
    m_tourists = count;
    if (m_noTouristSign)
    {
        // The sign shows the free places only when the hotel is owned and working: with a capacity
        // of 6 and 4 tourists it shows "2". The subtraction is done in 64 bits so it cannot
        // overflow.
        const bool free = IsOwned() && IsWorking() && count < m_maxPeople;
        if (free)
            m_noTouristSign->SetProperty("tourists", std::to_string(int64_t(m_maxPeople) - count));
        m_noTouristSign->SetVisible(free);
    }
    ShowIncomeSign();
}

void cHotelBuilding::ShowIncomeSign()
{
    ShowIncomeIndicator(IsOwned() && m_tourists > 0 && !IsBroken());
}

void cHotelBuilding::InsertTourist()
{
    // One tourist on the way becomes a tourist in the hotel; the on-the-way count never drops
    // below zero.
    ChangeTouristsOnTheWay(-1);
    SetTourists(SaturatingAdd(m_tourists, 1));
    CallScript("OnInsertTourist");
    GetBuildingHost().PlaySound("insert_tourist");
}

void cHotelBuilding::ChangeTouristsOnTheWay(int32_t delta)
{
    m_touristsOnTheWay = std::max(0, SaturatingAdd(m_touristsOnTheWay, delta));
}

void cHotelBuilding::LeaveResort()
{
    // Takes all of this hotel's tourists off the panel's arrivals and empties the hotel without
    // refreshing its signs.
    GetGamePanelService().GetResources().AddArrivals(-m_tourists);
    m_tourists = 0;
}

void cHotelBuilding::ReachOf(const cGameObject* range, std::vector<cBoundingBox>& reach)
{
    // A null range leaves the reach empty, and GetTouristsInArea then gives 0.
    reach.clear();
    if (!range)
        return;
    for (cGameObject* child : range->GetChildren())
    {
        reach.push_back(child->GetNode().GetWorldBox());
        Shrink(reach.back());
    }
}

int32_t cHotelBuilding::GetTouristsInArea(std::span<const cBoundingBox> reach, bool showArea)
{
    if (reach.empty() || !IsWorking())
        return 0;
    cBoundingBox own = GetNode().GetWorldBox();
    Shrink(own);
    for (const cBoundingBox& box : reach)
    {
        if (!OverlapsInPlan(own, box))
            continue;
        // Only the first overlapping box matters: the marker is shown and the whole tourist count
        // is returned once, however many boxes overlap.
        if (showArea && m_areaMarker)
            m_areaMarker->SetVisible(true);
        return m_tourists;
    }
    return 0;
}

void cHotelBuilding::HideAreaMarker()
{
    if (m_areaMarker)
        m_areaMarker->SetVisible(false);
}

// --- life cycle

void cHotelBuilding::SetOwned(bool owned)
{
    cUpgradableBuilding::SetOwned(owned);
    ShowIncomeSign();
}

void cHotelBuilding::Update(float dt)
{
    cUpgradableBuilding::Update(dt);
    // The sign is hidden while the hotel is being built or is not owned.
    if (m_noTouristSign && (GetState() == BUILDING || !IsOwned()))
        m_noTouristSign->SetVisible(false);
}

void cHotelBuilding::OnProcessComplete()
{
    // Tourists leave when the state reads SELLING before the base class handles completion, or
    // DEMOLISHING after it.
    if (GetState() == SELLING)
        LeaveResort();
    cUpgradableBuilding::OnProcessComplete();
    if (GetState() == DEMOLISHING)
        LeaveResort();
    // The sign is shown here, and SetTourists then decides its final visibility.
    if (m_noTouristSign)
        m_noTouristSign->SetVisible(true);
    SetTourists(m_tourists);
}

void cHotelBuilding::Buy(cGameObject* sender)
{
    cUpgradableBuilding::Buy(sender);
    if (m_noTouristSign)
        m_noTouristSign->SetVisible(true);
    SetTourists(m_tourists);
}

void cHotelBuilding::HideUpgradeMarker()
{
    cUpgradableBuilding::HideUpgradeMarker();
    if (cGameObject* lux = FindChild("lux"))
        lux->SetVisible(false);
    if (m_noTouristSign)
        m_noTouristSign->SetVisible(false);
}

void cHotelBuilding::RefreshContextMenu()
{
    // A broken hotel leaves both the context menu and its window unchanged.
    if (IsBroken())
        return;
    cUpgradableBuilding::RefreshContextMenu();
    m_infoWindow->Refresh();
}

void cHotelBuilding::OnSelected()
{
    cGameObject* page = ShowInfoPage("hotel_info");
    if (!page)
        return;
    SetLine(*page, "name", "text_id", GetName());
    SetLine(*page, "tourists", "text", FigureOf(m_tourists, m_maxPeople));
    SetLine(*page, "cur_income", "text", FigureOf(GetIncome(), GetFullHouseIncome()));
    // The next level's line holds its label and coin beside the figure, so it shows and hides as one.
    cGameObject* line = page->FindChild("upg_line");
    if (!line)
        return;
    // The next level's line shows only while the hotel is below the research level reached for its
    // type.
    const bool below = GetUpgradeLevel() < cBuildingLibrary::GetInstance()->GetResearchLevel(GetName());
    line->SetVisible(below);
    if (below)
        SetLine(*line, "upg_income", "text", std::to_string(IncomeOf(GetUpgradeLevel() + 1, m_tourists)));
}
