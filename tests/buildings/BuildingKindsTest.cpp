/*
 * Exercises the building kinds (an unstable stall, hotels, income buildings and rating buildings)
 * through one fixture. The fixture writes a config, a Lua script that records hook calls, and
 * scenes for five types. It then registers a stall creator and a research stub with the shared
 * building library, and places each building with a 100 x 100 box around its position. Tests call
 * the buildings' methods directly and step the kit's frames. They then read back ledger amounts,
 * panel resources, the visibility of named scene parts, the level service's records and the
 * recorded Lua calls. TimeProcess supplies the workers and runs frames at 60 per second until a
 * repair, upgrade, sale or demolition ends, so durations come out in seconds.
 */
#include "tests/buildings/BuildingTestSupport.h"

#include "game/buildings/cResearchService.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cHotelInfoWindow.h"
#include "game/buildings/kinds/cIncomeBuilding.h"
#include "game/buildings/kinds/cIncomeInfoWindow.h"
#include "game/buildings/kinds/cRatingBuilding.h"
#include "game/buildings/kinds/cRepairMarker.h"
#include "game/buildings/popups/cCostPopup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace building_test;

namespace {

// "hotel_button_0" carries no attribute of the kinds (every default); "hotel_button_1" a full table; "stall" is a
// plain unstable building the test registers, with income 10 and no repair attributes.
constexpr const char* kKindsConfig = R"(<config><building_config>
    <building name="hotel_button_0" pad_type="land" size="1, 1" income="0" materials="4" worker="1"
        periodicity_buy_time="0" building_time="8" upgrade_cost_0="100" upgrade_cost_1="200"/>
    <building name="hotel_button_1" pad_type="land" size="1, 1" income="0" materials="6" worker="1"
        periodicity_buy_time="0" building_time="8" upgrade_cost_0="100" upgrade_cost_1="200" upgrade_cost_2="300"
        upgrade_cost_3="400" max_people="4" income_0="2" income_1="3" income_2="5" income_3="8" repair_mat="4"
        repair_wor="3" repair_time="2" materials_1="2" materials_2="4" materials_3="6" worker_1="1" worker_2="2"
        worker_3="4"/>
    <building name="income_button_2" pad_type="land" size="1, 1" income="5" materials="3" worker="1"
        periodicity_buy_time="0" building_time="4"/>
    <building name="raiting_button_3" pad_type="land" size="1, 1" income="0" materials="3" worker="1"
        periodicity_buy_time="0" building_time="4" upgrade_cost_0="50" people="10"/>
    <building name="stall" pad_type="land" size="1, 1" income="10" materials="3" worker="1"
        periodicity_buy_time="0" building_time="4"/>
</building_config>
<cell_type_values><cell_type_value cell_type="slope" value="25"/></cell_type_values></config>)";

// Each hook appends "<hook name> <argument>" to the global calls table, so a test can read back
// which hooks fired, in what order and for which building handle; RunLua("calls = {}") empties it
// between cases.
constexpr const char* kKindsScript = R"(
calls = {}
local function record(name) return function(b) calls[#calls + 1] = name .. " " .. b end end
OnRepairComplete = record("OnRepairComplete")
OnUpgradeComplete = record("OnUpgradeComplete")
OnInsertTourist = record("OnInsertTourist")
)";

// The looks of the upgrade levels a type's model has: the second hotel one per level, the income building only
// those of levels 0 and 2, the others none.
// The income building's looks mark where its count's badge goes: on the low roof of level 0, higher up on level 2.
std::string LookBadge(const std::string& name, int level)
{
    // Only the income building's looks carry a badge; every other type gets an empty string, so
    // its look objects have no children.
    if (name != "income_button_2")
        return {};
    // The twelve numbers are a local matrix: an identity rotation followed by the translation,
    // which puts the badge at (-8, 15, 0) on level 0 and at (-8, 49, 0) on level 2, the positions
    // the badge test expects.
    return level == 0 ? R"(<object name="badge" local="1 0 0 0 1 0 0 0 1 -8 15 0"/>)"
                      : R"(<object name="badge" local="1 0 0 0 1 0 0 0 1 -8 49 0"/>)";
}

std::string LevelLooks(const std::string& name)
{
    // Types missing from this map (hotel_button_0, raiting_button_3 and stall) get no look objects
    // at all.
    const std::map<std::string, std::vector<int>> looks = {{"hotel_button_1", {0, 1, 2, 3}},
                                                           {"income_button_2", {0, 2}}};
    std::string objects;
    // For hotel_button_1 this yields look_0 to look_3; for income_button_2 only look_0 and look_2,
    // so its levels 1 and 3 have to fall back on the look below.
    if (const auto it = looks.find(name); it != looks.end())
        for (int level : it->second)
            objects += "<object name=\"look_" + std::to_string(level) + "\">" + LookBadge(name, level) + "</object>";
    return objects;
}

// Every part the kinds look for; a building box of 100 x 100 around the origin is set by the test.
std::string KindScene(const std::string& name)
{
    // The parts are nested to match the paths the tests read, such as parent/repair, parent/area,
    // parent/look_N, info/level_N and range_N/reach; slope and view start hidden so the cell-bonus
    // test can see them switch on.
    return "<" + name + R"(>
    <object name="builds"/>
    <object name="parent"><object name="glow"/><object name="sales"><button name="buy"/></object>
        <object name="repair"/><object name="area"/>)" + LevelLooks(name) + R"(</object>
    <object name="light"/><object name="workers"/><object name="cost"/><object name="not_owned"/>
    <object name="income"/><object name="pb"/><object name="lux"/><object name="no_tourist"/>
    <object name="quantity"/><object name="slope" visible="false"/><object name="view" visible="false"/>
    <object name="info"><object name="level_1"/><object name="level_2"/><object name="level_3"/></object>
    <object name="range_0"><object name="reach"/></object><object name="range_1"><object name="reach"/></object>
    <object name="range_2"><object name="reach"/></object><object name="range_3"><object name="reach"/></object>
</)" + name + ">";
}

// An unstable building that adds no behaviour of its own, so the stall type runs the base class's
// breakdown, repair, income and cell-bonus handling unchanged.
class cStall : public cUnstableBuilding
{
public:
    using cUnstableBuilding::cUnstableBuilding;
};

