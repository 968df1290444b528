/*
 * Builds buildings and keeps what they share. At construction it preloads the fixed models,
 * assigns the progress-bar resources, registers the kind creators and reads "building_config" into
 * types, cell type values and researches. Preloaded models are kept by name. Each one gets a
 * hidden copy under a container object that is made on the first request for it and forgotten when
 * it is deleted. CreateBuilding picks a creator, a ground plot, a registered kind or a plain
 * cBuilding. It then loads the model into the building and adds effects. Research levels come from
 * a research service that is queried when a building is opened.
 */
#include "game/buildings/cBuildingLibrary.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cGroundPlot.h"
#include "game/buildings/cTouristWait.h"
#include "game/buildings/cGameStateResearch.h"
#include "game/buildings/ResearchTableChecks.h"
#include "game/buildings/kinds/BuildingKinds.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ResearchKey.h"

#include <string>
#include <vector>

namespace {

// The default research service. SetResearch(nullptr) returns to it.
const cGameStateResearch g_gameStateResearch;

cBuilding* MakeTouristWait(const std::string& typeName, cGameObject* parent)
{
    return new cTouristWait(typeName, parent);
}

// The models every level may need before its settings name any type: the building buttons of the construction
// pages and the ground plots. The content need not have every level of every button: the missing ones make one
// line.
void PreloadFixedModels(cBuildingLibrary& library)
{
    struct sButtonLevels
    {
        const char* prefix;
        int last;
    };
    // Levels run from 0 to last inclusive, so hotel buttons give 5 names and each of the other two
    // gives 6. With the 6 ground plots, that makes 23 preloads.
    static constexpr sButtonLevels kButtons[] = {{"hotel_button_", 4}, {"income_button_", 5}, {"raiting_button_", 5}};
    std::vector<std::string> names;
    for (const sButtonLevels& button : kButtons)
        for (int i = 0; i <= button.last; ++i)
            names.push_back(button.prefix + std::to_string(i));
    for (const char* ground : {"ground_3_3", "ground_4_4", "ground_5_5", "ground_6_6", "ground_9_5", "ground_9_6"})
        names.emplace_back(ground);
    // PreloadModel is told not to log each miss; the missing names are joined with ", " into one
    // line instead.
    std::string missing;
    for (const std::string& name : names)
        if (!library.PreloadModel(name, false))
            missing += (missing.empty() ? "" : ", ") + name;
    if (!missing.empty())
        LOG_INFO("Building models not in the content, not preloaded: %s", missing.c_str());
}

// The parts of a model copy that only a placed building shows.
constexpr const char* kHiddenInCopies[] = {"lux",  "builds",  "parent",  "info",    "not_owned", "sales",
                                           "cost", "range_1", "range_2", "range_3", "light"};

bool StartsWith(const std::string& text, std::string_view prefix)
{
    // A text shorter than the prefix compares unequal, so it gives false.
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// Models preloaded here are stored without copies, because no container exists yet.
// GetBuildingsContainer adds their copies later.
cBuildingLibrary::cBuildingLibrary() : m_pResearch(&g_gameStateResearch)
{
    // The scene manager registers the scene kind, and must outlive the library: the library holds scene handles,
    // and the container it made hangs in the scene.
    SingletoneBase::DestroyBefore(GetSceneManager(), this);
    PreloadFixedModels(*this);
    m_buildingBars.Assign("building_bars");
    m_demolishingBars.Assign("demolishing_bars");
    m_upgradingBars.Assign("upgrading_bars");
    m_repairingBars.Assign("repairing_bars");
    m_sellBars.Assign("sell_bars");
    m_noRoad.Assign("no_road");
    RegisterBuildingKinds(m_creators);
    RegisterCreator(m_creators, cTouristWait::kKindName, &MakeTouristWait);
    LoadConfig();
}

cBuildingLibrary::~cBuildingLibrary()
{
    // Clears the handler so a later deletion of the container does not call OnContainerDeleted on
    // a destroyed library.
    if (m_pContainer)
        m_pContainer->SetEventHandler("on_delete", cFunctorRef());
}

// --- configuration

void cBuildingLibrary::LoadConfig()
{
    // Opened marks are cleared on every load, so nothing counts as opened until OpenBuilding is
    // called again.
    m_opened.clear();
    cXmlResource* resource = FindXmlResource("building_config");
    if (!resource)
    {
        LOG_ERROR("The building configuration \"building_config\" is missing; no building types are known");
        return;
    }
    // Kept for the logs of every reader below.
    m_configFile = XmlFileName(*resource);
    ReadConfig(resource->GetRoot());
    ReleaseResource(resource);
}

void cBuildingLibrary::ReadConfig(const cXmlNode& top)
{
    // The types sit in a child also named "building_config" under the resource's top element.
    // Without it, none of the sections below is read.
    const cXmlNode* types = top.FindChild("building_config");
    if (!types)
    {
        LOG_ERROR("\"building_config\" has no element building_config; no building types are read");
        return;
    }
    ReadTypes(*types);
    if (const cXmlNode* values = top.FindChild("cell_type_values"))
        ReadCellTypeValues(*values);
    if (const cXmlNode* researches = top.FindChild("researches"))
        ReadResearches(*researches);
    // Runs even when there is no researches section, over whatever m_researches already holds.
    RefuseCyclicResearches(m_researches, m_configFile);
}

void cBuildingLibrary::ReadTypes(const cXmlNode& list)
{
    // One record walks the whole list: the fields without a default carry over from element to element.
    cBuildingType record;
    for (const cXmlNode* element = list.firstChild; element; element = element->next)
    {
        if (element->name != "building")
            continue;
        cBuildingType::Read(*element, m_configFile, record);
        // A repeated name replaces the earlier type with the record as it stands at that point.
        m_types[record.m_name] = record;
    }
}

void cBuildingLibrary::ReadCellTypeValues(const cXmlNode& list)
{
    for (const cXmlNode* element = list.firstChild; element; element = element->next)
    {
        if (element->name != "cell_type_value")
            continue;
        const std::string cellType = cXmlNode::GetAttributeString(element, "cell_type", std::string());
        const std::string field = "cell_type_values/cell_type_value[" + cellType + "]/value";
        float value = 0.0f;
        // Stored divided by 100, so a value of 25 becomes 0.25. A refused value stores nothing,
        // and GetCellTypeValue then answers nullopt.
        if (AcceptFloatText({m_configFile, field}, cXmlNode::GetAttributeString(element, "value", "0"),
                            GameLimits::kCellTypeValue, "the cell type is left out", value))
            m_cellTypeValues[cellType] = value / 100.0f;
    }
}

void cBuildingLibrary::ReadResearches(const cXmlNode& list)
{
    for (const cXmlNode* element = list.firstChild; element; element = element->next)
    {
        if (element->name != "research")
            continue;
        const std::string building = cXmlNode::GetAttributeString(element, "building", std::string());
        // Every named research goes into the keys before its numbers are checked. The keys, not
        // the accepted researches, are what RefuseUnknownPrerequisites is handed.
        m_researchKeys.insert(building);
        if (!AcceptResearchNumbers(*element, m_configFile, "the research is left out"))
            continue;
        cResearchInfo& research = m_researches[building];
        research.time = TextToFloat(cXmlNode::GetAttributeString(element, "time", "0"));
        research.money_time = TextToInt(cXmlNode::GetAttributeString(element, "money_time", "0"));
        research.money_fast = TextToInt(cXmlNode::GetAttributeString(element, "money_fast", "0"));
        // Appended, not replaced: reading the file again repeats names, which leaves the unlock test as it was.
        for (char digit = '0'; digit <= '9'; ++digit)
        {
            // Only building_0 to building_9 are read, in digit order; a missing one does not stop
            // the later ones.
            const std::string name = cXmlNode::GetAttributeString(element, std::string("building_") + digit, "");
            if (!name.empty())
                research.prerequisites.push_back(name);
        }
    }
    RefuseUnknownPrerequisites(m_researches, m_researchKeys, m_configFile);
}

const cBuildingType* cBuildingLibrary::FindBuildingType(const std::string& name) const
{
    const auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}

std::optional<float> cBuildingLibrary::GetCellTypeValue(const std::string& cellType) const
{
    const auto it = m_cellTypeValues.find(cellType);
    if (it == m_cellTypeValues.end())
        return std::nullopt;
    return it->second;
}

const cResearchInfo* cBuildingLibrary::FindResearch(const std::string& name) const
{
    const auto it = m_researches.find(name);
    return it == m_researches.end() ? nullptr : &it->second;
}

// --- opened types and research levels

void cBuildingLibrary::OpenBuilding(const std::string& name)
{
    // The line's levels are tried from the top down and the first unlocked one wins. If the top
    // were 5 and only "#4" were unlocked, the level would be 4; with none unlocked it is 0. Both
    // the base line and the full name are marked opened.
    const std::string base = ResearchLineOf(name);
    int32_t level = 0;
    for (int32_t candidate = GameLimits::kTopResearchLevel; candidate >= 1 && level == 0; --candidate)
    {
        if (m_pResearch->IsBuildingUnlocked(base + "#" + std::to_string(candidate)))
            level = candidate;
    }
    m_researchLevels[base] = level;
    m_opened[base] = true;
    m_opened[name] = true;
}

bool cBuildingLibrary::IsBuildingOpened(const std::string& name) const
{
    const auto it = m_opened.find(name);
    return it != m_opened.end() && it->second;
}

int32_t cBuildingLibrary::GetResearchLevel(const std::string& typeName) const
{
    const auto it = m_researchLevels.find(typeName);
    // Keyed by the base line name that OpenBuilding stores; any other name gives 0.
    return it == m_researchLevels.end() ? 0 : it->second;
}

// --- models

bool cBuildingLibrary::PreloadModel(const std::string& name, bool logMissing)
{
    cSceneTreeHandle model(name);
    // A model without a scene counts as missing and is not stored.
    if (!model || !model->GetScene())
    {
        if (logMissing)
            LOG_INFO("Building model \"%s\" is not in the content; it is not preloaded", name.c_str());
        return false;
    }
    m_models[name] = model;
    // The FindChild test keeps a repeated preload from making a second copy of the same model.
    if (m_pContainer && !m_pContainer->FindChild(name))
        AddModelCopy(name);
    return true;
}

cSceneTreeResource* cBuildingLibrary::FindModel(const std::string& name) const
{
    const auto it = m_models.find(name);
    return it == m_models.end() ? nullptr : it->second.Get();
}

cGameObject* cBuildingLibrary::GetBuildingsContainer(cGameObject* parent)
{
    // Made once and reused; after the container is deleted, OnContainerDeleted resets the pointer
    // so the next call makes a new one under the given parent.
    if (m_pContainer)
        return m_pContainer;
    // The container belongs to its parent; one made without a parent would belong to no one.
    if (!parent)
    {
        LOG_ERROR("The buildings container needs a parent; none is made");
        return nullptr;
    }
    m_pContainer = new cGameObject("buildings", parent);
    m_pContainer->GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3{-1000.0f, -1000.0f, 1000.0f}));
    m_pContainer->SetEventHandler("on_delete", MakeFunctor(this, &cBuildingLibrary::OnContainerDeleted));
    // Makes the copies for every model preloaded before the container existed.
    for (const auto& [name, model] : m_models)
        AddModelCopy(name);
    return m_pContainer;
}

