/*
 * Reads the research screens' content once, at construction, from three XML resources in a fixed
 * order. The "upgrade_buttons" reading builds the button groups and special buildings and gathers
 * their names. Those names let the "building_config" reading price only known buttons and special
 * buildings; any base whose research numbers are refused is removed after the whole list is read.
 * "spec_buildings" fills a separate name-to-text map. The queries then walk the groups in order,
 * then the special buildings, and never change the data except that GetSpecialValue can add a key.
 */
#include "game/buildings/cBuildingConfig.h"

#include "engine/core/cLogger.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/xml/cXmlResource.h"
#include "game/buildings/ResearchTableChecks.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ResearchKey.h"

#include <algorithm>
#include <functional>

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Runs the reader over the resource's top element with the resource's file name; a missing resource is logged and
// read as empty.
void ReadResource(const char* name, const std::function<void(const cXmlNode&, const std::string&)>& read)
{
    cXmlResource* resource = FindXmlResource(name);
    if (!resource)
    {
        LOG_ERROR("The research configuration \"%s\" is missing; it is read as empty", name);
        return;
    }
    read(resource->GetRoot(), XmlFileName(*resource));
    // Released only after the reader has walked the root it was handed, so the reader must not
    // keep pointers into it.
    ReleaseResource(resource);
}

// Stores a price of a level the research is bought at into every entry of the name; another level names no price.
void SetMoneyTime(std::vector<cUpgradeButtonInfo>& entries, const std::string& name, int32_t level,
                  int32_t moneyTime)
{
    if (!GameLimits::kResearchPriceLevel.Contains(level))
    {
        LOG_WARNING("Research \"%s\" names level %d, outside 1 to %d; its price is skipped", name.c_str(), level,
                    GameLimits::kTopResearchLevel);
        return;
    }
    for (cUpgradeButtonInfo& entry : entries)
    {
        // The level is 1-based and the array 0-based: level 3 writes money_time[2]. Every entry of
        // the name gets the price, not just the first.
        if (entry.name == name)
            entry.money_time[level - 1] = moneyTime;
    }
}

const cUpgradeButtonInfo* FindEntry(const std::vector<cUpgradeButtonInfo>& entries, const std::string& name)
{
    // Only the first entry of a name is found; later duplicates are never returned.
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&name](const cUpgradeButtonInfo& entry) { return entry.name == name; });
    return it == entries.end() ? nullptr : &*it;
}

// Appends without clearing; each public getter clears the output itself before calling this.
void AppendNames(const std::vector<cUpgradeButtonInfo>& entries, std::vector<std::string>& names)
{
    for (const cUpgradeButtonInfo& entry : entries)
        names.push_back(entry.name);
}

} // namespace

// The button names must exist before the prices are read, so "upgrade_buttons" goes first. If it
// is missing, both name lists stay empty and every research line is skipped without a price.
cBuildingConfig::cBuildingConfig()
{
    std::vector<std::string> buttonNames;
    std::vector<std::string> specialNames;
    ReadResource("upgrade_buttons",
                 [&](const cXmlNode& top, const std::string& file) { ReadUpgradeButtons(top, file, buttonNames, specialNames); });
    ReadResource("building_config", [&](const cXmlNode& top, const std::string& file) {
        ReadResearchMoneyTimes(top, file, buttonNames, specialNames);
    });
    ReadResource("spec_buildings", [&](const cXmlNode& top, const std::string&) { ReadSpecialBuildings(top); });
}