// SetUp registers this creator for the "stall" type, so the library builds a cStall whenever that
// type is asked for.
cBuilding* CreateStall(const std::string& type, cGameObject* parent)
{
    return new cStall(type, parent);
}

// Research stub whose answers each test sets through unlocked; the keys used in the tests take the
// form "<type>#<level>".
class cUnlockedResearch : public cResearchService
{
public:
    // A research counts as unlocked only if its exact key is in the set.
    bool IsBuildingUnlocked(const std::string& research) const override { return unlocked.count(research) != 0; }
    std::set<std::string> unlocked;
};

// The five types the fixture writes a KindScene for and preloads in SetUp.
const char* const kTypes[] = {"hotel_button_0", "hotel_button_1", "income_button_2", "raiting_button_3", "stall"};

class BuildingKindsTest : public cBuildingTest
{
protected:
    // Puts the shared content, the kinds' config and script, one KindScene per type, and the
    // helper scenes the kinds open: the repair and upgrade progress bars, the repair sign and its
    // pop-up, and the hotel and income info windows.
    void Write() override
    {
        WriteContent(kit);
        kit.WriteData("building_config.xml", kKindsConfig);
        kit.WriteScript("level", kKindsScript);
        for (const char* type : kTypes)
            kit.WriteScene(type, KindScene(type));
        // Both bars use a fill that plays "build" once, stretched to the process length.
        BuildingContent::WriteBars(kit, {"repairing_bars", "upgrading_bars"});
        kit.WriteScene("repair", R"(<repair><object name="repair"/></repair>)");
        kit.WriteScene("repair_popup", R"(<repair_popup><object name="hotel_button_popup"><object name="w"/>
            <object name="m"/></object></repair_popup>)");
        kit.WriteScene("hotel_popup_1", R"(<hotel_popup_1><object name="back"><object name="name"/>
            <object name="upgrade_3"/><object name="upgrade_2"/><object name="upgrade_1"/><object name="cur_income"/>
            <object name="tourist"/></object></hotel_popup_1>)");
        kit.WriteScene("income_popup_1", R"(<income_popup_1><object name="back"><object name="name"/>
            <object name="m"><object name="plus"/></object><object name="upgrade_3"/><object name="upgrade_2"/>
            <object name="upgrade_1"/></object></income_popup_1>)");
    }

    void SetUp() override
    {
        cBuildingTest::SetUp();
        cBuildingLibrary* library = cBuildingLibrary::GetInstance();
        // Registers the stall creator, preloads every type's model and hands the research stub to
        // the shared library instance.
        cBuildingLibrary::RegisterCreator(library->GetCreators(), "stall", &CreateStall);
        for (const char* type : kTypes)
            library->PreloadModel(type);
        library->SetResearch(&research);
    }

    void TearDown() override
    {
        // The library is a shared instance that outlives the fixture, so its pointer to this
        // fixture's research member is cleared before the base tear-down.
        cBuildingLibrary::GetInstance()->SetResearch(nullptr);
        cBuildingTest::TearDown();
    }

    // A building of the type at (x, y) with a box of 100 x 100 around its position.
    template <class tBuilding>
    tBuilding* MakeAt(const char* type, float x = 0.0f, float y = 0.0f)
    {
        // If Make returns a building of another class, the cast yields null and the expectation
        // reports the type.
        auto* building = dynamic_cast<tBuilding*>(Make(type));
        EXPECT_NE(building, nullptr) << type;
        building->GetNode().SetPosition(cVector3(x, y, 0.0f));
        // The box spans -50 to 50 in x and y, so a building at (150, 0) covers 100 to 200 along x;
        // the range tests depend on these edges.
        cBoundingBox box;
        box.m_min = cVector3(-50.0f, -50.0f, -10.0f);
        box.m_max = cVector3(50.0f, 50.0f, 10.0f);
        building->GetNode().SetLocalBox(box);
        return building;
    }

    // The range of the income building's level reaches `half` units around it.
    static void SetReach(cIncomeBuilding& building, int level, float half)
    {
        // A half of 200 gives a range from -200 to 200 around the income building, which overlaps
        // a building centred at 150 (100 to 200) but not one at 450 (400 to 500).
        cBoundingBox box;
        box.m_min = cVector3(-half, -half, -1.0f);
        box.m_max = cVector3(half, half, 1.0f);
        building.FindChild("range_" + std::to_string(level))->FindChild("reach")->GetNode().SetLocalBox(box);
    }

    // Updates the whole scene hierarchy so that world positions and boxes reflect what the test
    // just set, before the next frame counts hotels in range.
    void Refresh() { GetSceneManager()->GetRoot().UpdateHierarchy(true, true); }

    // Runs frames until the building's process has played out, at most `seconds`; returns the seconds it took.
    float TimeProcess(cBuilding& building, float seconds)
    {
        // Supplies every worker the process waits for, so the timing starts at once instead of
        // waiting for arrivals.
        while (building.GetWorkersArrived() < building.GetWorkersNeeded())
            building.AddArrivedWorker();
        levelService.AskQueue();
        int frames = 0;
        // Frames stand for 1/60 s: a cap of 10 seconds allows 600 frames, and the loop stops as
        // soon as GetProgress is null. For example, 300 frames return 5.0 seconds.
        for (; frames < int(seconds * 60.0f) && building.GetProgress(); ++frames)
            kit.Step();
        return float(frames) / 60.0f;
    }

    // True only if the path exists and that part is visible, so a missing part reads as hidden.
    static bool Shown(const cGameObject& building, const char* path)
    {
        const cGameObject* part = building.FindByPath(path);
        return part && part->IsVisible();
    }

    // Reads a property, by default its text, of a part on one of the context menu's info pages.
    std::string Text(const char* page, const char* path, const char* property = "text")
    {
        return panel.menu->GetInfoPage(page)->FindByPath(path)->GetPropertyString(property);
    }

    // Set per test through its unlocked keys; SetUp hands it to the library.
    cUnlockedResearch research;
};

// --- unstable buildings

