#include "game/level/LevelSettingsReader.h"

#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlResource.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/level/cSettingsLevel.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace
{

struct EventRecord
{
    float time = 0.0f;
    float duration = 0.0f;
    std::string type;
    std::string target;
};

bool IsTrue(const cXmlNode& attribute)
{
    return attribute.value == "True";
}

std::string Text(const cXmlNode& element, std::string_view name)
{
    return cXmlNode::GetAttributeString(&element, name, "");
}

// Off-grid indices would write outside the grid's tables; the file format leaves them undefined.
bool IsOnGrid(const cSettingsLevel& level, int cell, const char* element)
{
    if (cell >= 0 && cell < level.GetCellCount())
        return true;
    LOG_WARNING("Level settings: a \"%s\" names the cell %d, off the grid of %d cells; it is ignored", element,
                cell, level.GetCellCount());
    return false;
}

void ReadSettings(const cXmlNode& element, cSettingsLevel& level)
{
    for (const cXmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next)
        level.SetLevelProperty(attribute->name, attribute->value);
}

void ReadAvailableTypes(const cXmlNode& element, cSettingsLevel& level)
{
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
        if (child->name == "building")
            level.OfferBuildingType(Text(*child, "name"));
}

void ApplyBuildingAttribute(const cXmlNode& attribute, cSettingsLevel& level)
{
    if (attribute.name == "player_own")
        level.SetPlacedBuildingOwned(IsTrue(attribute));
    else if (attribute.name == "cost")
    {
        level.SetPlacedBuildingProperty("min_cost", attribute.value);
        level.SetPlacedBuildingProperty("max_cost", attribute.value);
    }
    else if (attribute.name == "upgrade")
        level.SetPlacedBuildingProperty("upgrade", attribute.value);
}

void ReadBuildings(const cXmlNode& element, cSettingsLevel& level)
{
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
    {
        if (child->name != "building")
            continue;
        const int cell = cXmlNode::ValueToInt(child->FindAttribute("index"));
        if (!IsOnGrid(level, cell, "building") || !level.PlaceSettingsBuilding(cell, Text(*child, "type")))
            continue;
        for (const cXmlNode* attribute = child->firstAttribute; attribute; attribute = attribute->next)
            ApplyBuildingAttribute(*attribute, level);
    }
}

struct CellMarks
{
    bool available = true;
    bool water = false;
    bool road = false;
    bool work = false;
    std::string cellType;
};

CellMarks ReadCellMarks(const cXmlNode& cell, const cSettingsLevel& level)
{
    CellMarks marks;
    for (const cXmlNode* attribute = cell.firstAttribute; attribute; attribute = attribute->next)
    {
        const std::string& name = attribute->name;
        if (name == "index")
            continue;
        if (name == "unavailable")
            marks.available = !IsTrue(*attribute);
        else if (name == "water")
            marks.water = IsTrue(*attribute);
        else if (name == "road")
            marks.road = IsTrue(*attribute);
        else if (name == "work")
            marks.work = marks.work || IsTrue(*attribute);
        else if (IsTrue(*attribute) && level.IsCellType(name))
            marks.cellType = name;
    }
    return marks;
}

void ReadCell(const cXmlNode& element, cSettingsLevel& level)
{
    const int cell = cXmlNode::ValueToInt(element.FindAttribute("index"));
    if (cell < 0 || !IsOnGrid(level, cell, "cell"))
        return;
    const CellMarks marks = ReadCellMarks(element, level);
    level.SetCellAvailable(cell, marks.available);
    if (!marks.cellType.empty())
        level.SetCellType(cell, marks.cellType);
    level.SetCellWater(cell, marks.water);
    if (marks.road)
        level.PlaceRoad(cell);
    if (marks.work)
    {
        const int width = level.GetFieldWidth();
        const int left = cell % width;
        const int top = cell / width;
        level.AddWorkCell({left, top, left + 1, top + 1});
    }
}

void ReadCells(const cXmlNode& element, cSettingsLevel& level)
{
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
        if (child->name == "cell")
            ReadCell(*child, level);
}

void ReadEvents(const cXmlNode& element, std::vector<EventRecord>& records)
{
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
        records.push_back({cXmlNode::ValueToFloat(child->FindAttribute("time")),
                           cXmlNode::ValueToFloat(child->FindAttribute("duration")), Text(*child, "type"),
                           Text(*child, "target")});
}

// Events of one type at one exact time become one action: its targets are alternatives, tried in file order.
void CreateEvents(std::vector<EventRecord>& records, cSettingsLevel& level)
{
    // Stable at any count: equal times keep their file order.
    std::stable_sort(records.begin(), records.end(),
                     [](const EventRecord& a, const EventRecord& b) { return a.time < b.time; });
    std::vector<bool> merged(records.size(), false);
    for (size_t i = 0; i < records.size(); ++i)
    {
        if (merged[i])
            continue;
        const EventRecord& record = records[i];
        std::unique_ptr<cScenarioAction> action = CreateScenarioAction(record.type, "event", &level);
        if (!action)
        {
            LOG_INFO("Level settings: the event type \"%s\" at %g s is unknown; the event is dropped",
                     record.type.c_str(), double(record.time));
            continue;
        }
        action->m_time = record.time;
        action->m_offerDuration = record.duration;
        action->m_params.push_back(record.target);
        for (size_t j = i + 1; j < records.size() && records[j].time == record.time; ++j)
        {
            if (records[j].type != record.type)
                continue;
            merged[j] = true;
            action->m_params.push_back(records[j].target);
        }
        level.AddSettingsEvent(std::move(action));
    }
}

void ReadElements(const cXmlNode& root, cSettingsLevel& level)
{
    std::vector<EventRecord> records;
    for (const cXmlNode* element = root.firstChild; element; element = element->next)
    {
        if (element->name == "settings")
            ReadSettings(*element, level);
        else if (element->name == "available_building_types")
            ReadAvailableTypes(*element, level);
        else if (element->name == "buildings")
            ReadBuildings(*element, level);
        else if (element->name == "cells")
            ReadCells(*element, level);
        else if (element->name == "events")
            ReadEvents(*element, records);
    }
    CreateEvents(records, level);
}

} // namespace

void ReadLevelSettings(const cXmlNode* root, cSettingsLevel& level)
{
    level.ClearSettingsEvents();
    level.ClearOfferedTypes();
    if (root)
        ReadElements(*root, level);
    level.ShowResources();
    level.RefreshRoads();
}

void LoadLevelSettings(const std::string& resourceName, cSettingsLevel& level)
{
    cXmlResource* resource = FindXmlResource(resourceName);
    if (!resource)
        LOG_INFO("Level settings \"%s\" do not exist; the level keeps its cells and buildings",
                 resourceName.c_str());
    ReadLevelSettings(resource ? &resource->GetRoot() : nullptr, level);
    if (resource)
        ReleaseResource(resource);
}
