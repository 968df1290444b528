/*
 * Tests cBuildingLibrary by writing a building configuration and scene content into a
 * cGameLogicKit, starting the kit, and then reading the singleton the library hands out. The main
 * fixture writes its content in SetUp and starts the kit only on the first call to Library(), so a
 * test can add or replace scenes first. Level() supplies one shared parent for the buildings a
 * test creates. The tests cover reading types, cell values and researches, opening buildings
 * through a research service, the creator registry and factory, model preloading, and the hidden
 * container of models. A second fixture starts with a missing or custom configuration and checks
 * the error lines captured from stderr.
 */
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGroundPlot.h"
#include "game/buildings/cResearchService.h"
#include "tests/buildings/BuildingContent.h"
#include "tests/graphics/models/GSceneTestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Each section has cases the tests rely on. The second "cafe" element replaces the first. The
// <note> and <other> elements are skipped. "snow" appears twice, so 40 replaces 25. The lift#2
// research lists its needs out of digit order and includes an empty building_7. Researches "a",
// "b" and "c" exist so that lift#2's needs resolve to real researches.
constexpr const char* kLibraryConfig = R"(<config>
    <building_config>
        <building name="hotel_button_0" pad_type="land" size="2, 2" income="10" materials="5" worker="2"
                  periodicity_buy_time="0" upgrade_cost_0="150" people="4"/>
        <note name="skipped"/>
        <building name="cafe" pad_type="water" size="1, 1" income="3" materials="2" worker="1"
                  periodicity_buy_time="0" upgrade_cost_0="40" menu="tea"/>
        <building name="cafe" pad_type="land" size="3, 1" income="6" materials="4" worker="2"
                  periodicity_buy_time="0" seats="9"/>
        <building name="ground" size="1, 1" income="0" materials="0" worker="0" periodicity_buy_time="0"/>
    </building_config>
    <cell_type_values>
        <cell_type_value cell_type="snow" value="25"/>
        <cell_type_value cell_type="rock" value="-50"/>
        <cell_type_value cell_type="snow" value="40"/>
        <other cell_type="ice" value="10"/>
    </cell_type_values>
    <researches>
        <research building="lift#2" time="30" money_time="300" money_fast="900"
                  building_3="c" building_0="a" building_7="" building_1="b"/>
        <research building="cafe" time="12.5"/>
        <research building="a"/>
        <research building="b"/>
        <research building="c"/>
    </researches>
</config>)";

// Records which researches were asked about and answers from a set.
class cRecordingResearch : public cResearchService
{
public:
    // The library's queries can be checked afterwards for both their names and their order.
    bool IsBuildingUnlocked(const std::string& research) const override
    {
        // Appends on every call, including repeated names, so the count of queries is visible as
        // well.
        asked.push_back(research);
        return unlocked.count(research) != 0;
    }
    std::set<std::string> unlocked;
    // Mutable because the const override still has to record each query.
    mutable std::vector<std::string> asked;
};

class BuildingLibraryTest : public ::testing::Test
{
protected:
    // The kit is not started here, so tests can write more scenes before Library() first starts
    // it.
    void SetUp() override
    {
        kit.WriteData("building_config.xml", kLibraryConfig);
        // The fixed models this content has are hotel_button_0 and ground_9_6; "cafe", "ground"
        // and "ground2_1" are written but only load when preloaded. building_bars and sell_bars
        // back GetBuildingBars and GetSellBars.
        BuildingContent::WriteScenes(kit, {"hotel_button_0", "cafe", "ground_9_6", "ground2_1", "ground",
                                           "building_bars", "sell_bars"});
        // The sale_sfx and buy_house_sfx scenes are the effects a model with a "pb" anchor
        // receives; the nested income/money object is looked up by path later.
        kit.WriteScene("sale_sfx", "<sale_sfx><object name=\"sale\"/></sale_sfx>");
        kit.WriteScene("buy_house_sfx", "<buy_house_sfx><object name=\"income\"><object name=\"money\"/></object>"
                                        "</buy_house_sfx>");
    }

    // The library reads its configuration and preloads fixed models during this first start, so
    // anything written after the first call is not part of that load.
    cBuildingLibrary& Library()
    {
        if (!kit.IsStarted())
            kit.Start();
        return *cBuildingLibrary::GetInstance();
    }
    // The object is created once and reused, so every building in a test gets the same level
    // object, which the tests compare with GetLevel.
    cGameObject& Level()
    {
        if (!m_pLevel)
            m_pLevel = new cGameObject("level", &GetSceneManager()->GetRoot());
        return *m_pLevel;
    }