TEST_F(BuildingKindsTest, TheCellBonusCountsEachCellTypeOnceAndUnknownTypesOnlyShowTheirChild)
{
    // Stall income is 10 and the table gives slope 25, so the bonus is 0.25 and income rises by
    // trunc(10 x 0.25) = trunc(2.5) = 2, giving 12.
    auto* stall = MakeAt<cStall>("stall");
    EXPECT_EQ(stall->GetIncome(), 10);
    stall->AddCellBonus("slope");
    stall->AddCellBonus("slope");
    EXPECT_FLOAT_EQ(stall->GetCellBonus(), 0.25f) << "a cell type counts once however many cells carry it";
    EXPECT_EQ(stall->GetIncome(), 12) << "10 + trunc(2.5)";
    EXPECT_TRUE(stall->FindChild("slope")->IsVisible());

    // view is not in cell_type_values: its child shows, but the bonus stays 0.25.
    stall->AddCellBonus("view");
    EXPECT_TRUE(stall->FindChild("view")->IsVisible()) << "a cell type the table lacks still shows its child";
    EXPECT_FLOAT_EQ(stall->GetCellBonus(), 0.25f);
    // Both names are listed, even though only slope adds to the bonus.
    EXPECT_EQ(stall->GetCellBonusNames(), (std::vector<std::string>{"slope", "view"}));
}

TEST_F(BuildingKindsTest, AWorkingOwnedBuildingAddsItsIncomeEveryFrameWhileTheLevelRuns)
{
    MakeAt<cStall>("stall");
    // One frame of an owned, working stall adds its income of 10 to the panel.
    kit.Step();
    EXPECT_EQ(panel.resources.income, 10);
    // With running false, the next frame adds nothing, so the total stays at 10.
    levelService.running = false;
    kit.Step();
    EXPECT_EQ(panel.resources.income, 10) << "a level that is complete or left pays nothing";
}

// The buildings ask their level for the hotels of its field: a hotel made but never placed there, a hotel that has
// gone, or the hotels of no level at all are nobody's guests.
TEST_F(BuildingKindsTest, AnIncomeBuildingCountsOnlyTheHotelsOnItsLevelsField)
{
    // A reach of 400 covers both the placed hotel at 150 and the loose one at -150, so only
    // membership of the field can tell them apart.
    auto* income = MakeAt<cIncomeBuilding>("income_button_2");
    SetReach(*income, 0, 400.0f);
    auto* placed = MakeAt<cHotelBuilding>("hotel_button_1", 150.0f, 0.0f);
    placed->SetTourists(3);
    // Created through the library with the level as parent but never placed on the field; the
    // unique_ptr deletes it when the test ends.
    const std::unique_ptr<cBuilding> loose(cBuildingLibrary::GetInstance()->CreateBuilding("hotel_button_1", level));
    auto* looseHotel = dynamic_cast<cHotelBuilding*>(loose.get());
    ASSERT_NE(looseHotel, nullptr);
    looseHotel->GetNode().SetLocalBox(placed->GetNode().GetLocalBox());
    looseHotel->GetNode().SetPosition(cVector3(-150.0f, 0.0f, 0.0f));
    looseHotel->SetTourists(4);
    Refresh();
    kit.Step();
    EXPECT_EQ(income->GetQuantity(), 3) << "the loose hotel was made, but never placed on the field";

    // Without the installed host, the buildings have no level to ask, so the count drops to 0;
    // emplacing the host again restores 3.
    installedHost.reset();
    kit.Step();
    EXPECT_EQ(income->GetQuantity(), 0) << "no level runs";
    installedHost.emplace(BuildingHostSlot(), &levelService);
    kit.Step();
    EXPECT_EQ(income->GetQuantity(), 3);
    // Deleting the placed hotel removes it from the field, so the next frame counts nobody.
    delete placed;
    kit.Step();
    EXPECT_EQ(income->GetQuantity(), 0) << "the hotel has left the field";
}

TEST_F(BuildingKindsTest, ABreakdownDeselectsShowsTheSignAndCostsAndEndsEarning)
{
    auto* stall = MakeAt<cStall>("stall");
    // The stall is selected first so that the breakdown's deselection can be seen.
    SelectBuilding(stall);
    stall->Break();
    EXPECT_EQ(GetSelectedBuilding(), nullptr);
    EXPECT_TRUE(stall->IsBroken());
    EXPECT_TRUE(stall->IsAwaitingRepair());
    EXPECT_TRUE(Shown(*stall, "parent/repair"));
    EXPECT_EQ(stall->GetRepairMarker().GetState(), cRepairMarker::APPEARING);
    EXPECT_TRUE(stall->GetRepairMarker().GetObject()->IsVisible());
    // A break plays one sound and updates the shortage display exactly once.
    EXPECT_EQ(levelService.sounds, std::vector<std::string>{"play break"});
    EXPECT_EQ(panel.resources.shortageUpdates, 1);

    // The sign's phases have nothing to play in the test scene: appear, work and disappear pass in three frames.
    kit.StepFrames(3);
    // After the three frames the sign is hidden; a second break keeps the building broken and
    // starts the sign's appearance again.
    EXPECT_EQ(stall->GetRepairMarker().GetState(), cRepairMarker::HIDDEN);
    stall->Break();
    EXPECT_TRUE(stall->IsBroken()) << "a second break keeps it broken";
    EXPECT_EQ(stall->GetRepairMarker().GetState(), cRepairMarker::APPEARING) << "and shows the sign again";
}

// The repair's costs show while the pointer rests on the sign: the pop-up stands above and right of the sign, its
// lower left corner on the sign's upper right, wherever the building stands.
TEST_F(BuildingKindsTest, TheRepairPopupStandsBesideItsSign)
{
    // Standing at (300, 200) checks that the offset follows the sign rather than the origin.
    auto* stall = MakeAt<cStall>("stall", 300.0f, 200.0f);
    cGameObject* sign = stall->GetRepairMarker().GetObject()->FindChild("repair");
    ASSERT_NE(sign, nullptr);
    // With a sign box of half 10, the sign's upper right corner lies at its position plus (10,
    // 10); that is where the pop-up's position must land.
    cBoundingBox box;
    box.m_min = cVector3(-10.0f, -10.0f, 0.0f);
    box.m_max = cVector3(10.0f, 10.0f, 0.0f);
    sign->GetNode().SetLocalBox(box);
    // The level has run for a while: the scene knows where everything stands.
    kit.StepFrames(2);
    stall->Break();
    cCostPopup* popup = stall->GetRepairPopup();
    // The test expects the pop-up's world position at the sign's world position plus (10, 10),
    // within 0.01.
    popup->UpdatePosition(sign);
    const cVector3 at = popup->GetNode().GetWorldPosition();
    const cVector3 signAt = sign->GetNode().GetWorldPosition();
    EXPECT_NEAR(at.x, signAt.x + 10.0f, 0.01f);
    EXPECT_NEAR(at.y, signAt.y + 10.0f, 0.01f);
}

