/*
 * Feeds arbitrary bytes, parsed as XML, to the building library and building config singletons.
 * Each input reads the same root as several config sections, then calls every lookup over the
 * names read, including levels and groups out of range. At the end all singletons are destroyed.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/xml/cXmlDocument.h"
#include "game/buildings/cBuildingConfig.h"
#include "game/buildings/cBuildingLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Building configuration from arbitrary XML: whatever parses is read as "building_config", as "upgrade_buttons" and
// as "spec_buildings", then every type is opened and every lookup asked. Nothing may crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    // Bytes that do not parse as XML are skipped.
    if (!document.ParseText(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    library->ReadConfig(document.root);
    // Read a second time over the state the first read left.
    library->ReadConfig(document.root);
    for (const auto& [name, type] : library->GetBuildingTypes())
    {
        library->OpenBuilding(name);
        // Looks up a name with "#1" appended to a type name.
        library->IsBuildingOpened(name + "#1");
        library->GetResearchLevel(name);
        library->GetCellTypeValue(type.GetAttribute("cell_type"));
        library->FindResearch(name);
    }
    cBuildingConfig* config = cBuildingConfig::GetInstance();
    std::vector<std::string> buttons;
    std::vector<std::string> specials;
    config->ReadUpgradeButtons(document.root, "upgrade_buttons.xml", buttons, specials);
    // Gets the button and special lists the previous call filled.
    config->ReadResearchMoneyTimes(document.root, "building_config.xml", buttons, specials);
    config->ReadSpecialBuildings(document.root);
    std::vector<std::string> names;
    config->GetAllButtons(names);
    for (const std::string& name : names)
    {
        // Levels -1 through 3, so -1 is always asked.
        for (int32_t level = -1; level <= 3; ++level)
            config->GetMoneyTime(name, level);
        config->GetSpecialValue(name);
    }
    // Groups -1 through GetGroupCount inclusive: one below the first and one past the last.
    for (int32_t group = -1; group <= static_cast<int32_t>(config->GetGroupCount()); ++group)
        config->GetGroupButtons(group, names);
    config->GetAvailableButtons(names, 3);
    // Destroys every singleton, so no state carries over to the next input.
    SingletoneBase::DestroyAll();
    return 0;
}