    cGameLogicKit kit;
    cGameObject* m_pLevel = nullptr;
};

// Three types: the <note> is ignored, and the two "cafe" elements count once.
TEST_F(BuildingLibraryTest, ReadsTypesSkippingOtherElementsAndALaterTypeReplacesTheWholeRecord)
{
    cBuildingLibrary& library = Library();
    EXPECT_EQ(library.GetBuildingTypes().size(), 3u);
    EXPECT_EQ(library.FindBuildingType("skipped"), nullptr);
    const cBuildingType* cafe = library.FindBuildingType("cafe");
    ASSERT_NE(cafe, nullptr);
    EXPECT_EQ(cafe->m_padType, cBuildingType::PAD_LAND);
    EXPECT_EQ(cafe->m_sizeX, 3);
    // The later cafe element has no upgrade_cost_0, so the earlier value of 40 is not merged in.
    EXPECT_EQ(cafe->m_upgradeCost[0], 0) << "the later element's defaults, not the earlier one's value";
    EXPECT_EQ(cafe->GetAttribute("seats"), "9");
    EXPECT_EQ(cafe->GetAttribute("menu", "gone"), "gone") << "the attribute table is replaced too";
}

// Stored values are the file's numbers divided by 100: snow 40 becomes 0.40 and rock -50 becomes
// -0.5.
TEST_F(BuildingLibraryTest, CellTypeValuesAreHundredthsAndALaterValueReplaces)
{
    cBuildingLibrary& library = Library();
    // The value_or fallbacks differ from the expected values, so a missing entry fails the check
    // instead of passing by chance.
    EXPECT_FLOAT_EQ(library.GetCellTypeValue("snow").value_or(-1.0f), 0.40f);
    EXPECT_FLOAT_EQ(library.GetCellTypeValue("rock").value_or(0.0f), -0.5f);
    EXPECT_FALSE(library.GetCellTypeValue("ice").has_value()) << "only cell_type_value elements count";
    EXPECT_FALSE(library.GetCellTypeValue("sand").has_value());
}

// The prerequisites are read from building_N attributes in ascending digit order, not in attribute
// order.
TEST_F(BuildingLibraryTest, ResearchesKeepPricesAndPrerequisitesInDigitOrder)
{
    cBuildingLibrary& library = Library();
    const cResearchInfo* lift = library.FindResearch("lift#2");
    ASSERT_NE(lift, nullptr);
    EXPECT_FLOAT_EQ(lift->time, 30.0f);
    EXPECT_EQ(lift->money_time, 300);
    EXPECT_EQ(lift->money_fast, 900);
    // building_0="a", building_1="b" and building_3="c" give a, b, c. The empty building_7 adds no
    // entry.
    EXPECT_EQ(lift->prerequisites, (std::vector<std::string>{"a", "b", "c"}));
    const cResearchInfo* cafe = library.FindResearch("cafe");
    ASSERT_NE(cafe, nullptr);
    // A research that gives only a time gets 0 for both prices and no prerequisites.
    EXPECT_EQ(cafe->money_time, 0);
    EXPECT_TRUE(cafe->prerequisites.empty());
    EXPECT_EQ(library.FindResearch("hotel"), nullptr);
}