TEST_F(BuildingKindsTest, ARepairCostsItsMaterialsWaitsForItsWorkersAndEndsTheBreakdown)
{
    // The stall has no repair attributes and costs 2 materials and 1 worker, taking 5 seconds at
    // factor 1 and 5 x 0.75 = 3.75 seconds at 0.75; hotel_button_1 uses its repair_mat 4,
    // repair_wor 3 and repair_time 2.
    struct
    {
        const char* type;
        float factor;
        int32_t materials;
        int32_t workers;
        float seconds;
    } cases[] = {
        {"stall", 1.0f, 2, 1, 5.0f},
        {"stall", 0.75f, 2, 1, 3.75f},
        {"hotel_button_1", 1.0f, 4, 3, 2.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.factor));
        // Clears the recorded hook calls so that each case sees only its own OnRepairComplete.
        RunLua("calls = {}");
        levelService.repairFactor = c.factor;
        state.GetLedger().Set(cLedger::eItem::Materials, 20);
        auto* building = MakeAt<cUnstableBuilding>(c.type);
        building->Break();
        // Clicking a broken building starts its repair: the materials are taken at once, the
        // selection is cleared and the sign starts to disappear.
        building->Click();
        EXPECT_EQ(state.GetLedger().GetMaterials(), 20 - c.materials);
        EXPECT_EQ(building->GetWorkersNeeded(), c.workers);
        EXPECT_EQ(building->GetProcessSound(), "upgrade_process");
        EXPECT_EQ(GetSelectedBuilding(), nullptr);
        EXPECT_EQ(building->GetRepairMarker().GetState(), cRepairMarker::DISAPPEARING);

        // The cap of 10 seconds lies well above every case's duration, so a process that never
        // ends shows up as a time near 10.
        const float took = TimeProcess(*building, 10.0f);
        EXPECT_NEAR(took, c.seconds, 0.1f);
        EXPECT_FALSE(building->IsBroken());
        EXPECT_EQ(building->GetBreakTimer(), 0.0f);
        EXPECT_FALSE(Shown(*building, "parent/repair"));
        EXPECT_EQ(Calls(), "OnRepairComplete " + Handle(building));
        kit.Step();
        // With the break timer back at 0, one frame later the building is already due for its next
        // breakdown check.
        EXPECT_TRUE(building->IsBreakDue()) << "the next breakdown check may pick it at once";
        // Deleted so that the next case starts with no building from this one on the field.
        delete building;
    }
}

TEST_F(BuildingKindsTest, ARepairThePlayerCannotPayDoesNothing)
{
    // Each case lacks one supply: 1 material against the stall's 2, or no workers at all against
    // its 1.
    const struct
    {
        int32_t materials;
        int32_t workers;
    } cases[] = {{1, 5}, {20, 0}};
    auto* stall = MakeAt<cStall>("stall");
    stall->Break();
    for (const auto& c : cases)
    {
        state.GetLedger().Set(cLedger::eItem::Materials, c.materials);
        state.GetLedger().Set(cLedger::eItem::Workers, c.workers);
        stall->Click();
        // No process starts, nothing is charged and the building stays broken.
        EXPECT_EQ(stall->GetProgress(), nullptr);
        EXPECT_EQ(state.GetLedger().GetMaterials(), c.materials);
        EXPECT_TRUE(stall->IsBroken());
    }
}

TEST_F(BuildingKindsTest, CancellingASaleOfABuildingThatBrokeDuringItDoesNotRepairIt)
{
    auto* stall = MakeAt<cStall>("stall");
    // The breakdown comes during a sale; cancelling the sale must neither end the breakdown nor
    // call OnRepairComplete.
    stall->StartSelling();
    stall->Break();
    stall->CancelProcess();
    EXPECT_TRUE(stall->IsBroken());
    EXPECT_EQ(Calls(), "");
    // A second sale runs to its end: the building leaves ownership and is still broken.
    stall->StartSelling();
    TimeProcess(*stall, 10.0f);
    EXPECT_FALSE(stall->IsOwned());
    EXPECT_TRUE(stall->IsBroken()) << "sold broken, it waits for its next owner's repair";
}

// --- upgradable buildings