void cBuildingLibrary::OnContainerDeleted(uintptr_t)
{
    m_pContainer = nullptr;
}

void cBuildingLibrary::AddModelCopy(const std::string& name)
{
    const cSceneTreeResource* model = FindModel(name);
    if (!m_pContainer || !model || !model->GetScene())
        return;
    cGameObject* copy = GetSceneManager()->CreateNamedObjectFromNode(&model->GetScene()->GetRoot(), name, m_pContainer);
    if (!copy)
        return;
    // The copy and each listed part are hidden separately; a part the model lacks is skipped.
    copy->SetVisible(false);
    for (const char* part : kHiddenInCopies)
    {
        if (cGameObject* child = copy->FindChild(part))
            child->SetVisible(false);
    }
}

// --- the factory

void cBuildingLibrary::RegisterCreator(cBuildingCreatorRegistry& registry, const std::string& name,
                                       cBuildingCreator creator)
{
    registry.Register(name, creator);
}

cBuilding* cBuildingLibrary::CreateRegistered(const cBuildingCreatorRegistry& registry, cGameObject* parent,
                                              const std::string& name, int32_t index)
{
    const cBuildingCreator creator = registry.Get(index);
    // A null creator gives null, which CreateBuilding replaces with a plain cBuilding.
    return creator ? creator(name, parent) : nullptr;
}