// A second LoadConfig on the running library clears the opened set but appends to existing
// prerequisite lists.
TEST_F(BuildingLibraryTest, ReadingAgainClearsTheOpenedSetAndAppendsPrerequisitesAgain)
{
    cBuildingLibrary& library = Library();
    library.OpenBuilding("cafe");
    library.LoadConfig();
    EXPECT_FALSE(library.IsBuildingOpened("cafe"));
    // Each of a, b and c is appended a second time, while the types stay at three because the same
    // names replace their records.
    EXPECT_EQ(library.FindResearch("lift#2")->prerequisites, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    EXPECT_EQ(library.GetBuildingTypes().size(), 3u);
}

// The service is set before anything is opened, so level lookups go through the recording stub.
TEST_F(BuildingLibraryTest, OpeningAResearchLevelOpensBothNamesAndTakesTheHighestUnlockedLevel)
{
    cRecordingResearch research;
    research.unlocked = {"hotel_button_0#1", "hotel_button_0#2"};
    cBuildingLibrary& library = Library();
    library.SetResearch(&research);
    EXPECT_FALSE(library.IsBuildingOpened("hotel_button_0"));

    // Opening a levelled name such as "hotel_button_0#2" also opens the base name before the '#'.
    library.OpenBuilding("hotel_button_0#2");
    EXPECT_TRUE(library.IsBuildingOpened("hotel_button_0#2"));
    EXPECT_TRUE(library.IsBuildingOpened("hotel_button_0"));
    EXPECT_EQ(library.GetResearchLevel("hotel_button_0"), 2);
    // The service is asked about #3 first and then #2, where it stops because #2 is unlocked; #1
    // is never asked. That is how the level of 2 is reached.
    EXPECT_EQ(research.asked, (std::vector<std::string>{"hotel_button_0#3", "hotel_button_0#2"}));

    research.unlocked.clear();
    library.OpenBuilding("cafe");
    // When no level is unlocked, the research level is 0, but the building still counts as opened.
    EXPECT_EQ(library.GetResearchLevel("cafe"), 0);
    EXPECT_TRUE(library.IsBuildingOpened("cafe"));
    EXPECT_FALSE(library.IsBuildingOpened("lift"));
    // Detaches the stack-local service, because otherwise the singleton would keep a pointer to it
    // after the test returns.
    library.SetResearch(nullptr);
}

// "ground" and "ground2_1" are not fixed models, so they must be preloaded before CreateBuilding
// can build them.
TEST_F(BuildingLibraryTest, TheFactoryDispatchesByName)
{
    cBuildingLibrary& library = Library();
    library.PreloadModel("ground");
    library.PreloadModel("ground2_1");
    // A sized plot name such as ground_9_6 makes a cGroundPlot. The plot is named and typed
    // "ground" but built from ground_9_6's model, which is why it has a roof.
    const std::unique_ptr<cBuilding> plot(library.CreateBuilding("ground_9_6", &Level()));
    ASSERT_NE(plot, nullptr);
    EXPECT_NE(dynamic_cast<cGroundPlot*>(plot.get()), nullptr);
    EXPECT_EQ(plot->GetName(), "ground");
    EXPECT_EQ(plot->GetType(), library.FindBuildingType("ground"));
    EXPECT_NE(plot->FindChild("roof"), nullptr) << "built from the model of the sized name";
    EXPECT_EQ(plot->GetLevel(), &Level());

    // Names without the size suffix go through the ordinary path and keep their own names.
    for (const char* name : {"ground", "ground2_1"})
    {
        const std::unique_ptr<cBuilding> plain(library.CreateBuilding(name, &Level()));
        ASSERT_NE(plain, nullptr) << name;
        EXPECT_EQ(dynamic_cast<cGroundPlot*>(plain.get()), nullptr) << name;
        EXPECT_EQ(plain->GetName(), name);
    }
}

// Matches the creator signature the registry takes, and tags the result so a test can tell which
// creator made a building.
cBuilding* MakeMarkedBuilding(const std::string& typeName, cGameObject* parent)
{
    cBuilding* building = new cBuilding(typeName, parent);
    building->SetProperty("made_by", "creator");
    return building;
}

cBuilding* MakeOtherBuilding(const std::string& typeName, cGameObject* parent)
{
    cBuilding* building = new cBuilding(typeName, parent);
    building->SetProperty("made_by", "newer");
    return building;
}

// "cafe" is not a fixed model, so it is preloaded first; without a model, creation returns null
// even with a creator registered.
TEST_F(BuildingLibraryTest, RegisteredCreatorsMakeTheirBuildingsAndTheNewestRegistrationWins)
{
    cBuildingLibrary& library = Library();
    library.PreloadModel("cafe");
    cBuildingCreatorRegistry& creators = library.GetCreators();
    cBuildingLibrary::RegisterCreator(creators, "cafe", MakeMarkedBuilding);
    const std::unique_ptr<cBuilding> cafe(library.CreateBuilding("cafe", &Level()));
    ASSERT_NE(cafe, nullptr);
    EXPECT_EQ(cafe->GetPropertyString("made_by"), "creator");
    // The value of 4 comes from the later cafe type, so a registered creator's building still gets
    // its type's figures.
    EXPECT_EQ(cafe->GetMaterialsCost(), 4);

    // Find returns the index of the newest registration, so re-registering gives a new index
    // instead of overwriting the old one.
    const int32_t first = creators.Find("cafe");
    cBuildingLibrary::RegisterCreator(creators, "cafe", MakeOtherBuilding);
    EXPECT_NE(creators.Find("cafe"), first);
    const std::unique_ptr<cBuilding> newer(library.CreateBuilding("cafe", &Level()));
    EXPECT_EQ(newer->GetPropertyString("made_by"), "newer");
    // Creating through the stored old index still runs MakeMarkedBuilding, so old indices stay
    // valid after newer registrations.
    const std::unique_ptr<cBuilding> older(cBuildingLibrary::CreateRegistered(creators, &Level(), "cafe", first));
    EXPECT_EQ(older->GetPropertyString("made_by"), "creator") << "an old index keeps its creator";

    // Indices out of range on either side (-1 below, 1000 above) yield null.
    EXPECT_EQ(cBuildingLibrary::CreateRegistered(creators, &Level(), "cafe", -1), nullptr);
    EXPECT_EQ(cBuildingLibrary::CreateRegistered(creators, &Level(), "cafe", 1000), nullptr);

    const std::unique_ptr<cBuilding> hotel(library.CreateBuilding("hotel_button_0", &Level()));
    EXPECT_EQ(hotel->GetPropertyString("made_by"), "") << "a name without a creator is a plain building";
    // The sell price of 150 equals hotel_button_0's upgrade_cost_0 in the configuration.
    EXPECT_EQ(hotel->GetSellPrice(), 150);
}

// The effect scenes are attached under the model's "pb" anchor, so their objects appear as
// pb/sfx/..., never as a direct child of the building.
TEST_F(BuildingLibraryTest, AModelWithAProgressAnchorGetsTheSaleEffectsAndTheBuildingStartsWorking)
{
    const std::unique_ptr<cBuilding> hotel(Library().CreateBuilding("hotel_button_0", &Level()));
    ASSERT_NE(hotel, nullptr);
    EXPECT_NE(hotel->FindByPath("pb/sfx/sale"), nullptr);
    EXPECT_NE(hotel->FindByPath("pb/sfx/income/money"), nullptr);
    EXPECT_EQ(hotel->FindChild("sfx"), nullptr);
}

// A motion "sway" is built in memory from 0 to 10, written as a model, and referenced by two parts
// of a new hotel_button_1 scene.
TEST_F(BuildingLibraryTest, ANewBuildingPlaysItsWorkingMotion)
{
    ModelDescription sway;
    sway.motions.push_back(ModelMotion{"sway", {0.0f, 10.0f}, {{0, 0, 0}, {10, 0, 0}}, {}, {}, {}});
    kit.WriteData("models/sway.gscene", gscene_test::FileOf(sway));
    // Only "sign" defines a "working" range. "flag" has only "idle", so it checks that a new
    // building starts "working" only where the range exists.
    kit.WriteScene("hotel_button_1", R"(<hotel_button_1>
    <object name="sign" motion="sway.sway">
        <add_motion name="idle" first="0" last="0" length="0"/>
        <add_motion name="working" first="0" last="10" length="1" loop="true"/>
    </object>
    <object name="flag" motion="sway.sway"><add_motion name="idle" first="0" last="0" length="0"/></object>
</hotel_button_1>)");
    const std::unique_ptr<cBuilding> hotel(Library().CreateBuilding("hotel_button_1", &Level()));
    ASSERT_NE(hotel, nullptr);
    EXPECT_TRUE(hotel->FindChild("sign")->IsMotionPlayingByName("working"));
    EXPECT_FALSE(hotel->FindChild("flag")->IsMotionPlaying()) << "a part without the range keeps still";
    EXPECT_TRUE(hotel->IsMotionPlayingByName("working"));
}

// The plain scene still gives the building its body, but nothing named "sfx" appears anywhere
// below it.
TEST_F(BuildingLibraryTest, AModelWithoutAProgressAnchorGetsNoEffects)
{
    kit.WriteScene("hotel_button_1", BuildingContent::PlainScene("hotel_button_1"));
    const std::unique_ptr<cBuilding> hotel(Library().CreateBuilding("hotel_button_1", &Level()));
    ASSERT_NE(hotel, nullptr);
    EXPECT_NE(hotel->FindChild("body"), nullptr);
    EXPECT_EQ(hotel->FindDescendant("sfx"), nullptr);
}

// "lift" has a creator but no preloaded model, while "ground_7_7" has neither; both return null.
TEST_F(BuildingLibraryTest, ANameWithoutAPreloadedModelCreatesNothingWithALogLine)
{
    cBuildingLibrary& library = Library();
    cBuildingLibrary::RegisterCreator(library.GetCreators(), "lift", MakeMarkedBuilding);
    CaptureStderr();
    EXPECT_EQ(library.CreateBuilding("lift", &Level()), nullptr);
    // Its log line is not checked here; only lift's is.
    EXPECT_EQ(library.CreateBuilding("ground_7_7", &Level()), nullptr);
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("Building \"lift\" has no preloaded model"), std::string::npos) << log;
    EXPECT_TRUE(Level().GetChildren().IsEmpty()) << "no creator ran and nothing was left under the level";
}