TEST_F(BuildingKindsTest, TheUpgradePropertySetsTheLevelWithinZeroToThree)
{
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_0");
    // Numbers are clamped to 0..3, so 5 gives 3 and -4 gives 0; "abc" holds no number and leaves
    // level 2 from the case before, so the order of the cases matters.
    const struct
    {
        const char* text;
        int32_t level;
    } cases[] = {{"5", 3}, {"0", 0}, {"2", 2}, {"abc", 2} /* no number: the level before stays */, {"-4", 0}, {"1", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        hotel->SetProperty("upgrade", c.text);
        EXPECT_EQ(hotel->GetUpgradeLevel(), c.level);
        // info/level_N shows for each N up to the level; for example, level 2 shows level_1 and
        // level_2 but not level_3.
        for (int sign = 1; sign <= 3; ++sign)
            EXPECT_EQ(Shown(*hotel, ("info/level_" + std::to_string(sign)).c_str()), c.level >= sign) << sign;
        // The upgrade requirement holds for the current level and fails for the next; a
        // requirement of another name, here build 9, is met regardless.
        EXPECT_TRUE(hotel->MeetsRequirement("upgrade", c.level));
        EXPECT_FALSE(hotel->MeetsRequirement("upgrade", c.level + 1));
        EXPECT_TRUE(hotel->MeetsRequirement("build", 9));
    }
}

// Each level has its own look under "parent"; a model that lacks a level's look keeps the one below it.
TEST_F(BuildingKindsTest, TheBuildingShowsTheLookOfItsLevelOrOfTheHighestLevelBelow)
{
    // income_button_2 has looks only for levels 0 and 2, so level 1 shows look_0 and level 3 shows
    // look_2; the last case returns to level 1 to check that look_2 hides again.
    const struct
    {
        const char* type;
        int32_t level;
        int32_t look;
    } cases[] = {{"hotel_button_1", 0, 0},  {"hotel_button_1", 1, 1},  {"hotel_button_1", 2, 2},
                 {"hotel_button_1", 3, 3},  {"income_button_2", 0, 0}, {"income_button_2", 1, 0},
                 {"income_button_2", 2, 2}, {"income_button_2", 3, 2}, {"income_button_2", 1, 0}}; // and back down
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
    auto* shop = MakeAt<cIncomeBuilding>("income_button_2");
    EXPECT_TRUE(Shown(*hotel, "parent/look_0")) << "a new building shows its first look";
    EXPECT_FALSE(Shown(*hotel, "parent/look_1"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " level " + std::to_string(c.level));
        cUpgradableBuilding* building = hotel;
        if (std::string(c.type) == "income_button_2")
            building = shop;
        building->SetLevel(c.level);
        // Only the looks the model has are checked, so the income building's missing look_1 and
        // look_3 are skipped.
        for (int32_t look = 0; look <= 3; ++look)
            if (building->FindByPath("parent/look_" + std::to_string(look)))
            {
                EXPECT_EQ(Shown(*building, ("parent/look_" + std::to_string(look)).c_str()), look == c.look) << look;
            }
    }
}

TEST_F(BuildingKindsTest, UpgradeCostsMaterialsCostAndSellPricePerLevel)
{
    // hotel_button_1 at level 0 next costs materials_1 = 2 and worker_1 = 1, has spent its
    // materials 6 and sells for upgrade_cost_0 = 100. Spending grows by each upgrade's materials
    // (6, 8, 12, 18). hotel_button_0 has no tables: its next upgrade costs level + 1, it spent 4 +
    // 1 + 2 = 7 by level 2, and with no upgrade_cost_2 it sells for 0.
    const struct
    {
        const char* type;
        int32_t level;
        int32_t materials;     // of the next upgrade
        int32_t workers;
        int32_t materialsCost; // spent so far
        int32_t sellPrice;
    } cases[] = {
        {"hotel_button_0", 0, 1, 1, 4, 100}, {"hotel_button_0", 2, 3, 3, 7, 0},
        {"hotel_button_1", 0, 2, 1, 6, 100}, {"hotel_button_1", 1, 4, 2, 8, 200},
        {"hotel_button_1", 2, 6, 4, 12, 300}, {"hotel_button_1", 3, 0, 0, 18, 400},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " level " + std::to_string(c.level));
        state.GetLedger().Set(cLedger::eItem::Materials, 20);
        auto* hotel = MakeAt<cHotelBuilding>(c.type);
        hotel->SetLevel(c.level);
        EXPECT_EQ(hotel->GetMaterialsCost(), c.materialsCost);
        EXPECT_EQ(hotel->GetSellPrice(), c.sellPrice);
        hotel->StartUpgrade();
        EXPECT_EQ(state.GetLedger().GetMaterials(), 20 - c.materials);
        // At level 3 StartUpgrade is refused and nothing is charged, which the materials check
        // reads as 20 - 0.
        EXPECT_EQ(hotel->IsUpgrading(), c.level < 3) << "past level 3 the upgrade is refused";
        if (c.level < 3)
        {
            EXPECT_EQ(hotel->GetWorkersNeeded(), c.workers);
        }
        // Deleted so that each case starts with one fresh hotel.
        delete hotel;
    }
}

TEST_F(BuildingKindsTest, AnUpgradeLastsTheBuildingTimeScaledAndRaisesTheLevel)
{
    // Building time 8 x 0.75 = 6 seconds, about 360 frames in TimeProcess.
    levelService.upgradeFactor = 0.75f;
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
    hotel->StartUpgrade();
    EXPECT_NEAR(TimeProcess(*hotel, 10.0f), 6.0f, 0.1f) << "building time 8 with the research factor";
    EXPECT_EQ(hotel->GetUpgradeLevel(), 1);
    EXPECT_FALSE(hotel->IsUpgrading());
    EXPECT_TRUE(Shown(*hotel, "info/level_1"));
    EXPECT_EQ(Calls(), "OnUpgradeComplete " + Handle(hotel));
    EXPECT_EQ(levelService.sounds.back(), "play process_done");
}

TEST_F(BuildingKindsTest, ABreakdownDuringAnUpgradeEndsWithTheUpgrade)
{
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
    hotel->StartUpgrade();
    // The breakdown comes during an upgrade; once the process ends the test expects level 1 and
    // both hooks, the repair first.
    hotel->Break();
    TimeProcess(*hotel, 10.0f);
    EXPECT_FALSE(hotel->IsBroken());
    EXPECT_EQ(hotel->GetUpgradeLevel(), 1);
    EXPECT_EQ(Calls(), "OnRepairComplete " + Handle(hotel) + ",OnUpgradeComplete " + Handle(hotel));
}

TEST_F(BuildingKindsTest, TheUpgradeButtonShowsBelowTheResearchLevelAndNeedsBothSupplies)
{
    // Levels 1 and 2 are unlocked, so the button shows at levels 0 and 1, whose next key is
    // unlocked, and hides at level 2, whose key #3 is missing; with only 3 materials it shows but
    // is disabled, since level 1's next upgrade costs 4.
    research.unlocked = {"hotel_button_1#1", "hotel_button_1#2"};
    cBuildingLibrary::GetInstance()->OpenBuilding("hotel_button_1");
    cGameObject* upgrade = panel.object->FindByPath("page_6/building/upgrade");
    const struct
    {
        int32_t level;
        int32_t materials;
        bool visible;
        bool enabled;
    } cases[] = {{0, 20, true, true}, {1, 20, true, true}, {1, 3, true, false}, {2, 20, false, false}};
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        state.GetLedger().Set(cLedger::eItem::Materials, c.materials);
        hotel->SetLevel(c.level);
        hotel->Click();
        // RefreshContextMenu brings the panel's buttons up to date for the clicked building;
        // DeselectBuilding clears the selection before the next case.
        hotel->RefreshContextMenu();
        EXPECT_EQ(upgrade->IsVisible(), c.visible);
        if (c.visible)
        {
            EXPECT_EQ(upgrade->IsEnabled(), c.enabled);
        }
        DeselectBuilding();
    }
}

