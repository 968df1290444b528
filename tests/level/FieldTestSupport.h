#pragma once

#include "engine/scene/cSceneManager.h"
#include "engine/scene/drawables/cGameGeometry.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/cSilentBuildingHost.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cRoadPiece.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tools/model_writer/GSceneWriter.h"
#include "tools/texturetool/TextureTool.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A small field for the grid's tests: cells of 40 by 40 units on a field model whose box spans
// (0, 0) .. (40 * width, 40 * height), the level object under the scene root, and building types of every pad
// type ("hut" land 2 x 1, "dock" water 1 x 1, "pier" shore 1 x 2, "shed" land 1 x 1, "hq" land 1 x 1).
namespace field_test {

constexpr float kCell = 40.0f;

constexpr const char* kConfig = R"(<config><building_config>
    <building name="hut" pad_type="land" size="2, 1" income="0" materials="3" worker="0" periodicity_buy_time="0"/>
    <building name="dock" pad_type="water" size="1, 1" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
    <building name="pier" pad_type="shore" size="1, 2" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
    <building name="shed" pad_type="land" size="1, 1" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
    <building name="hq" pad_type="land" size="1, 1" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
    <building name="rock" size="1, 1" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
</building_config><cell_type_values><cell_type_value cell_type="slope" value="25"/></cell_type_values></config>)";

// The field model: one quad with the overlay atlas over the whole field, position and one texture set.
inline std::string FieldModel(int width, int height)
{
    const float w = kCell * float(width);
    const float h = kCell * float(height);
    ModelMesh mesh;
    mesh.name = "dummy";
    mesh.fvf = D3DFVF_XYZ | D3DFVF_TEX1;
    for (float f : {0.f, 0.f, 0.f, 0.f, 1.f, 0.f, h, 0.f, 0.f, 0.f, w, h, 0.f, 1.f, 0.f, w, 0.f, 0.f, 1.f, 1.f})
    {
        uint8_t bytes[4];
        std::memcpy(bytes, &f, 4);
        mesh.vertices.insert(mesh.vertices.end(), bytes, bytes + 4);
    }
    mesh.indices = {0, 1, 2, 2, 3, 0};
    mesh.materials.push_back(ModelMaterial{0, 2, {{"field_overlay", {}}}});
    ModelDescription description;
    description.meshes.push_back(mesh);
    return WriteGScene(BuildGSceneModel(description));
}

// Records the panel's answers the grid and the buildings ask for.
class cFakePanel : public cSilentGamePanel
{
public:
    bool IsBlocking() const override { return blocking; }
    const cBuildingType* GetSelectedBuildingType() const override { return selected; }

    bool blocking = false;
    const cBuildingType* selected = nullptr;
};

// A building that records the demolition question instead of asking the player, and whether its range shows.
class cAskRecordingBuilding : public cBuilding
{
public:
    using cBuilding::cBuilding;
    bool AskDemolish() override
    {
        ++asked;
        return true;
    }
    void ShowRangeMarker() override { rangeShown = true; }
    void HideRangeMarker() override { rangeShown = false; }
    int asked = 0;
    bool rangeShown = false;
};

inline cBuilding* MakeAskRecordingBuilding(const std::string& type, cGameObject* parent)
{
    return new cAskRecordingBuilding(type, parent);
}

// The level as the field's buildings see it: silent, but it measures their footprints with the grid's cells and
// answers for the grid's buildings as the level does.
class cFieldHost : public cSilentBuildingHost
{
public:
    cBoundingBox GetFieldCellBox() const override { return grid ? grid->GetCellBox() : cBoundingBox(); }
    const std::vector<cHotelBuilding*>& GetHotels() const override
    {
        return grid ? grid->BuildingsOf<cHotelBuilding>() : cSilentBuildingHost::GetHotels();
    }
    bool IsOnField(const cBuilding* building) const override { return grid && grid->Holds(building); }

    const cFieldGrid* grid = nullptr;
};

class cFieldFixture
{
public:
    // `content` writes further content (or replaces the fixture's) before the kit starts.
    cFieldFixture(int width, int height, const std::function<void(cGameLogicKit&)>& content = {})
    {
        kit.WriteData("building_config.xml", kConfig);
        for (const char* name : {"hut", "dock", "pier", "shed", "hq", "rock"})
            kit.WriteScene(name, '<' + std::string(name) + "><object name=\"parent\"/><object name=\"pb\"/></" +
                                     name + ">");
        kit.WriteData("models/field.gscene", FieldModel(width, height));
        std::vector<uint8_t> overlay;
        EncodePng(MakeFieldOverlay(), overlay);
        kit.WriteData("textures/field_overlay.png", std::string(overlay.begin(), overlay.end()));
        kit.WriteScene("building_bars", "<building_bars><object name=\"bar\"/></building_bars>");
        if (content)
            content(kit);
        kit.Start();
        installedPanel.emplace(GamePanelSlot(), &panel);
        cBuildingLibrary* library = cBuildingLibrary::GetInstance();
        for (const char* name : {"hut", "dock", "pier", "shed", "hq", "rock"})
            library->PreloadModel(name);
        library->RegisterCreator(library->GetCreators(), "shed", &MakeAskRecordingBuilding);
        library->RegisterCreator(library->GetCreators(), "hq", &MakeAskRecordingBuilding);
        level = new cGameObject("level", &GetSceneManager()->GetRoot());
        field = new cGameGeometry("field", level);
        field->SetModel("field");
        field->SetProperty("width", std::to_string(width));
        field->SetProperty("height", std::to_string(height));
        grid = std::make_unique<cFieldGrid>(*level);
        host.grid = grid.get();
        installedHost.emplace(BuildingHostSlot(), &host);
        grid->Init(field);
    }

    const cBuildingType& Type(const char* name) const
    {
        return *cBuildingLibrary::GetInstance()->FindBuildingType(name);
    }
    int Index(int x, int y) const { return x + grid->GetWidth() * y; }
    void SetWater(int x, int y) { grid->GetCell(Index(x, y))->water = 1; }
    void SetBlocked(int x, int y) { grid->GetCell(Index(x, y))->available = 0; }

    cGameLogicKit kit;
    cFakePanel panel;
    cFieldHost host;
    cGameObject* level = nullptr;
    cGameGeometry* field = nullptr;
    std::unique_ptr<cFieldGrid> grid;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
    std::optional<cScopedService<cBuildingHost>> installedHost;
};

} // namespace field_test