// The lift scene exists before start, but it is not a fixed name, so it stays unloaded until
// PreloadModel asks for it.
TEST_F(BuildingLibraryTest, PreloadingAddsModelsAndSkipsNamesTheContentLacks)
{
    kit.WriteScene("lift", BuildingContent::BuildingScene("lift"));
    cBuildingLibrary& library = Library();
    EXPECT_NE(library.FindModel("hotel_button_0"), nullptr);
    EXPECT_NE(library.FindModel("ground_9_6"), nullptr);
    EXPECT_EQ(library.FindModel("hotel_button_1"), nullptr) << "a fixed name the content lacks";
    EXPECT_EQ(library.FindModel("cafe"), nullptr) << "only the fixed names and the ones asked for";
    EXPECT_NE(library.GetBuildingBars(), nullptr);
    EXPECT_NE(library.GetSellBars(), nullptr);
    // SetUp writes no repairing_bars scene, so this getter returns null.
    EXPECT_EQ(library.GetRepairingBars(), nullptr);

    CaptureStderr();
    // A name with no scene logs a line and adds nothing, so FindModel still fails afterwards.
    library.PreloadModel("nothing");
    EXPECT_NE(GetCapturedStderr().find("\"nothing\" is not in the content"), std::string::npos);
    EXPECT_EQ(library.FindModel("nothing"), nullptr);
    library.PreloadModel("lift");
    EXPECT_NE(library.FindModel("lift"), nullptr);
}