// The upgrade's cost pop-up belongs to the upgrade button: held at the building's x it stood over the panel's
// building card for a building on the right of the field.
TEST_F(BuildingKindsTest, TheUpgradePopUpStandsOverItsButtonWhereverTheBuildingIs)
{
    research.unlocked = {"hotel_button_1#1"};
    cBuildingLibrary::GetInstance()->OpenBuilding("hotel_button_1");
    cGameObject* upgrade = panel.object->FindByPath("page_6/building/upgrade");
    cCostPopup* popup = panel.menu->GetPopup(cBuildingContextMenuPart::POPUP_UPGRADE);
    ASSERT_TRUE(upgrade && popup);
    state.GetLedger().Set(cLedger::eItem::Materials, 20);
    // At x 900 the hotel stands far from the panel's button, so a pop-up placed at the building
    // would not share the button's x.
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1", 900.0f, 300.0f);
    // World positions are read only after updating that object's hierarchy, so the assertion sees
    // the position set by MakeAt.
    GetSceneManager()->UpdateHierarchy(hotel);
    ASSERT_FLOAT_EQ(hotel->GetNode().GetWorldPosition().x, 900.0f);
    hotel->Click();
    hotel->RefreshContextMenu();
    ASSERT_TRUE(upgrade->IsVisible());
    GetSceneManager()->UpdateHierarchy(upgrade);
    popup->UpdatePosition(upgrade);
    EXPECT_FLOAT_EQ(popup->GetNode().GetWorldPosition().x, upgrade->GetNode().GetWorldPosition().x);
    DeselectBuilding();
}

// --- hotels

TEST_F(BuildingKindsTest, HotelIncomePerTouristFollowsTheLevelTable)
{
    // hotel_button_0 has no income_N, so each tourist earns 1 on every level. hotel_button_1 pays
    // income_<level> per tourist: 3 x 2 = 6, 3 x 3 = 9, 4 x 5 = 20 and 6 x 8 = 48. The last case
    // has 6 tourists against max_people 4 and is not capped.
    const struct
    {
        const char* type;
        int32_t level;
        int32_t tourists;
        int32_t income;
    } cases[] = {
        {"hotel_button_0", 0, 1, 1}, {"hotel_button_0", 3, 1, 1}, {"hotel_button_1", 0, 3, 6},
        {"hotel_button_1", 1, 3, 9}, {"hotel_button_1", 2, 4, 20}, {"hotel_button_1", 3, 6, 48},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " level " + std::to_string(c.level));
        auto* hotel = MakeAt<cHotelBuilding>(c.type);
        hotel->SetLevel(c.level);
        hotel->SetTourists(c.tourists);
        EXPECT_EQ(hotel->GetIncome(), c.income);
        EXPECT_EQ(hotel->GetFullIncome(), c.income);
        delete hotel;
    }
}

TEST_F(BuildingKindsTest, ArrivalsFillTheHotelPastItsPlacesAndTheSignShowsTheFreeOnes)
{
    // max_people is 4; two tourists on the way leave 2 free places.
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
    EXPECT_EQ(hotel->GetMaxPeople(), 4);
    hotel->ChangeTouristsOnTheWay(2);
    EXPECT_EQ(hotel->GetFreePlaces(), 2);
    // An arrival moves one tourist from on the way into the hotel; the sign then reads 3, the 4
    // places less the 1 tourist inside.
    hotel->InsertTourist();
    EXPECT_EQ(hotel->GetTourists(), 1);
    EXPECT_EQ(hotel->GetTouristsOnTheWay(), 1);
    EXPECT_EQ(hotel->FindChild("no_tourist")->GetPropertyString("tourists"), "3");
    EXPECT_TRUE(Shown(*hotel, "no_tourist"));
    EXPECT_TRUE(Shown(*hotel, "income"));
    EXPECT_EQ(Calls(), "OnInsertTourist " + Handle(hotel));
    EXPECT_EQ(levelService.sounds, std::vector<std::string>{"play insert_tourist"});

    // Four more arrivals give 5 tourists in 4 places; the on-the-way count stops at 0, and income
    // becomes 5 x 2 = 10.
    for (int i = 0; i < 4; ++i)
        hotel->InsertTourist();
    EXPECT_EQ(hotel->GetTourists(), 5) << "more tourists than places can be inserted";
    EXPECT_EQ(hotel->GetTouristsOnTheWay(), 0) << "never below 0";
    EXPECT_FALSE(Shown(*hotel, "no_tourist"));
    EXPECT_EQ(hotel->GetIncome(), 10);
    // Lowering the on-the-way count below zero leaves it at 0.
    hotel->ChangeTouristsOnTheWay(-3);
    EXPECT_EQ(hotel->GetTouristsOnTheWay(), 0);
}

TEST_F(BuildingKindsTest, SellingOrDemolishingAHotelSendsItsTouristsAway)
{
    // Runs once for each ending, through a member pointer to each start method called with null;
    // each time the hotel's 4 tourists leave the panel's 6, leaving 2.
    for (void (cBuilding::*end)(cGameObject*) : {&cBuilding::StartSelling, &cBuilding::StartDemolish})
    {
        panel.resources.tourists = 6;
        auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
        hotel->SetTourists(4);
        (hotel->*end)(nullptr);
        TimeProcess(*hotel, 20.0f);
        EXPECT_EQ(hotel->GetTourists(), 0);
        EXPECT_EQ(panel.resources.tourists, 2);
        // RequestDelete and one frame remove the finished hotel before the next ending starts.
        hotel->RequestDelete();
        kit.Step();
    }
    // With only 1 tourist on the panel, taking away 4 stops at 0.
    panel.resources.tourists = 1;
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
    hotel->SetTourists(4);
    hotel->StartSelling();
    TimeProcess(*hotel, 20.0f);
    EXPECT_EQ(panel.resources.tourists, 0) << "never below 0";
}