// Any top child not named "group" becomes a special building, which keeps opens_after 0. Every
// child of a group becomes a button, whatever its element name. Names are pushed in file order,
// duplicates included.
void cBuildingConfig::ReadUpgradeButtons(const cXmlNode& top, std::string_view file, std::vector<std::string>& buttonNames,
                                         std::vector<std::string>& specialNames)
{
    for (const cXmlNode* child = top.firstChild; child; child = child->next)
    {
        if (child->name != "group")
        {
            cUpgradeButtonInfo& special = m_specialBuildings.emplace_back();
            special.name = cXmlNode::GetAttributeString(child, "name", std::string());
            specialNames.push_back(special.name);
            continue;
        }
        std::vector<cUpgradeButtonInfo>& group = m_groups.emplace_back();
        for (const cXmlNode* element = child->firstChild; element; element = element->next)
        {
            cUpgradeButtonInfo& button = group.emplace_back();
            button.name = cXmlNode::GetAttributeString(element, "name", std::string());
            // The field path names the button in the log. A missing attribute reads as "0" and
            // passes the check.
            button.opens_after = CheckedIntText({file, "group/" + button.name + "/opens_after"},
                                                cXmlNode::GetAttributeString(element, "opens_after", "0"),
                                                GameLimits::kRequirement, 0);
            buttonNames.push_back(button.name);
        }
    }
}

void cBuildingConfig::ReadResearchMoneyTimes(const cXmlNode& top, std::string_view file,
                                             const std::vector<std::string>& buttonNames,
                                             const std::vector<std::string>& specialNames)
{
    constexpr const char* kNoPrice = "no price of that level is stored";
    constexpr const char* kLeftOut = "the research screens leave the button out";
    // Removal waits until every line is read. A base refused on any one line loses all its
    // entries, even levels priced by other lines. A base refused twice is simply left out twice,
    // which changes nothing more.
    std::vector<std::string> refused;
    const cXmlNode* researches = top.FindChild("researches");
    for (const cXmlNode* element = researches ? researches->firstChild : nullptr; element; element = element->next)
    {
        const std::string name = cXmlNode::GetAttributeString(element, "building", std::string());
        const std::string field = "researches/research[" + name + "]/";
        // Read as the game reads the key when it asks for the level: a line's own "_" stays in its name.
        const std::optional<cResearchKey> key = ParseResearchKey(name, specialNames);
        if (!key)
        {
            // A name that does not parse is logged only when it is itself a known button or
            // special building; other names are skipped silently.
            if (Contains(specialNames, name) || Contains(buttonNames, name))
                LOG_WARNING("%.*s: %sbuilding is \"%s\", which names no research level; %s", int(file.size()),
                            file.data(), field.c_str(), name.c_str(), kNoPrice);
            continue;
        }
        const std::string& base = key->name;
        // A name in both lists is treated as a special building.
        const bool special = Contains(specialNames, base);
        if (!special && !Contains(buttonNames, base))
            continue;
        // A level without a price is free, so a number the content cannot give (no number, or one the research
        // points cannot pay) takes the whole button out rather than giving that level away; the same damage the
        // building library takes out of the lab, so the lab and the research screens agree on the line.
        if (!AcceptResearchNumbers(*element, file, kLeftOut))
        {
            refused.push_back(base);
            continue;
        }
        // Read only after AcceptResearchNumbers has passed the element; a missing attribute gives
        // 0.
        const int32_t moneyTime = TextToInt(cXmlNode::GetAttributeString(element, "money_time", "0"));
        // An out-of-range level logs and skips just this line; unlike a refused number, it keeps
        // the button.
        if (!AcceptInt({file, field + "building"}, key->level, GameLimits::kResearchPriceLevel, kNoPrice))
            continue;
        if (special)
            SetSpecialMoneyTime(base, key->level, moneyTime);
        else
            SetGroupMoneyTime(base, key->level, moneyTime);
    }
    for (const std::string& base : refused)
        LeaveOut(base);
}

void cBuildingConfig::LeaveOut(const std::string& name)
{
    // The name stays in m_leftOut after its entries are erased, so IsLeftOut keeps answering true
    // for it.
    m_leftOut.insert(name);
    const auto named = [&name](const cUpgradeButtonInfo& entry) { return entry.name == name; };
    for (std::vector<cUpgradeButtonInfo>& group : m_groups)
        std::erase_if(group, named);
    std::erase_if(m_specialBuildings, named);
}