// The fixed building models the content lacks (here every level above the first, and four of the six plots) are
// named in one line at the start, not one line each.
TEST_F(BuildingLibraryTest, TheFixedModelsTheContentLacksAreNamedInOneLine)
{
    // Capture starts before the first Library() call, because the fixed models are preloaded while
    // it runs.
    CaptureStderr();
    Library();
    const std::string log = GetCapturedStderr();
    const std::string marker = "Building models not in the content, not preloaded: ";
    const size_t at = log.find(marker);
    ASSERT_NE(at, std::string::npos) << log;
    // Searching again from one past the first match checks that the marker occurs exactly once.
    EXPECT_EQ(log.find(marker, at + 1), std::string::npos) << log;
    // Cuts the log at the next newline after the marker, so the comparison covers exactly that one
    // line.
    const std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_EQ(line, marker + "hotel_button_1, hotel_button_2, hotel_button_3, hotel_button_4, income_button_0, "
                             "income_button_1, income_button_2, income_button_3, income_button_4, income_button_5, "
                             "raiting_button_0, raiting_button_1, raiting_button_2, raiting_button_3, "
                             "raiting_button_4, raiting_button_5, ground_3_3, ground_4_4, ground_5_5, ground_6_6, "
                             "ground_9_5");
    // The missing fixed names are reported only in the joint line; no per-name "is not in the
    // content" lines appear at startup.
    EXPECT_EQ(log.find("is not in the content"), std::string::npos) << log;
}

// The container sits at (-1000, -1000, 1000), away from the visible scene, and holds one hidden
// copy of each preloaded model.
TEST_F(BuildingLibraryTest, TheContainerHoldsOneHiddenCopyPerModelOutOfView)
{
    cBuildingLibrary& library = Library();
    cGameObject panel("panel", nullptr);
    cGameObject* container = library.GetBuildingsContainer(&panel);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetName(), "buildings");
    EXPECT_EQ(container->GetParent(), &panel);
    // Once made, the container is returned even for a null parent.
    EXPECT_EQ(library.GetBuildingsContainer(nullptr), container) << "made once";
    const cVector3 at = container->GetNode().GetLocalMatrix().GetTranslation();
    EXPECT_FLOAT_EQ(at.x, -1000.0f);
    EXPECT_FLOAT_EQ(at.y, -1000.0f);
    EXPECT_FLOAT_EQ(at.z, 1000.0f);

    cGameObject* copy = container->FindChild("hotel_button_0");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsVisible());
    for (const char* part : {"builds", "parent", "lux", "light"})
        EXPECT_FALSE(copy->FindChild(part)->IsVisible()) << part;
    EXPECT_TRUE(copy->FindChild("roof")->IsVisible());
    EXPECT_TRUE(copy->FindChild("pb")->IsVisible());
    EXPECT_EQ(container->GetChildren().Size(), 2u) << "the fixed models the content has: hotel_button_0, ground_9_6";

    library.PreloadModel("cafe");
    // Preloading the same name twice still adds only one copy to an existing container.
    library.PreloadModel("cafe");
    EXPECT_EQ(container->GetChildren().Size(), 3u) << "a model preloaded later joins once";
    EXPECT_FALSE(container->FindChild("cafe")->IsVisible());
}