TEST_F(BuildingKindsTest, ABrokenHotelEarnsNothingAndItsWindowShowsWhatItWouldEarn)
{
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
    // 3 tourists at income_0 2 show an income of 6 and "3 / 4" against max_people 4.
    hotel->SetTourists(3);
    hotel->GetInfoWindow()->Refresh();
    cGameObject* back = hotel->GetInfoWindow()->FindChild("back");
    EXPECT_EQ(back->FindChild("cur_income")->GetPropertyString("text"), "6");
    EXPECT_EQ(back->FindChild("tourist")->GetPropertyString("text"), "3 / 4");

    // While broken it earns 0 and GetFullIncome still reports 6; the window shows 0 over a full
    // hotel's 4 x 2 = 8.
    hotel->Break();
    hotel->GetInfoWindow()->Refresh();
    EXPECT_EQ(hotel->GetIncome(), 0);
    EXPECT_EQ(hotel->GetFullIncome(), 6);
    EXPECT_EQ(back->FindChild("cur_income")->GetPropertyString("text"), "0/8") << "0 over a full hotel's income";
    EXPECT_FALSE(Shown(*hotel, "income"));
    // A change of tourists while broken does not bring the income sign back.
    hotel->SetTourists(3);
    EXPECT_FALSE(Shown(*hotel, "income")) << "the income sign stays off while broken";
}

TEST_F(BuildingKindsTest, TheHotelWindowShowsOneUpgradeSignPerLevel)
{
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
    cGameObject* back = hotel->GetInfoWindow()->FindChild("back");
    // The signs fill from upgrade_3 downward: level 1 shows only upgrade_3, and level 3 shows all
    // three.
    for (int32_t level = 0; level <= 3; ++level)
    {
        hotel->SetLevel(level);
        hotel->GetInfoWindow()->Refresh();
        EXPECT_EQ(back->FindChild("upgrade_3")->IsVisible(), level > 0) << level;
        EXPECT_EQ(back->FindChild("upgrade_2")->IsVisible(), level > 1) << level;
        EXPECT_EQ(back->FindChild("upgrade_1")->IsVisible(), level > 2) << level;
    }
}

TEST_F(BuildingKindsTest, TheHotelPageShowsTouristsIncomeAndTheNextLevelsIncome)
{
    // Only #1 is unlocked, so at level 0 the page shows the next level's income of 3 x 3 = 9; at
    // level 1 the next key is missing and upg_line hides.
    research.unlocked = {"hotel_button_1#1"};
    cBuildingLibrary::GetInstance()->OpenBuilding("hotel_button_1");
    auto* hotel = MakeAt<cHotelBuilding>("hotel_button_1");
    hotel->SetTourists(3);
    SelectBuilding(hotel);
    EXPECT_EQ(Text("hotel_info", "name", "text_id"), "hotel_button_1");
    // With room left, tourists and income read "3/4" and "6/8"; full at level 1 they read "4" and
    // "12" (4 x 3), with no denominator.
    EXPECT_EQ(Text("hotel_info", "tourists"), "3/4");
    EXPECT_EQ(Text("hotel_info", "cur_income"), "6/8");
    EXPECT_EQ(Text("hotel_info", "upg_line/upg_income"), "9");
    EXPECT_TRUE(panel.menu->GetInfoPage("hotel_info")->FindChild("upg_line")->IsVisible());
    DeselectBuilding();
    hotel->SetTourists(4);
    hotel->SetLevel(1);
    SelectBuilding(hotel);
    EXPECT_EQ(Text("hotel_info", "tourists"), "4");
    EXPECT_EQ(Text("hotel_info", "cur_income"), "12");
    EXPECT_FALSE(panel.menu->GetInfoPage("hotel_info")->FindChild("upg_line")->IsVisible());
}

// Where a bought hotel goes among the field's hotels is the field grid's (the level's tests); the purchase must
// reach the level, and only a purchase that happened.
TEST_F(BuildingKindsTest, APurchaseTellsTheLevelWhoseFieldNumbersTheBuildingLast)
{
    // All three start owned; first and second are then put on sale for 30, while kept stays owned.
    auto* first = MakeAt<cHotelBuilding>("hotel_button_0");
    auto* second = MakeAt<cHotelBuilding>("hotel_button_0");
    auto* kept = MakeAt<cHotelBuilding>("hotel_button_0");
    for (cHotelBuilding* hotel : {first, second})
    {
        hotel->SetOwned(false);
        hotel->PutOnSale(30.0f);
    }
    // With no money the purchase fails and the level is told nothing.
    state.GetLedger().Set(cLedger::eItem::Money, 0);
    first->Buy();
    EXPECT_TRUE(levelService.bought.empty()) << "the money did not cover the price";
    state.GetLedger().Set(cLedger::eItem::Money, 100000);
    // Only purchases of hotels on sale reach the level, in the order they happen (second, then
    // first); kept's purchase and first's second purchase add nothing.
    second->Buy();
    first->Buy();
    kept->Buy();
    first->Buy();
    EXPECT_EQ(levelService.bought, (std::vector<const cBuilding*>{second, first}))
        << "a hotel owned from the start, or bought already, is bought no more";
}

// --- income buildings

TEST_F(BuildingKindsTest, AnIncomeBuildingEarnsForTheTouristsInItsRange)
{
    auto* income = MakeAt<cIncomeBuilding>("income_button_2");
    // Level 0 reaches 200 units around the origin and level 1 reaches 600.
    SetReach(*income, 0, 200.0f);
    SetReach(*income, 1, 600.0f);
    // near at (150, 0) and other at (-150, 100) overlap the -200..200 range; far at 450 spans
    // 400..500 and lies outside it; unowned overlaps but is not owned.
    auto* near = MakeAt<cHotelBuilding>("hotel_button_1", 150.0f, 0.0f);
    auto* other = MakeAt<cHotelBuilding>("hotel_button_1", -150.0f, 100.0f);
    auto* far = MakeAt<cHotelBuilding>("hotel_button_1", 450.0f, 0.0f);
    auto* unowned = MakeAt<cHotelBuilding>("hotel_button_1", 0.0f, 150.0f);
    near->SetTourists(3);
    other->SetTourists(4);
    far->SetTourists(2);
    unowned->SetTourists(5);
    unowned->SetOwned(false);
    Refresh();
    kit.Step();
    // 3 + 4 = 7 tourists at income 5 give 35, and the quantity label shows 7.
    EXPECT_EQ(income->GetQuantity(), 7);
    EXPECT_EQ(income->GetIncome(), 35);
    EXPECT_EQ(income->FindChild("quantity")->GetPropertyString("text"), "7");
    EXPECT_TRUE(Shown(*income, "income"));

    // While broken it earns 0, its window shows 0 over 35, and the plus sign is hidden.
    income->Break();
    income->GetInfoWindow()->Refresh();
    cGameObject* money = income->GetInfoWindow()->FindByPath("back/m");
    EXPECT_EQ(income->GetIncome(), 0);
    EXPECT_EQ(money->GetPropertyString("text"), "0/35");
    EXPECT_FALSE(money->FindChild("plus")->IsVisible());

    // After the repair, level 1's range of 600 also reaches far's 2 tourists, giving 9; the
    // unowned hotel still does not count.
    income->StartRepair();
    TimeProcess(*income, 10.0f);
    income->SetLevel(1);
    kit.Step();
    EXPECT_EQ(income->GetQuantity(), 9) << "the next level's range reaches the far hotel";
}

