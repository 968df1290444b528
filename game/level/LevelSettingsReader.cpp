#include "game/level/LevelSettingsReader.h"

#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlResource.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/ScenarioActionKinds.h"
#include "game/level/cScenarioAction.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/level/cSettingsLevel.h"
#include "game/progress/GameLimits.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace
{

// The level variables a settings file gives as numbers, with the range the level can serve for each. A value
// outside it (or NaN, or an infinity) is refused with a log line and the level keeps the value it had.
struct cIntSetting
{
    const char* name;
    cIntRange range;
};
struct cFloatSetting
{
    const char* name;
    cFloatRange range;
};
constexpr cIntSetting kIntSettings[] = {
    {"money", GameLimits::kMoney},          {"workers", GameLimits::kWorkers},
    {"materials", GameLimits::kMaterials},  {"max_people", GameLimits::kPeople},
    {"initial_people", GameLimits::kPeople},
};
constexpr cFloatSetting kFloatSettings[] = {
    {"gold_time", GameLimits::kSeconds},          {"silver_time", GameLimits::kSeconds},
    {"bronze_time", GameLimits::kSeconds},        {"drown_probability", GameLimits::kPercent},
    {"refill_check", GameLimits::kSeconds},       {"repair_check", GameLimits::kSeconds},
    {"drown_check", GameLimits::kSeconds},        {"random_event_check", GameLimits::kSeconds},
};
// A building's upgrade level, up to the top research level; its price is money.
constexpr cIntRange kUpgradeLevel{0, GameLimits::kTopResearchLevel};
constexpr const char* kKeepsItsValue = "the level keeps its value";


// The reader's walk: the file the numbers come from, for the log lines, and the level it fills.
struct cSettingsWalk
{
    const std::string& file;
    cSettingsLevel& level;
};

bool AcceptSetting(const std::string& file, const cXmlNode& attribute)
{
    const std::string field = FieldName("settings", attribute.name);
    const cNumberSource source{file, field};
    for (const cIntSetting& setting : kIntSettings)
        if (attribute.name == setting.name)
            return AcceptIntText(source, attribute.value, setting.range, kKeepsItsValue);
    for (const cFloatSetting& setting : kFloatSettings)
        if (attribute.name == setting.name)
            return AcceptFloatText(source, attribute.value, setting.range, kKeepsItsValue);
    return true;
}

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
// The cell an element's "index" names; nothing, logged, for a cell off the grid or a text that is no number. An
// element without an index names cell 0.
std::optional<int> CellIndex(const cXmlNode& element, const cSettingsWalk& walk)
{
    const cXmlNode* index = element.FindAttribute("index");
    const cIntRange grid{0, int64_t(walk.level.GetCellCount()) - 1};
    int32_t cell = 0;
    if (!AcceptIntText({walk.file, FieldName(element.name, "index")}, index ? index->value : "0", grid,
                       "the level keeps its grid as it is", cell))
        return std::nullopt;
    return cell;
}

void ReadSettings(const cXmlNode& element, const cSettingsWalk& walk)
{
    for (const cXmlNode* attribute = element.firstAttribute; attribute; attribute = attribute->next)
        if (AcceptSetting(walk.file, *attribute))
            walk.level.SetLevelProperty(attribute->name, attribute->value);
}

// A type the configuration lacks would show an empty page button or none; the rest of the list is still offered.
void ReadAvailableTypes(const cXmlNode& element, const cSettingsWalk& walk)
{
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
    {
        if (child->name != "building")
            continue;
        const std::string type = Text(*child, "name");
        if (type.empty() || !walk.level.OfferBuildingType(type))
            LOG_ERROR("%s: available_building_types/building name \"%s\" is no building type; it is not offered",
                      walk.file.c_str(), type.c_str());
    }
}

void ApplyBuildingAttribute(const cXmlNode& attribute, const cSettingsWalk& walk)
{
    cSettingsLevel& level = walk.level;
    const std::string field = FieldName("buildings/building", attribute.name);
    const cNumberSource source{walk.file, field};
    if (attribute.name == "player_own")
        level.SetPlacedBuildingOwned(IsTrue(attribute));
    else if (attribute.name == "cost")
    {
        if (!AcceptIntText(source, attribute.value, GameLimits::kMoney, "the building keeps its price"))
            return;
        level.SetPlacedBuildingProperty("min_cost", attribute.value);
        level.SetPlacedBuildingProperty("max_cost", attribute.value);
    }
    else if (attribute.name == "upgrade" &&
             AcceptIntText(source, attribute.value, kUpgradeLevel, "the building keeps its level"))
        level.SetPlacedBuildingProperty("upgrade", attribute.value);
}

void ReadBuildings(const cXmlNode& element, const cSettingsWalk& walk)
{
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
    {
        if (child->name != "building")
            continue;
        const std::optional<int> cell = CellIndex(*child, walk);
        if (!cell || !walk.level.PlaceSettingsBuilding(*cell, Text(*child, "type")))
            continue;
        for (const cXmlNode* attribute = child->firstAttribute; attribute; attribute = attribute->next)
            ApplyBuildingAttribute(*attribute, walk);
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

void ReadCell(const cXmlNode& element, const cSettingsWalk& walk)
{
    cSettingsLevel& level = walk.level;
    const std::optional<int> index = CellIndex(element, walk);
    if (!index)
        return;
    const int cell = *index;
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

void ReadCells(const cXmlNode& element, const cSettingsWalk& walk)
{
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
        if (child->name == "cell")
            ReadCell(*child, walk);
}

// An event's moment and offer time are seconds of the level's clock, 0 when the event gives none; an event whose
// text is no servable number is dropped.
bool AcceptEventSeconds(const std::string& file, const cXmlNode& event, const char* attribute, float& seconds)
{
    seconds = 0.0f;
    const cXmlNode* text = event.FindAttribute(attribute);
    const std::string field = FieldName("events/" + event.name, attribute);
    return !text || AcceptFloatText({file, field}, text->value, GameLimits::kSeconds, "the event is dropped", seconds);
}

void ReadEvents(const cXmlNode& element, const std::string& file, std::vector<EventRecord>& records)
{
    for (const cXmlNode* child = element.firstChild; child; child = child->next)
    {
        EventRecord record{0.0f, 0.0f, Text(*child, "type"), Text(*child, "target")};
        if (AcceptEventSeconds(file, *child, "time", record.time) &&
            AcceptEventSeconds(file, *child, "duration", record.duration))
            records.push_back(std::move(record));
    }
}

// Two events the file can hold could never happen, so the author is told: a building the player owns from the
// start is never offered for sale, and only a hotel runs out of stock.
std::string ImpossibleEventReason(const EventRecord& record, const cSettingsLevel& level)
{
    if (record.type == "run_out_of_stock" && record.target.rfind(cHotelBuilding::kPrefix, 0) != 0)
        return "only a hotel runs out of stock";
    if (record.type != "building_sale")
        return {};
    const std::optional<int32_t> cell = SaleTargetCell(record.target);
    if (!cell)
        return {};
    const std::optional<cScenarioBuilding> building = level.FindBuildingAt(*cell);
    return building && building->owned ? "the player owns the building on that cell" : std::string();
}

void DropImpossibleEvents(std::vector<EventRecord>& records, const cSettingsLevel& level, const std::string& file)
{
    std::erase_if(records, [&](const EventRecord& record) {
        const std::string reason = ImpossibleEventReason(record, level);
        if (!reason.empty())
            LOG_WARNING("Level settings \"%s\": the event \"%s\" on \"%s\" at %g s can never happen (%s); it is "
                        "dropped",
                        file.c_str(), record.type.c_str(), record.target.c_str(), double(record.time),
                        reason.c_str());
        return !reason.empty();
    });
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

void ReadElements(const cXmlNode& root, const cSettingsWalk& walk)
{
    std::vector<EventRecord> records;
    for (const cXmlNode* element = root.firstChild; element; element = element->next)
    {
        if (element->name == "settings")
            ReadSettings(*element, walk);
        else if (element->name == "available_building_types")
            ReadAvailableTypes(*element, walk);
        else if (element->name == "buildings")
            ReadBuildings(*element, walk);
        else if (element->name == "cells")
            ReadCells(*element, walk);
        else if (element->name == "events")
            ReadEvents(*element, walk.file, records);
    }
    // After the buildings: whether the player owns a sale's building is known only once it stands.
    DropImpossibleEvents(records, walk.level, walk.file);
    CreateEvents(records, walk.level);
}

} // namespace

void ReadLevelSettings(const cXmlNode* root, cSettingsLevel& level, const std::string& fileName)
{
    level.ClearSettingsEvents();
    level.ClearOfferedTypes();
    if (root)
        ReadElements(*root, {fileName, level});
    level.ShowResources();
    level.RefreshRoads();
}

void LoadLevelSettings(const std::string& resourceName, cSettingsLevel& level)
{
    cXmlResource* resource = FindXmlResource(resourceName);
    if (!resource)
        LOG_INFO("Level settings \"%s\" do not exist; the level keeps its cells and buildings",
                 resourceName.c_str());
    ReadLevelSettings(resource ? &resource->GetRoot() : nullptr, level,
                      resource ? XmlFileName(*resource) : resourceName);
    if (resource)
        ReleaseResource(resource);
}