// A first request with no parent logs "needs a parent" and returns null. A later request with a
// parent still makes the container.
TEST_F(BuildingLibraryTest, TheContainerIsNotMadeWithoutAParent)
{
    cBuildingLibrary& library = Library();
    CaptureStderr();
    EXPECT_EQ(library.GetBuildingsContainer(nullptr), nullptr);
    EXPECT_NE(GetCapturedStderr().find("needs a parent"), std::string::npos);
    cGameObject panel("panel", nullptr);
    EXPECT_NE(library.GetBuildingsContainer(&panel), nullptr);
}

// The container's parent is destroyed at the end of this block, which takes the container with it.
TEST_F(BuildingLibraryTest, TheLibraryForgetsAContainerItsOwnerDestroyed)
{
    cBuildingLibrary& library = Library();
    {
        cGameObject panel("panel", nullptr);
        library.GetBuildingsContainer(&panel);
    }
    // The library drops its pointer to the destroyed container, so the PreloadModel call below
    // does not touch it.
    EXPECT_EQ(library.FindBuildingsContainer(), nullptr);
    library.PreloadModel("cafe");
    cGameObject panel("panel", nullptr);
    EXPECT_NE(library.GetBuildingsContainer(&panel), nullptr);
}

// Has no SetUp, so each test writes its own configuration, or none, before Start.
class BuildingLibraryContentErrors : public ::testing::Test
{
protected:
    cGameLogicKit kit;
};

TEST_F(BuildingLibraryContentErrors, AMissingConfigurationIsLoggedAndLeavesEmptyTables)
{
    kit.Start();
    // Capture starts after Start, yet the line is found, so the configuration is read when
    // GetInstance first runs.
    CaptureStderr();
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    EXPECT_NE(GetCapturedStderr().find("\"building_config\" is missing"), std::string::npos);
    EXPECT_TRUE(library->GetBuildingTypes().empty());
    EXPECT_EQ(library->CreateBuilding("cafe", &GetSceneManager()->GetRoot()), nullptr);
}

// With no building_config element, none of the file is read; the cell values written in it are
// dropped too.
TEST_F(BuildingLibraryContentErrors, AConfigurationWithoutTheTypeListReadsNothing)
{
    kit.WriteData("building_config.xml", R"(<config><cell_type_values>
        <cell_type_value cell_type="snow" value="25"/></cell_type_values></config>)");
    kit.Start();
    CaptureStderr();
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    EXPECT_NE(GetCapturedStderr().find("has no element building_config"), std::string::npos);
    EXPECT_TRUE(library->GetBuildingTypes().empty());
    EXPECT_FALSE(library->GetCellTypeValue("snow").has_value());
}

