#pragma once

#include "engine/core/cSingleton.h"
#include "game/progress/GameLimits.h"
#include "game/progress/cResearchButtons.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class cXmlNode;

// One button of the research screens, or one special building.
struct cUpgradeButtonInfo
{
    // Offered once this location number has been passed; 0 for special buildings.
    int32_t opens_after = 0;
    // The research base name.
    std::string name;
    // The research price of each level from 1 to the top research level; 0 until "building_config" gives one.
    int32_t money_time[GameLimits::kTopResearchLevel] = {};
};

// What the research screens offer and when: the upgrade buttons in groups, each opening after a location, the
// special buildings, the research price of every level of each, and a text value per special building. Read once,
// at construction, from "upgrade_buttons", the `researches` of "building_config" and "spec_buildings"; unchanged
// afterwards. A lazily created singleton; main thread only.
class cBuildingConfig : public cSingleton<cBuildingConfig>, public cResearchButtons
{
    friend class cSingleton<cBuildingConfig>;

public:
    // The reading halves of the constructor, over elements that stand for the files' top elements.
    // An "opens_after" that is no number or is negative reads as a missing one (0), logged with `file`.
    void ReadUpgradeButtons(const cXmlNode& top, std::string_view file, std::vector<std::string>& buttonNames,
                            std::vector<std::string>& specialNames);
    // A research's price (a number from 0 to a billion) and level (1 to the top research level: the number after
    // "#" or a special building's "_") are checked, logged with the file (`file`) and the research: a level outside
    // its range stores no price; a refused price leaves the button (or special building) out altogether, since a
    // level without a price would cost nothing.
    void ReadResearchMoneyTimes(const cXmlNode& top, std::string_view file,
                                const std::vector<std::string>& buttonNames,
                                const std::vector<std::string>& specialNames);
    void ReadSpecialBuildings(const cXmlNode& top);

    // Stores the price of level (1 to the top research level) in every button of the name in every group; other
    // levels are skipped.
    void SetGroupMoneyTime(const std::string& name, int32_t level, int32_t moneyTime);
    // The same for every special building of the name.
    void SetSpecialMoneyTime(const std::string& name, int32_t level, int32_t moneyTime);
    // Takes every button and special building of the name out, and keeps the name as left out for damage.
    void LeaveOut(const std::string& name);
    bool IsLeftOut(const std::string& name) const override { return m_leftOut.count(name) != 0; }

    // Each lookup empties its output first. A group index outside the groups gives an empty list.
    void GetGroupButtons(int32_t group, std::vector<std::string>& names) const;
    // Whether the group exists and one of its buttons is offered once that location number has been passed.
    bool IsGroupOpen(int32_t group, int32_t location) const;
    // Every group's names in group order, then the special buildings.
    void GetAllButtons(std::vector<std::string>& names) const override;
    void GetSpecialBuildings(std::vector<std::string>& names) const override;
    bool IsSpecialBuilding(const std::string& name) const override;
    // The special buildings, then every group button whose opens_after is at most the location number.
    void GetAvailableButtons(std::vector<std::string>& names, int32_t location) const override;
    // The price of the level index (0 to one below the top research level) of the first group button of the name,
    // else of the first special building of the name; 0 for an unknown name or an index outside those.
    int32_t GetMoneyTime(const std::string& name, int32_t levelIndex) const;
    // The special value of the name; an unknown name gets an empty value, which is kept.
    const std::string& GetSpecialValue(const std::string& name);

    size_t GetGroupCount() const { return m_groups.size(); }

private:
    cBuildingConfig();

    std::vector<std::vector<cUpgradeButtonInfo>> m_groups;
    std::vector<cUpgradeButtonInfo> m_specialBuildings;
    std::map<std::string, std::string> m_specialValues;
    std::set<std::string> m_leftOut;
};