void cBuildingConfig::ReadSpecialBuildings(const cXmlNode& top)
{
    for (const cXmlNode* child = top.firstChild; child; child = child->next)
    {
        // A repeated name overwrites the earlier value; an element without a name is stored under
        // the empty key.
        m_specialValues[cXmlNode::GetAttributeString(child, "name", std::string())] =
            cXmlNode::GetAttributeString(child, "value", std::string());
    }
}

void cBuildingConfig::SetGroupMoneyTime(const std::string& name, int32_t level, int32_t moneyTime)
{
    for (std::vector<cUpgradeButtonInfo>& group : m_groups)
        SetMoneyTime(group, name, level, moneyTime);
}

void cBuildingConfig::SetSpecialMoneyTime(const std::string& name, int32_t level, int32_t moneyTime)
{
    SetMoneyTime(m_specialBuildings, name, level, moneyTime);
}

void cBuildingConfig::GetGroupButtons(int32_t group, std::vector<std::string>& names) const
{
    names.clear();
    // The sign is checked before the cast, so -1 cannot wrap into a huge index.
    if (group < 0 || static_cast<size_t>(group) >= m_groups.size())
        return;
    AppendNames(m_groups[static_cast<size_t>(group)], names);
}

bool cBuildingConfig::IsGroupOpen(int32_t group, int32_t location) const
{
    if (group < 0 || static_cast<size_t>(group) >= m_groups.size())
        return false;
    const std::vector<cUpgradeButtonInfo>& buttons = m_groups[static_cast<size_t>(group)];
    // An empty group is never open. With opens_after values 0 and 5, location 3 opens the group
    // through the first button.
    return std::any_of(buttons.begin(), buttons.end(),
                       [location](const cUpgradeButtonInfo& button) { return button.opens_after <= location; });
}

void cBuildingConfig::GetAllButtons(std::vector<std::string>& names) const
{
    names.clear();
    for (const std::vector<cUpgradeButtonInfo>& group : m_groups)
        AppendNames(group, names);
    AppendNames(m_specialBuildings, names);
}

void cBuildingConfig::GetSpecialBuildings(std::vector<std::string>& names) const
{
    names.clear();
    AppendNames(m_specialBuildings, names);
}

bool cBuildingConfig::IsSpecialBuilding(const std::string& name) const
{
    return FindEntry(m_specialBuildings, name) != nullptr;
}

void cBuildingConfig::GetAvailableButtons(std::vector<std::string>& names, int32_t location) const
{
    // GetSpecialBuildings clears the list first, so special buildings always lead regardless of
    // location.
    GetSpecialBuildings(names);
    for (const std::vector<cUpgradeButtonInfo>& group : m_groups)
    {
        for (const cUpgradeButtonInfo& button : group)
        {
            // The comparison is inclusive: a button with opens_after 5 is offered at location 5.
            if (button.opens_after <= location)
                names.push_back(button.name);
        }
    }
}

int32_t cBuildingConfig::GetMoneyTime(const std::string& name, int32_t levelIndex) const
{
    // Takes a 0-based index, while SetMoneyTime takes a 1-based level: the price of level 2 is
    // read at index 1.
    if (levelIndex < 0 || levelIndex >= GameLimits::kTopResearchLevel)
        return 0;
    for (const std::vector<cUpgradeButtonInfo>& group : m_groups)
    {
        // The first group holding the name wins, and group buttons are searched before special
        // buildings.
        if (const cUpgradeButtonInfo* button = FindEntry(group, name))
            return button->money_time[levelIndex];
    }
    const cUpgradeButtonInfo* special = FindEntry(m_specialBuildings, name);
    return special ? special->money_time[levelIndex] : 0;
}

const std::string& cBuildingConfig::GetSpecialValue(const std::string& name)
{
    // operator[] inserts an empty value for an unknown name, so this cannot be const. The returned
    // reference stays valid because std::map never moves its elements.
    return m_specialValues[name];
}