// A research table's time or price outside what the game serves leaves that research out, and a cell type's value
// outside its range that cell type; each with a line naming the file, the field and the value.
TEST_F(BuildingLibraryContentErrors, ResearchTimesPricesAndCellValuesOutsideTheirRangesAreLeftOut)
{
    // Accepted: "fair", with a time of 1e6, 1e9 for money_time and 0 for money_fast; and moss "
    // 1.5e1 ", whose padding is allowed and which reads as 15 (0.15). Refused: inf and nan,
    // 2147483647 for money_fast, a negative price, and text with trailing characters or a hex
    // prefix.
    kit.WriteData("building_config.xml", R"(<config><building_config/>
        <cell_type_values><cell_type_value cell_type="snow" value="nan"/><cell_type_value cell_type="rock" value="-50"/>
        <cell_type_value cell_type="ice" value="25abc"/><cell_type_value cell_type="moss" value=" 1.5e1 "/>
        </cell_type_values>
        <researches>
            <research building="slow" time="inf" money_time="1"/>
            <research building="dear" time="10" money_fast="2147483647"/>
            <research building="free" time="10" money_time="-5"/>
            <research building="fair" time="1000000" money_time="1000000000" money_fast="0"/>
            <research building="gift" time="10" money_time="inf"/>
            <research building="nothing" time="10" money_fast="nan"/>
            <research building="words" time="10" money_time="100" money_fast="a lot"/>
            <research building="tail" time="60abc" money_time="100"/>
            <research building="hex" time="0x10" money_time="100"/>
        </researches></config>)");
    kit.Start();
    CaptureStderr();
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    const std::string log = GetCapturedStderr();
    for (const char* refused : {"slow", "dear", "free", "gift", "nothing", "words", "tail", "hex"})
        EXPECT_EQ(library->FindResearch(refused), nullptr) << refused;
    ASSERT_NE(library->FindResearch("fair"), nullptr);
    EXPECT_EQ(library->FindResearch("fair")->money_time, 1000000000);
    EXPECT_FALSE(library->GetCellTypeValue("snow").has_value());
    EXPECT_FLOAT_EQ(library->GetCellTypeValue("rock").value_or(0.0f), -0.5f);
    EXPECT_FALSE(library->GetCellTypeValue("ice").has_value()) << "not 25 for \"25abc\"";
    // " 1.5e1 " reads as 15 despite the surrounding blanks, and is stored as 0.15.
    EXPECT_FLOAT_EQ(library->GetCellTypeValue("moss").value_or(0.0f), 0.15f);
    for (const char* field :
         {"researches/research[slow]/time is inf", "researches/research[dear]/money_fast is 2147483647",
          "researches/research[free]/money_time is -5", "cell_type_values/cell_type_value[snow]/value is nan",
          // A price that is no number would read as 0: the research for nothing.
          "researches/research[gift]/money_time is \"inf\", which is no number; the research is left out",
          "researches/research[nothing]/money_fast is \"nan\", which is no number",
          "researches/research[words]/money_fast is \"a lot\", which is no number",
          // A time that only starts with a number would read as that start: 60 for "60abc", 0 for "0x10".
          "researches/research[tail]/time is \"60abc\", which is no number; the research is left out",
          "researches/research[hex]/time is \"0x10\", which is no number",
          "cell_type_values/cell_type_value[ice]/value is \"25abc\", which is no number; the cell type is left out"})
        EXPECT_NE(log.find(std::string("building_config.xml: ") + field), std::string::npos) << field << "\n" << log;
}

// Researches whose prerequisites lead back to themselves can never be bought: the cycle's researches are left out,
// with a line naming both keys of the prerequisite that closes it; a research that only needs one of them stays.
TEST_F(BuildingLibraryContentErrors, ResearchesOnACycleOfPrerequisitesAreLeftOutNamingBothKeys)
{
    // why names the case in the trace. kept is the expected set of research names in GetResearches
    // iteration order, which is ascending by name (see the diamond case). logged is the expected
    // cycle line, or null when no "needs" line may appear.
    const struct
    {
        const char* why;
        const char* researches;
        std::vector<std::string> kept;
        const char* logged;
    } cases[] = {
        {"itself", R"(<research building="a" building_0="a"/><research building="b"/>)", {"b"},
         "researches/research[a] needs \"a\", itself"},
        {"two", R"(<research building="a" building_1="b"/><research building="b" building_0="a"/>
                   <research building="c" building_0="a"/>)",
         {"c"}, "researches/research[b] needs \"a\", which needs \"b\" in turn"},
        {"three behind a sound start", R"(<research building="start" building_0="x"/>
                   <research building="x" building_0="y"/><research building="y" building_0="z"/>
                   <research building="z" building_3="x"/>)",
         {"start"}, "researches/research[z] needs \"x\", which needs \"z\" in turn"},
        // Two ways to one research are no cycle.
        {"a diamond", R"(<research building="top" building_0="left" building_1="right"/>
                   <research building="left" building_0="base"/><research building="right" building_0="base"/>
                   <research building="base" building_0="elsewhere"/><research building="elsewhere"/>)",
         {"base", "elsewhere", "left", "right", "top"}, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        // A fresh kit for each case, so the singleton reads only that case's configuration.
        cGameLogicKit world;
        world.WriteData("building_config.xml",
                        std::string("<config><building_config/><researches>") + c.researches + "</researches></config>");
        world.Start();
        CaptureStderr();
        cBuildingLibrary* library = cBuildingLibrary::GetInstance();
        const std::string log = GetCapturedStderr();
        std::vector<std::string> kept;
        for (const auto& entry : library->GetResearches())
            kept.push_back(entry.first);
        EXPECT_EQ(kept, c.kept);
        if (c.logged)
            EXPECT_NE(log.find(std::string("building_config.xml: ") + c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("needs"), std::string::npos) << log;
    }
}

