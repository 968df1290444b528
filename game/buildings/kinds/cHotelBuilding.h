#pragma once

#include "game/buildings/kinds/cUpgradableBuilding.h"
#include "game/progress/GameLimits.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class cHotelInfoWindow;

// The upgradable building that houses tourists ("hotel_button_0" to "hotel_button_4"). Its income per frame is
// the level's income per tourist ("income_0" to "income_3", default 1) times its tourists, with the cell bonus;
// "max_people" (default 1) places are offered to the tourist wait, which sends suitcase walkers here
// (ChangeTouristsOnTheWay) and inserts one tourist per arriving walker (InsertTourist). More tourists than places
// can be inserted. The sign "no_tourist" shows the free places of an owned working hotel; "parent/area" marks the
// hotel while a selected income building reaches it. Its hover window ("hotel_popup_1") shows its figures.
//
// The hotels of the level's field come in purchase order (the field grid numbers its buildings): the order they
// were placed in, but a hotel the player buys goes after every building placed or bought before.
class cHotelBuilding : public cUpgradableBuilding
{
public:
    static constexpr const char* kPrefix = "hotel_button_";
    static constexpr int32_t kKindBase = 10;
    // The field's query sorts the hotels by their purchase numbers (cFieldGrid::BuildingsOf).
    static constexpr bool kInPurchaseOrder = true;

    cHotelBuilding(const std::string& typeName, cGameObject* parent);

    void OnLoaded() override;
    void Update(float dt) override;
    // A sale or demolition sends the hotel's tourists out of the resort.
    void OnProcessComplete() override;
    void RefreshContextMenu() override;
    void Buy(cGameObject* = nullptr) override;
    int32_t GetKindIndex() const override;
    void SetOwned(bool owned) override;
    void HideUpgradeMarker() override;
    void OnSelected() override;
    // 0 while broken.
    int32_t GetIncome() const override;
    int32_t GetFullIncome() const override;
    bool CountsAsWorking() const override { return true; }

    // The boxes of the range object's children, shrunk by 2 units in x and y: the reach GetTouristsInArea tests,
    // taken once for all the hotels; none without a range. They replace what `reach` held: a caller that asks every
    // frame keeps its list, so the question allocates only when a range grows.
    static void ReachOf(const cGameObject* range, std::vector<cBoundingBox>& reach);
    // The hotel's tourists when the working hotel's box (shrunk alike) overlaps in x and y one of the reach boxes,
    // else 0; with showArea the area marker shows on a hit.
    int32_t GetTouristsInArea(std::span<const cBoundingBox> reach, bool showArea);
    void HideAreaMarker();

    // The tourist count; the free-place sign and the income sign follow.
    void SetTourists(int32_t count);
    // A walker has arrived: one walker fewer on the way, one tourist more, "OnInsertTourist" and its sound.
    void InsertTourist();
    // A walker sets off (+1) or is called back (-1); the count never goes below 0.
    void ChangeTouristsOnTheWay(int32_t delta);

    int32_t GetMaxPeople() const { return m_maxPeople; }
    int32_t GetTourists() const { return m_tourists; }
    int32_t GetTouristsOnTheWay() const { return m_touristsOnTheWay; }
    // Places neither taken nor promised to a walker on the way; negative when overfull.
    int32_t GetFreePlaces() const { return m_maxPeople - m_tourists - m_touristsOnTheWay; }
    // Income per tourist at the level (clamped to 0..3).
    int32_t GetLevelIncome(int32_t level) const;
    // The income of a full hotel at its level, with the cell bonus.
    int32_t GetFullHouseIncome() const;
    cHotelInfoWindow* GetInfoWindow() const { return m_infoWindow; }

private:
    // The income per tourist of the level times the people, with the cell bonus.
    int32_t IncomeOf(int32_t level, int32_t people) const;
    void ShowIncomeSign();
    void LeaveResort();

    cHotelInfoWindow* m_infoWindow = nullptr;
    cGameObject* m_noTouristSign = nullptr;
    cGameObject* m_areaMarker = nullptr;
    int32_t m_maxPeople = 1;
    int32_t m_tourists = 0;
    int32_t m_touristsOnTheWay = 0;
    int32_t m_levelIncome[GameLimits::kTopResearchLevel + 1] = {1, 1, 1, 1};
};