cBuilding* cBuildingLibrary::CreateBuilding(const std::string& name, cGameObject* parent, cBuildingCreator creator)
{
    // Checked before anything is constructed: a creator may register its building in lists of live buildings.
    const cSceneTreeResource* model = FindModel(name);
    if (!model || !model->GetScene())
    {
        LOG_ERROR("Building \"%s\" has no preloaded model; no building is created", name.c_str());
        return nullptr;
    }
    cBuilding* building = nullptr;
    // Order of choice: the caller's creator, then a ground plot for any "ground_" name, then the
    // creator registered for the name.
    if (creator)
        building = creator(name, parent);
    else if (StartsWith(name, "ground_"))
        building = new cGroundPlot(parent, name);
    else
        building = CreateRegistered(m_creators, parent, name, m_creators.Find(name));
    // Also covers a creator that returned null.
    if (!building)
        building = new cBuilding(name, parent);
    // The model is loaded only after construction. The effects are added next, and both the
    // "working" animation and the "working" motion start at once.
    building->LoadFromNode(model->GetScene()->GetRoot());
    BuildEffects(*building);
    building->PlayAnimation("working");
    building->PlayMotion("working");
    return building;
}

// The sale and purchase effects live under the progress-bar anchor "pb", in one object "sfx".
void cBuildingLibrary::BuildEffects(cGameObject& building)
{
    cGameObject* anchor = building.FindChild("pb");
    // A model without the "pb" anchor gets no effects.
    if (!anchor)
        return;
    cGameObject* effects = new cGameObject("sfx", anchor);
    for (const char* effect : {"sale_sfx", "buy_house_sfx"})
    {
        const cSceneTreeHandle scene(effect);
        // Both effects load into the same "sfx" object; a missing one is logged and the other
        // still loads.
        if (scene && scene->GetScene())
            effects->LoadFromNode(scene->GetScene()->GetRoot());
        else
            LOG_INFO("Building effect \"%s\" is not in the content", effect);
    }
}

void cBuildingLibrary::SetResearch(const cResearchService* research)
{
    // Null restores the default research service.
    m_pResearch = research ? research : &g_gameStateResearch;
}