// The count stands on the badge of the look that shows, keeping its own depth in front of the building: a level
// without a look of its own keeps the look (and the badge) below it.
TEST_F(BuildingKindsTest, TheCountOfAnIncomeBuildingStandsOnTheBadgeOfItsLook)
{
    auto* income = MakeAt<cIncomeBuilding>("income_button_2");
    cGameObject* quantity = income->FindChild("quantity");
    // The count is given its own translation (0, 90, -14); each level then moves its x and y to
    // the badge of the look that shows, and z must stay -14.
    cMatrix local = quantity->GetNode().GetLocalMatrix();
    local.SetTranslation({0.0f, 90.0f, -14.0f});
    quantity->GetNode().SetLocalMatrix(local);
    // Levels 3 and 1 have no look of their own, so they take the badges of levels 2 and 0; the
    // order of the cases also checks moving back down.
    const struct
    {
        int32_t level;
        float x, y;
    } cases[] = {{0, -8.0f, 15.0f}, {2, -8.0f, 49.0f}, {3, -8.0f, 49.0f}, {1, -8.0f, 15.0f}};
    for (const auto& expected : cases)
    {
        income->SetLevel(expected.level);
        kit.Step();
        const cVector3 at = quantity->GetNode().GetLocalMatrix().GetTranslation();
        EXPECT_FLOAT_EQ(at.x, expected.x) << "level " << expected.level;
        EXPECT_FLOAT_EQ(at.y, expected.y) << "level " << expected.level;
        EXPECT_FLOAT_EQ(at.z, -14.0f) << "level " << expected.level;
        EXPECT_TRUE(quantity->IsVisible()) << "level " << expected.level;
    }
}

TEST_F(BuildingKindsTest, TheSelectedIncomeBuildingLightsTheHotelsItReaches)
{
    auto* income = MakeAt<cIncomeBuilding>("income_button_2");
    SetReach(*income, 0, 200.0f);
    auto* near = MakeAt<cHotelBuilding>("hotel_button_1", 150.0f, 0.0f);
    auto* far = MakeAt<cHotelBuilding>("hotel_button_1", 450.0f, 0.0f);
    Refresh();
    kit.Step();
    EXPECT_FALSE(Shown(*near, "parent/area"));
    // A click selects the income building and shows its current range; one frame later parent/area
    // lights on the hotels inside that range only.
    income->Click();
    EXPECT_TRUE(Shown(*income, "range_0"));
    kit.Step();
    EXPECT_TRUE(Shown(*near, "parent/area"));
    EXPECT_FALSE(Shown(*far, "parent/area"));
    DeselectBuilding();
    EXPECT_FALSE(Shown(*income, "range_0"));
}

TEST_F(BuildingKindsTest, TheKindIndexIsTheButtonNumberPlusTheKindsBase)
{
    // Button numbers 1, 2 and 3 give 11, 12 and 23, so hotels and income buildings share one base
    // and rating buildings use another.
    EXPECT_EQ(MakeAt<cHotelBuilding>("hotel_button_1")->GetKindIndex(), 11);
    EXPECT_EQ(MakeAt<cIncomeBuilding>("income_button_2")->GetKindIndex(), 12);
    EXPECT_EQ(MakeAt<cRatingBuilding>("raiting_button_3")->GetKindIndex(), 23);
}

// --- rating buildings

TEST_F(BuildingKindsTest, ARatingBuildingCountsItsPeopleOnceWhileOwnedAndWorking)
{
    state.GetLedger().Set(cLedger::eItem::Money, 100000);
    auto* rating = MakeAt<cRatingBuilding>("raiting_button_3");
    // While unowned and on offer it adds no capacity; once bought, two frames add its people, 10.
    rating->SetOwned(false);
    rating->PutOnSale(30.0f);
    kit.StepFrames(2);
    EXPECT_EQ(panel.resources.capacity, 0) << "a building on offer draws nobody";
    rating->Buy();
    kit.StepFrames(2);
    EXPECT_EQ(panel.resources.capacity, 10);

    // A completed sale takes the 10 back; bought again, it adds 10 once more.
    rating->StartSelling();
    TimeProcess(*rating, 10.0f);
    EXPECT_EQ(panel.resources.capacity, 0);
    rating->PutOnSale(30.0f);
    rating->Buy();
    kit.Step();
    EXPECT_EQ(panel.resources.capacity, 10) << "bought back, it counts again";

    // Capacity is lowered to 4 before the demolition, so taking away 10 stops at 0.
    panel.resources.capacity = 4;
    rating->StartDemolish();
    TimeProcess(*rating, 10.0f);
    EXPECT_EQ(panel.resources.capacity, 0) << "never below 0";
}

TEST_F(BuildingKindsTest, TheRatingPageShowsItsPeopleAndTheMenuOffersNoUpgrade)
{
    auto* rating = MakeAt<cRatingBuilding>("raiting_button_3");
    // A click selects it: the rating page shows people 10, the upgrade button is hidden and sell
    // is enabled.
    rating->Click();
    EXPECT_EQ(Text("rating_info", "bag"), "10");
    EXPECT_FALSE(panel.object->FindByPath("page_6/building/upgrade")->IsVisible());
    EXPECT_TRUE(panel.object->FindByPath("page_6/building/sell")->IsEnabled());
    DeselectBuilding();
    // With demolition locked, both the sell and remove buttons are hidden.
    levelService.demolishLocked = true;
    rating->Click();
    EXPECT_FALSE(panel.object->FindByPath("page_6/building/sell")->IsVisible());
    EXPECT_FALSE(panel.object->FindByPath("page_6/building/remove")->IsVisible());
}

} // namespace