// A research that needs what no research of the file is would be sold against a need nothing meets as written (a
// key with a blank, a level with more after it, a name no research has): it is left out, with a line naming the
// file, the research and the need, as a route's is. A need the file names but left out for its numbers is a
// research all the same.
TEST_F(BuildingLibraryContentErrors, AResearchThatNeedsWhatIsNoResearchIsLeftOutNamingTheNeed)
{
    // #2 needs #1, which exists, so both are kept. "blank" has a leading space and "trailing" has
    // characters after the level, so neither matches a key exactly. "unknown" has one valid need
    // and one unknown one.
    kit.WriteData("building_config.xml", R"(<config><building_config/><researches>
        <research building="hotel_button_0#1" money_time="10"/>
        <research building="hotel_button_0#2" money_time="20" building_0="hotel_button_0#1"/>
        <research building="blank" building_0=" hotel_button_0#2"/>
        <research building="trailing" building_0="hotel_button_0#1x"/>
        <research building="unknown" building_1="hotel_button_0#1" building_2="nope#1"/>
        <research building="damaged" money_time="0x10"/>
        <research building="after_damaged" building_0="damaged"/>
        </researches></config>)");
    kit.Start();
    CaptureStderr();
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    const std::string log = GetCapturedStderr();
    std::vector<std::string> kept;
    for (const auto& entry : library->GetResearches())
        kept.push_back(entry.first);
    // The expected names are in ascending order, matching GetResearches iteration; "damaged" is
    // missing because of its own refused number.
    EXPECT_EQ(kept, (std::vector<std::string>{"after_damaged", "hotel_button_0#1", "hotel_button_0#2"}));
    for (const auto& [research, need] : {std::pair{"blank", " hotel_button_0#2"},
                                         {"trailing", "hotel_button_0#1x"},
                                         {"unknown", "nope#1"}})
        EXPECT_NE(log.find(std::string("building_config.xml: researches/research[") + research + "] needs \"" + need +
                           "\", which is no research; the research \"" + research +
                           "\" can never be bought and is left out"),
                  std::string::npos)
            << research << "\n"
            << log;
    // Needing a research that was dropped for its numbers logs no "needs" line.
    EXPECT_EQ(log.find("research[after_damaged] needs"), std::string::npos) << log;
}

// The library hands the configuration's file to the type reader: a damaged type's numbers are named with it, and
// the type keeps the values it reads as if they were not given.
TEST_F(BuildingLibraryContentErrors, ATypesNumbersOutsideTheirRangesAreNamedWithTheConfigurationsFile)
{
    // Every field of "huge" is out of range in one way or another: too large, negative, nan or
    // overflowing. The type is still kept, with each refused field at its default.
    kit.WriteData("building_config.xml", R"(<config><building_config>
        <building name="huge" size="100000, 100000" income="2147483647" materials="-1" worker="99999"
                  periodicity_buy_time="nan" building_time="1e30" upgrade_cost_1="2147483647" max_people="-1"/>
        </building_config></config>)");
    kit.Start();
    CaptureStderr();
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    const std::string log = GetCapturedStderr();
    const cBuildingType* huge = library->FindBuildingType("huge");
    ASSERT_NE(huge, nullptr) << "the type stays, with its refused numbers left out";
    EXPECT_EQ(huge->m_sizeX, 1) << "the first type's size starts at one cell";
    EXPECT_EQ(huge->m_sizeY, 1);
    EXPECT_EQ(huge->m_income, 0);
    EXPECT_EQ(huge->m_materials, 0);
    EXPECT_EQ(huge->m_worker, 0);
    EXPECT_FLOAT_EQ(huge->m_buyPeriodicity, 0.0f) << "no sale every frame";
    // A refused building_time leaves the default of 5.
    EXPECT_FLOAT_EQ(huge->m_buildingTime, 5.0f);
    EXPECT_EQ(huge->m_upgradeCost[1], 0);
    EXPECT_EQ(huge->GetAttribute("max_people", "none"), "none");
    // "1e+30" is logged for the file's "1e30", which shows the number is printed from its parsed
    // value, not copied from the text.
    for (const char* field : {"size is 100000", "income is 2147483647", "materials is -1", "worker is 99999",
                              "periodicity_buy_time is nan", "building_time is 1e+30", "upgrade_cost_1 is 2147483647",
                              "max_people is -1"})
        EXPECT_NE(log.find(std::string("building_config.xml: building_config/building[huge]/") + field),
                  std::string::npos)
            << field << "\n" << log;
}

} // namespace
