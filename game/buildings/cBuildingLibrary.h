#pragma once

#include "engine/core/cSingleton.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cCreatorRegistry.h"
#include "game/buildings/cResearchInfo.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

class cBuilding;
class cGameObject;
class cResearchService;
class cXmlNode;

// A creator makes a new building of its class for a type name under a parent (the running level).
using cBuildingCreator = cBuilding* (*)(const std::string& typeName, cGameObject* parent);
using cBuildingCreatorRegistry = cCreatorRegistry<cBuildingCreator>;

// The game's registry of building types and the factory of buildings.
//
// What it holds: the creators by type name; the type records, cell-type values and researches read from the XML
// resource "building_config" (LoadConfig); which types the current level has opened and at which research level;
// the preloaded scene model of every known type (the model table) with the progress-bar models of the timed
// processes; and the hidden container "buildings" of model copies from which the placement cursor takes its
// ghosts.
//
// Ownership and life: a lazily created singleton that lives until program exit and dies before the scene manager
// (it holds scene handles, and the container's "on_delete" points back at it). Type records live in an ordered map
// and are replaced in place when the configuration is read again, so a building's pointer to its type stays valid
// for the library's life. The container belongs to the object that first asked for it; the library forgets it when
// it goes. Main thread only.
//
// Research unlocks come from the current game state through `cResearchService` (SetResearch installs another
// answer for tests).
class cBuildingLibrary : public cSingleton<cBuildingLibrary>
{
    friend class cSingleton<cBuildingLibrary>;

public:
    // --- configuration
    // Reads "building_config": clears the opened set, then stores the types, cell values and researches. A missing
    // resource or `building_config` element is logged and leaves the tables as they were. Researches on a cycle of
    // prerequisites are left out (ResearchTableChecks.h).
    void LoadConfig();
    // The same from an element that stands for the file's top element; the reading half of LoadConfig.
    void ReadConfig(const cXmlNode& top);

    const cBuildingType* FindBuildingType(const std::string& name) const;
    const std::map<std::string, cBuildingType>& GetBuildingTypes() const { return m_types; }
    // The configured value of the cell type divided by 100; nothing when the table lacks the name.
    std::optional<float> GetCellTypeValue(const std::string& cellType) const;
    // The research of that name, or null.
    const cResearchInfo* FindResearch(const std::string& name) const;
    const std::map<std::string, cResearchInfo>& GetResearches() const { return m_researches; }
    // Whether the configuration names the key as a research: one of the table, or one it left out.
    bool NamesResearch(const std::string& key) const { return m_researchKeys.count(key) != 0; }
    // The file the configuration was read from, for lines about what it holds.
    const std::string& GetConfigFile() const { return m_configFile; }

    // --- opened types and research levels
    // Opens the type for the current level: the text before the first "#" (the whole name without one) and the
    // full name are both opened, and the research level of the base becomes the highest of 3, 2, 1 whose research
    // "<base>#<level>" is unlocked, else 0.
    void OpenBuilding(const std::string& name);
    bool IsBuildingOpened(const std::string& name) const;
    // Offers no type until the next OpenBuilding (a level's settings replace the offered types).
    void CloseAllBuildings() { m_opened.clear(); }
    // 0 to 3; 0 for a type that was never opened.
    int32_t GetResearchLevel(const std::string& typeName) const;

    // --- models
    // Acquires the scene of that name into the model table (again for a known name) and adds its copy to the
    // container when the container exists and has none yet. A name no scene has changes nothing: false, and a log
    // line unless the caller reports it itself.
    bool PreloadModel(const std::string& name, bool logMissing = true);
    // The preloaded scene of that name, or null.
    cSceneTreeResource* FindModel(const std::string& name) const;
    // The container "buildings", created under the parent on the first call (placed out of view at
    // (-1000, -1000, 1000)) and filled with one hidden copy per preloaded model; later calls return it as it is.
    // Null, with a log line, when the first call gives no parent.
    cGameObject* GetBuildingsContainer(cGameObject* parent);
    // Null until GetBuildingsContainer made it, and again once its owner destroyed it.
    cGameObject* FindBuildingsContainer() const { return m_pContainer; }
    // Builds a hidden copy of the preloaded model into the container (nothing without a container or a model).
    void AddModelCopy(const std::string& name);

    // The progress-bar scenes of the timed processes and the road sign.
    cSceneTreeResource* GetBuildingBars() const { return m_buildingBars.Get(); }
    cSceneTreeResource* GetDemolishingBars() const { return m_demolishingBars.Get(); }
    cSceneTreeResource* GetUpgradingBars() const { return m_upgradingBars.Get(); }
    cSceneTreeResource* GetRepairingBars() const { return m_repairingBars.Get(); }
    cSceneTreeResource* GetSellBars() const { return m_sellBars.Get(); }
    cSceneTreeResource* GetNoRoad() const { return m_noRoad.Get(); }

    // --- the factory
    // A new building of the type under the parent, built from the model preloaded under `name`: a ground plot
    // (type "ground") for every name starting with "ground_", else the registered creator's building, else a plain
    // cBuilding; a creator the caller gives makes it instead, whatever the name. Null, with a log line, when no
    // model is preloaded under the name.
    cBuilding* CreateBuilding(const std::string& name, cGameObject* parent, cBuildingCreator creator = nullptr);

    static void RegisterCreator(cBuildingCreatorRegistry& registry, const std::string& name,
                                cBuildingCreator creator);
    // The building of the creator at the index; null for an index outside the registry.
    static cBuilding* CreateRegistered(const cBuildingCreatorRegistry& registry, cGameObject* parent,
                                       const std::string& name, int32_t index);
    cBuildingCreatorRegistry& GetCreators() { return m_creators; }

    // --- research answers; null installs the current game state's again
    void SetResearch(const cResearchService* research);

private:
    cBuildingLibrary();
    ~cBuildingLibrary() override;

    void ReadTypes(const cXmlNode& list);
    void ReadCellTypeValues(const cXmlNode& list);
    void ReadResearches(const cXmlNode& list);
    void BuildEffects(cGameObject& building);
    void OnContainerDeleted(uintptr_t object);

    cBuildingCreatorRegistry m_creators;
    std::map<std::string, cBuildingType> m_types;
    std::map<std::string, bool> m_opened;
    std::map<std::string, float> m_cellTypeValues;
    std::map<std::string, cResearchInfo> m_researches;
    std::set<std::string> m_researchKeys;
    // The configuration's file, for the log lines.
    std::string m_configFile = "building_config";
    std::map<std::string, int32_t> m_researchLevels;
    std::map<std::string, cSceneTreeHandle> m_models;
    cGameObject* m_pContainer = nullptr;
    cSceneTreeHandle m_buildingBars;
    cSceneTreeHandle m_demolishingBars;
    cSceneTreeHandle m_upgradingBars;
    cSceneTreeHandle m_repairingBars;
    cSceneTreeHandle m_sellBars;
    cSceneTreeHandle m_noRoad;
    const cResearchService* m_pResearch;
};
