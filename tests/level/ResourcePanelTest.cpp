/*
 * Exercises cResourcePanel, which shows money, workers, materials, tourists, income, medal times
 * and a money popup. It builds a tree of named objects under a "game_panel" object, drives the
 * panel's methods and reads back the objects' text, visibility and colour along with the current
 * game state's ledger. ResourcePanelTest writes a car model, a one-hotel building config and the
 * hotel's scene, starts the kit, makes its own cGameState current and installs cColourPanel as the
 * game panel service, all before the panel is built. cIncomePanelScene instead loads a real
 * interface scene whose "income" motion times each income cycle as the kit steps it. The checks
 * cover clamping at the integer limits, the popup's states, time texts, medal limits, income
 * cycles at several frame rates, the rebuilding of cars, reset, ledger-change notices and the
 * shortage warning colour.
 */
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cWorkCar.h"
#include "game/progress/cGameState.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/level/cHotelField.h"
#include "tools/model_writer/GSceneWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Every object the resources panel looks up, below a stand-in for the control panel.
const char* const kPanelPaths[] = {
    "small_money", "money_icon/money", "back_5/worker_icon/worker", "page_5/worker_big_icon/worker",
    "back_4/material_icon/material", "page_4/material_big_icon/material", "back_4/no_material", "page_4/no_material",
    "income_progress", "income", "back_0/tourist/tourist", "page_0/tourist_big_icon/tourist", "back_1/bag_icon/bag",
    "page_1/bag_big_icon/bag", "back_1/bag_animated", "page_1/bag_animated", "line/gold", "line/silver",
    "line/bronze", "line/cur_time", "line/goal_time", "line/plus", "line/minus"};

// A hotel type with three places, for the shortage warning.
constexpr const char* kPanelConfig = R"(<config><building_config>
    <building name="hotel_button_0" pad_type="land" size="1, 1" income="0" materials="1" worker="1"
        periodicity_buy_time="0" max_people="3"/>
</building_config></config>)";

// Makes each step of the path that is not there yet.
cGameObject* MakePath(cGameObject& root, const std::string& path)
{
    // Walks the path one '/'-separated name at a time from root, reusing a child of that name when
    // FindChild finds one and creating it under the current object otherwise, so "line/gold" and
    // "line/silver" share one "line" object.
    cGameObject* object = &root;
    size_t begin = 0;
    // The loop runs once past the last '/' so the final name is handled: for "line/gold" it takes
    // "line" (end 4, begin 5), then "gold" (end 9, begin 10), and stops.
    while (begin <= path.size())
    {
        // find returns npos for the last name, and min turns that into the path's end.
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        cGameObject* child = object->FindChild(name);
        object = child ? child : new cGameObject(name, object);
        begin = end + 1;
    }
    return object;
}

// A panel whose colours a test sets.
class cColourPanel : public cSilentGamePanel
{
public:
    // The index is not range-checked, so it must be 0, 1 or 2.
    const cColor& GetColour(int index) const override { return colours[index]; }
    // Each colour is a single pure channel, so one component read back from a node tells which
    // index the panel applied: red for 0, green for 1, blue for 2.
    cColor colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
};

class ResourcePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Scenes and data are written before kit.Start so they are in place when it starts; the
        // panel makes cars from the car model, and the hotel scene and config feed the shortage
        // cases.
        kit.WriteScene(cWorkCar::kModel, "<car_work><object name=\"body\"/></car_work>");
        kit.WriteData("building_config.xml", kPanelConfig);
        kit.WriteScene("hotel_button_0", "<hotel_button_0><object name=\"parent\"/></hotel_button_0>");
        kit.Start();
        // The panel reads the ledger of the current game state, so this state is made current
        // before the panel is built.
        state.MakeCurrent();
        // The optional holds the scoped registration, so cColourPanel stays installed until the
        // fixture is destroyed.
        installedPanel.emplace(GamePanelSlot(), &service);
        cBuildingLibrary::GetInstance()->PreloadModel("hotel_button_0");
        // The panel is built only after every path in kPanelPaths exists under owner, so each
        // lookup it makes finds its object.
        owner = new cGameObject("game_panel", &GetSceneManager()->GetRoot());
        for (const char* path : kPanelPaths)
            MakePath(*owner, path);
        panel = std::make_unique<cResourcePanel>(*owner);
    }
    // This runs before any member is destroyed; with member order alone, installedPanel would go
    // first and the panel would be destroyed after the colour service had been removed.
    void TearDown() override { panel.reset(); }

    // Both helpers dereference what FindByPath returns, so they accept only paths that SetUp made.
    std::string Text(const char* path) { return owner->FindByPath(path)->GetPropertyString("text"); }
    bool Visible(const char* path) { return owner->FindByPath(path)->IsVisible(); }

    cGameLogicKit kit;
    cGameState state;
    cColourPanel service;
    cGameObject* owner = nullptr;
    std::unique_ptr<cResourcePanel> panel;
    std::optional<cScopedService<cGamePanelService>> installedPanel;
};

TEST_F(ResourcePanelTest, MoneyChangesMoveTheBalanceWithinTheIntegerLimitsAndShowThePopupUnlessSilentOrZero)
{
    struct sCase
    {
        int32_t before, amount;
        bool silent;
        int32_t after;
        const char* popupText; // null: no popup
        const char* font;
    };
    const sCase cases[] = {
        {100, 25, false, 125, "+25", "39"},
        {100, -130, false, -30, "-130", "40"}, // money may go below zero
        {100, 0, false, 100, nullptr, nullptr},
        {100, 40, true, 140, nullptr, nullptr},
        {INT32_MAX - 5, 10, true, INT32_MAX, nullptr, nullptr}, // stops at the top instead of wrapping
        {INT32_MIN + 5, -10, true, INT32_MIN, nullptr, nullptr},
    };
    for (const sCase& c : cases)
    {
        // Reset hides the previous case's popup, so each case's popup check stands on its own.
        panel->Reset();
        state.GetLedger().Set(cLedger::eItem::Money, c.before);
        // Setting the ledger can raise the change flag by itself, so the flag is cleared after Set
        // and the value checked below comes from AddMoney alone.
        panel->ClearResourcesChanged();
        panel->AddMoney(c.amount, c.silent);
        const std::string label = std::to_string(c.before) + " + " + std::to_string(c.amount);
        EXPECT_EQ(state.GetLedger().GetMoney(), c.after) << label;
        EXPECT_EQ(Text("money_icon/money"), std::to_string(c.after)) << label;
        EXPECT_TRUE(panel->IsResourcesChanged()) << label << ": even a change of 0 asks for a page refresh";
        EXPECT_EQ(Visible("small_money"), c.popupText != nullptr) << label;
        if (!c.popupText)
            continue;
        EXPECT_EQ(Text("small_money"), c.popupText) << label;
        EXPECT_EQ(owner->FindChild("small_money")->GetPropertyString("font_id"), c.font) << label;
        EXPECT_EQ(panel->GetPopupState(), cResourcePanel::POPUP_APPEAR) << label;
    }
}

TEST_F(ResourcePanelTest, ThePopupRunsAppearWorkingDisappearAndHides)
{
    // A gain of 5 that is not silent opens the popup in POPUP_APPEAR.
    panel->AddMoney(5, false);
    // The popup's objects play nothing here, so each state ends at the next step.
    const cResourcePanel::ePopupState expected[] = {cResourcePanel::POPUP_WORKING, cResourcePanel::POPUP_DISAPPEAR,
                                                    cResourcePanel::POPUP_IDLE};
    for (cResourcePanel::ePopupState next : expected)
    {
        EXPECT_TRUE(Visible("small_money"));
        panel->Update(cGameLogicKit::kFrameTime);
        EXPECT_EQ(panel->GetPopupState(), next);
    }
    // Once POPUP_IDLE is reached, the popup object is hidden again.
    EXPECT_FALSE(Visible("small_money"));
}

TEST_F(ResourcePanelTest, TimeTextsShowMinutesAndSecondsAndHideFromAnHour)
{
    // 3599.9 shows 59:59, so seconds are cut off, not rounded; an hour or more, 1e30 and NaN hide
    // the text, and every negative time shows 00:00.
    const struct
    {
        float seconds;
        const char* text; // null: hidden
    } cases[] = {{0.0f, "00:00"}, {65.0f, "01:05"}, {307.0f, "05:07"}, {3599.9f, "59:59"}, {3600.0f, nullptr},
                 {1e30f, nullptr}, {NAN, nullptr}, {-30.0f, "00:00"}, {-1e30f, "00:00"}, {-INFINITY, "00:00"}};
    // A lone object is enough, since SetTimeText writes only the object it is given.
    cGameObject text("time");
    for (const auto& c : cases)
    {
        // Visibility is restored each case so that a text hidden by the previous case cannot pass
        // a case that expects it shown.
        text.SetVisible(true);
        SetTimeText(c.seconds, &text);
        EXPECT_EQ(text.IsVisible(), c.text != nullptr) << c.seconds;
        if (c.text)
        {
            EXPECT_EQ(text.GetPropertyString("text"), c.text) << c.seconds;
        }
    }
    // A null target is accepted and nothing is written.
    SetTimeText(10.0f, nullptr);
}

TEST_F(ResourcePanelTest, TheMedalComparesWholeSecondsAndEqualityStillEarnsIt)
{
    // The gold, silver and bronze limits in seconds, in that order.
    panel->GetMedalTimes() = {95.0f, 120.0f, 180.0f};
    // The level time is cut to whole seconds before comparing: 95.9 counts as 95, equal to the
    // gold limit, so it still earns gold, while 96.0 is past it; 180.99 counts as 180 and earns
    // bronze.
    const struct
    {
        float time;
        int32_t medal;
    } cases[] = {{95.9f, cResourcePanel::kGold},   {96.0f, cResourcePanel::kSilver},
                 {120.5f, cResourcePanel::kSilver}, {180.99f, cResourcePanel::kBronze},
                 {181.0f, cResourcePanel::kNoMedal}, {1e30f, cResourcePanel::kNoMedal}};
    for (const auto& c : cases)
    {
        state.m_fLevelTime = c.time;
        EXPECT_EQ(panel->GetMedal(), c.medal) << c.time;
    }
}

TEST_F(ResourcePanelTest, TheMedalLineShowsTheMedalStillReachableAndItsTimeLimit)
{
    panel->GetMedalTimes() = {60.0f, 120.0f, 180.0f};
    // At 65 s the 60 s gold limit has passed, so silver is the medal still reachable, and its 120
    // s limit shows as 02:00.
    state.m_fLevelTime = 65.0f;
    panel->Update(cGameLogicKit::kFrameTime);
    EXPECT_FALSE(Visible("line/gold"));
    EXPECT_TRUE(Visible("line/silver"));
    EXPECT_FALSE(Visible("line/bronze"));
    EXPECT_EQ(Text("line/cur_time"), "01:05");
    EXPECT_EQ(Text("line/goal_time"), "02:00");

    // 200 s is past the 180 s bronze limit, so every medal and the goal time are hidden and only
    // the current time stays.
    state.m_fLevelTime = 200.0f;
    panel->Update(cGameLogicKit::kFrameTime);
    for (const char* line : {"line/gold", "line/silver", "line/bronze", "line/goal_time"})
        EXPECT_FALSE(Visible(line)) << line << ": no medal is reachable any more";
    EXPECT_TRUE(Visible("line/cur_time"));
}

// A control panel built from a scene whose "income_progress" times the cycle with an "income" motion of the given
// length in seconds (none for an empty length), with the money text; the level pays 7 a cycle.
class cIncomePanelScene
{
public:
    explicit cIncomePanelScene(const std::string& cycleLength)
    {
        // A "slide" motion from 0 to 20 for income_progress to play; the "income" motion is
        // defined over that same span with the given length, which sets how long a cycle lasts.
        ModelDescription moves;
        moves.motions.push_back(ModelMotion{"slide", {0.0f, 20.0f}, {{0, 0, 0}, {20, 0, 0}}, {}, {}, {}});
        kit.WriteData("models/moves.gscene", WriteGScene(BuildGSceneModel(moves)));
        // An empty length leaves add_motion out, so the scene has no "income" motion at all.
        const std::string cycle =
            cycleLength.empty() ? ""
                                : R"(<add_motion name="income" first="0" last="20" length=")" + cycleLength + R"("/>)";
        kit.WriteScene("interface", R"(<interface><object name="income_progress" motion="moves.slide">)" + cycle +
                                        R"(</object><object name="money_icon"><object name="money"/></object>
            </interface>)");
        kit.Start();
        state.MakeCurrent();
        const cSceneTreeHandle scene("interface");
        cSceneManager* scenes = GetSceneManager();
        // If the scene fails to load, owner and panel stay null; each test asserts on panel before
        // it uses it.
        if (scene && scene->GetScene())
            owner = scenes->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "game_panel", &scenes->GetRoot());
        if (!owner)
            return;
        panel = std::make_unique<cResourcePanel>(*owner);
        // 7 is paid per cycle, and PlayIncome starts the first cycle.
        panel->SetIncome(7);
        panel->PlayIncome();
    }

    // One frame as the game panel runs it: the scene moves the bar, then the resources panel updates.
    void Step(float dt)
    {
        // The scene advances first, so the panel's update in the same frame already sees a cycle
        // that has just ended.
        kit.Step(dt);
        panel->Update(dt);
    }

    cGameLogicKit kit;
    cGameState state;
    cGameObject* owner = nullptr;
    std::unique_ptr<cResourcePanel> panel;
};

TEST(ResourcePanelIncomeTest, AnIncomeIsPaidEachTimeTheIncomeMotionHasPlayedOut)
{
    cIncomePanelScene scene("1");
    ASSERT_TRUE(scene.panel);
    std::vector<int32_t> money;
    for (int frame = 0; frame < 150; ++frame)
    {
        scene.Step(cGameLogicKit::kFrameTime);
        money.push_back(scene.state.GetLedger().GetMoney());
    }
    EXPECT_EQ(money[30], 0) << "half a cycle";
    EXPECT_EQ(money[70], 7) << "one cycle";
    EXPECT_EQ(money.back(), 14) << "two cycles";
    EXPECT_EQ(scene.owner->FindByPath("money_icon/money")->GetPropertyString("text"), "14");
}

// A panel scene that lost its "income" motion still pays the level's income, at the period the game ships with
// (ten seconds), and the log names the scene file to mend.
TEST(ResourcePanelIncomeTest, APanelSceneWithoutTheIncomeMotionIsLoggedAndPaysEveryTenSeconds)
{
    // Stderr is captured around the construction, because the missing motion is reported while the
    // panel is built from the scene.
    CaptureStderr();
    cIncomePanelScene scene("");
    const std::string log = GetCapturedStderr();
    ASSERT_TRUE(scene.panel);
    EXPECT_NE(log.find("scenes/interface.rscene\" has no \"income\" animation or motion"), std::string::npos) << log;
    std::vector<int32_t> money;
    for (int frame = 0; frame < 1250; ++frame)
    {
        scene.Step(cGameLogicKit::kFrameTime);
        money.push_back(scene.state.GetLedger().GetMoney());
    }
    EXPECT_EQ(money[580], 0) << "not yet ten seconds";
    EXPECT_EQ(money[620], 7) << "one cycle";
    EXPECT_EQ(money.back(), 14) << "two cycles";
}

// A cycle of 0.45 s is no whole number of frames at 10 or 30 frames a second: restarting the bar when it had played
// out paid 1200 and 1285 cycles there in 600 s. The time past each cycle's end counts toward the next, so every
// rate pays the 1333 whole cycles of 600 s, and the bar stands 0.15 s into the next.
TEST(ResourcePanelIncomeTest, TheFrameRateDoesNotChangeHowManyCyclesArePaid)
{
    // Each rate gets its own scene, kit and state, so every rate starts from 0 money.
    for (int rate : {10, 30, 60})
    {
        SCOPED_TRACE(testing::Message() << rate << " frames a second");
        cIncomePanelScene scene("0.45");
        ASSERT_TRUE(scene.panel);
        for (int frame = 0; frame < 600 * rate; ++frame)
            scene.Step(1.0f / float(rate));
        EXPECT_EQ(scene.state.GetLedger().GetMoney(), 1333 * 7);
        // Adding 1/rate steps in float drifts slightly from exact time, which is why the bar's
        // time is only matched to within 0.01 s.
        EXPECT_NEAR(scene.owner->FindChild("income_progress")->GetMotionTimeByName("income"), 0.15f, 0.01f)
            << "the bar shows the time carried into the cycle";
    }
}

TEST_F(ResourcePanelTest, ArrivalsNeverTakeTheTouristsBelowZeroAndOnlyGainsQueueAnimations)
{
    // Tourists and queued arrivals behave differently here: taking 3 from 2 clamps the tourists at
    // 0, but the 2 queued arrivals are not taken back.
    panel->AddArrivals(2);
    panel->AddArrivals(-3);
    EXPECT_EQ(panel->GetTourists(), 0);
    EXPECT_EQ(panel->GetQueuedArrivals(), 2);
    // Adding 3 makes 3 tourists and 5 queued arrivals, 2 + 3.
    panel->AddArrivals(3);
    EXPECT_EQ(panel->GetQueuedArrivals(), 5);
    panel->Update(cGameLogicKit::kFrameTime);
    EXPECT_EQ(panel->GetQueuedArrivals(), 4) << "one arrival animation starts per step";
    EXPECT_EQ(Text("back_0/tourist/tourist"), "3");
    EXPECT_EQ(Text("page_0/tourist_big_icon/tourist"), "3");
    // Capacity is clamped at both ends: below zero to 0, and past INT32_MAX to INT32_MAX.
    panel->AddCapacity(-5);
    EXPECT_EQ(panel->GetCapacity(), 0);
    panel->AddCapacity(INT32_MAX);
    panel->AddCapacity(1);
    EXPECT_EQ(panel->GetCapacity(), INT32_MAX);
}

TEST_F(ResourcePanelTest, NoMaterialSignsShowExactlyWhileTheLevelHasNoMaterials)
{
    // Both 0 and -1 count as having no materials; 1 is the amount that hides the signs.
    for (int32_t materials : {0, -1, 1})
    {
        state.GetLedger().Set(cLedger::eItem::Materials, materials);
        panel->Update(cGameLogicKit::kFrameTime);
        EXPECT_EQ(Visible("back_4/no_material"), materials <= 0) << materials;
        EXPECT_EQ(Visible("page_4/no_material"), materials <= 0) << materials;
    }
}

TEST_F(ResourcePanelTest, FewerWorkersDestroyEveryCarAndMakeNewHiddenOnes)
{
    // Five workers, none of them busy.
    panel->SetWorkers(5, 0);
    ASSERT_EQ(panel->GetCars().size(), 5u);
    // Serials, not addresses: a new car may be allocated where an old one was freed.
    std::vector<uint32_t> oldSerials;
    for (const cWorkCar* car : panel->GetCars())
        oldSerials.push_back(car->GetSerial());
    // One old car is made visible, so the checks below show that new cars start hidden and do not
    // copy the old ones.
    panel->GetCars()[2]->SetVisible(true);
    // The second argument is the busy count: 3 workers with 1 busy read 2/3, free over total.
    panel->SetWorkers(3, 1);
    ASSERT_EQ(panel->GetCars().size(), 3u);
    for (const cWorkCar* car : panel->GetCars())
    {
        EXPECT_FALSE(car->IsVisible());
        EXPECT_EQ(car->GetParent(), owner);
        EXPECT_EQ(car->GetName(), "worker");
        EXPECT_EQ(std::count(oldSerials.begin(), oldSerials.end(), car->GetSerial()), 0) << "a new car each";
    }
    size_t carsInScene = 0;
    // Counting children named "worker" under owner shows that the old cars left the scene, not
    // only the panel's list.
    for (const cGameObject* child : owner->GetChildren())
        carsInScene += child->GetName() == "worker";
    EXPECT_EQ(carsInScene, 3u) << "the five old cars are gone from the scene";
    EXPECT_EQ(Text("back_5/worker_icon/worker"), "2/3");
    EXPECT_EQ(Text("page_5/worker_big_icon/worker"), "2/3");
}

TEST_F(ResourcePanelTest, ResetEmptiesThePanelAndTakesTheNormalColour)
{
    // Every counter is raised first, so Reset has something to clear in each one.
    panel->SetWorkers(4, 0);
    panel->AddArrivals(3);
    panel->AddCapacity(9);
    panel->SetIncome(12);
    panel->AddMoney(3, false);
    panel->Reset();
    EXPECT_TRUE(panel->GetCars().empty());
    EXPECT_EQ(panel->GetTourists(), 0);
    EXPECT_EQ(panel->GetCapacity(), 0);
    EXPECT_EQ(panel->GetIncome(), 0);
    EXPECT_EQ(panel->GetQueuedArrivals(), 3) << "queued arrivals are left as they are";
    EXPECT_EQ(panel->GetPopupState(), cResourcePanel::POPUP_IDLE);
    EXPECT_FALSE(Visible("small_money"));
    EXPECT_EQ(Text("money_icon/money"), "0");
    EXPECT_EQ(Text("back_5/worker_icon/worker"), "0/0");
    EXPECT_EQ(Text("back_4/material_icon/material"), "0");
    EXPECT_EQ(Text("income"), "0");
    // A blue of 1 is cColourPanel's index 2, the normal colour.
    EXPECT_EQ(owner->FindChild("income")->GetNode().GetLocalColor().b, 1.0f);
}

TEST_F(ResourcePanelTest, SynchronisingShowsTheGameStatesNumbers)
{
    state.GetLedger().Set(cLedger::eItem::Money, 1234);
    state.GetLedger().Set(cLedger::eItem::Workers, 4);
    state.GetLedger().Set(cLedger::eItem::BusyWorkers, 1);
    state.GetLedger().Set(cLedger::eItem::Materials, 17);
    panel->AddArrivals(2);
    // Sync reads the ledger: 4 workers with 1 busy show 3/4 and give 4 cars, and the 2 queued
    // arrivals are dropped.
    panel->SyncFromGameState();
    EXPECT_EQ(Text("money_icon/money"), "1234");
    EXPECT_EQ(Text("page_5/worker_big_icon/worker"), "3/4");
    EXPECT_EQ(Text("page_4/material_big_icon/material"), "17");
    EXPECT_EQ(panel->GetCars().size(), 4u);
    EXPECT_EQ(panel->GetQueuedArrivals(), 0);
}

// Whoever changes the ledger (a building, a page, a script, a cheat key), the panel shows it at once and asks the open
// page for one refresh; workers going out on a job show in the worker texts but leave the page as it is.
TEST_F(ResourcePanelTest, EveryLedgerChangeShowsWhoeverMakesIt)
{
    struct sCase
    {
        const char* label;
        void (*change)(cLedger&);
        const char* path;
        const char* text;
        bool pageRefresh;
    };
    // The cases run in order on one ledger and build on each other: money of 40 and then a spend
    // of 15 leave 25, and 3 workers with one then sent out leave 2/3.
    const sCase cases[] = {
        {"money", [](cLedger& l) { l.AddMoney(40); }, "money_icon/money", "40", true},
        {"materials", [](cLedger& l) { l.AddMaterials(12); }, "page_4/material_big_icon/material", "12", true},
        {"workers", [](cLedger& l) { l.AddWorkers(3); }, "back_5/worker_icon/worker", "3/3", true},
        {"a worker out", [](cLedger& l) { l.OccupyWorker(); }, "page_5/worker_big_icon/worker", "2/3", false},
        {"a spend", [](cLedger& l) { (void)l.SpendMoney(15); }, "money_icon/money", "25", true},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Cleared before each change, so the flag reflects that one change.
        panel->ClearResourcesChanged();
        c.change(state.GetLedger());
        EXPECT_EQ(Text(c.path), c.text);
        EXPECT_EQ(panel->IsResourcesChanged(), c.pageRefresh);
    }
    EXPECT_EQ(panel->GetCars().size(), 3u) << "one car per worker the ledger holds";
    EXPECT_EQ(panel->GetPopupState(), cResourcePanel::POPUP_IDLE) << "the popup is for the panel's own payments";
}

// A player chosen after the panel was built has a ledger of their own: the panel shows that one from its next step.
TEST_F(ResourcePanelTest, ThePanelFollowsTheLedgerOfTheGameStateMadeCurrent)
{
    // other is made current while the panel still watches state; only the Update below makes it
    // switch.
    cGameState other;
    other.MakeCurrent();
    other.GetLedger().AddMaterials(9);
    // From this step on the panel shows other's ledger, so the 9 already there and the 1 added
    // next read 10.
    panel->Update(cGameLogicKit::kFrameTime);
    other.GetLedger().AddMaterials(1);
    EXPECT_EQ(Text("back_4/material_icon/material"), "10");
    state.GetLedger().AddMaterials(500);
    EXPECT_EQ(Text("back_4/material_icon/material"), "10") << "the old player's ledger is no longer shown";
    // The fixture's own state is made current again for the rest of the fixture's life.
    state.MakeCurrent();
}

TEST_F(ResourcePanelTest, APanelWithoutItsSceneObjectsSkipsWhatTheyWouldShow)
{
    cGameObject bare("bare");
    {
        // bare has no children, so every lookup the panel makes fails and each call below must
        // skip what it cannot show; the inner block destroys the panel before bare's children are
        // counted.
        cResourcePanel lonely(bare);
        lonely.SetWorkers(2, 0);
        lonely.AddMoney(5, false);
        lonely.AddArrivals(2);
        lonely.PlayIncome();
        lonely.Update(cGameLogicKit::kFrameTime);
        lonely.HideIndicators();
        lonely.Reset();
        // The money still reaches the ledger even though no text shows it.
        EXPECT_EQ(state.GetLedger().GetMoney(), 5);
        EXPECT_TRUE(lonely.GetCars().empty());
    }
    EXPECT_EQ(bare.GetChildren().Size(), 0u);
}

} // namespace

namespace {

TEST_F(ResourcePanelTest, TheShortageWarningShowsWhileOwnedHotelsHaveMorePlacesThanTouristsWaitOrARepairWaits)
{
    // Two hotels of the three-place type; other is filled to its 3 places, so only hotel can offer
    // free places.
    cHotelField field(GetSceneManager()->GetRoot());
    cHotelBuilding* hotel = field.Place(0, "hotel_button_0");
    cHotelBuilding* other = field.Place(1, "hotel_button_0");
    panel->SetGround(&field.ground);
    other->SetTourists(3);
    // A reference to the node's colour, read after each case to see what UpdateShortage set.
    const cColor& income = owner->FindChild("income")->GetNode().GetLocalColor();
    const struct
    {
        const char* name;
        int32_t capacity;
        int32_t tourists;
        int32_t hotelTourists;
        int32_t onTheWay;
        bool owned;
        bool broken;
        bool shortage;
    } cases[] = {
        {"three empty places, nobody waits", 0, 0, 0, 0, true, false, true},
        {"three places for three waiting", 5, 2, 0, 0, true, false, false},
        {"two of the places promised to walkers", 2, 1, 0, 2, true, false, false},
        {"an overfull hotel offers no places", 0, 0, 5, 0, true, false, false},
        {"an unowned hotel's places do not count", 0, 0, 0, 0, false, false, false},
        {"a repair waits", 9, 0, 0, 0, true, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        panel->SetCapacity(c.capacity);
        // AddArrivals adds to the count, so adding c.tourists minus the current count sets the
        // tourists to c.tourists; the count on the way below is set the same way.
        panel->AddArrivals(-panel->GetTourists() + c.tourists);
        hotel->SetTourists(c.hotelTourists);
        hotel->ChangeTouristsOnTheWay(-hotel->GetTouristsOnTheWay() + c.onTheWay);
        hotel->SetOwned(c.owned);
        // Break is never undone, so the broken case has to stay last.
        if (c.broken)
            hotel->Break();
        panel->UpdateShortage();
        EXPECT_EQ(panel->IsShortageShown(), c.shortage);
        EXPECT_EQ(income.g, c.shortage ? 1.0f : 0.0f) << "the warning colour is the second";
        EXPECT_EQ(income.b, c.shortage ? 0.0f : 1.0f) << "the normal colour is the third";
    }
}

TEST_F(ResourcePanelTest, AFallingIncomeReEvaluatesTheShortage)
{
    cHotelField field(GetSceneManager()->GetRoot());
    cHotelBuilding* hotel = field.Place(0, "hotel_button_0");
    panel->SetGround(&field.ground);
    hotel->SetOwned(true);
    // The first income of 10 does not raise the warning, even though the owned hotel has empty
    // places; the fall to 4 does.
    panel->SetIncome(10);
    panel->Update(cGameLogicKit::kFrameTime);
    EXPECT_FALSE(panel->IsShortageShown()) << "the first income is no change";
    panel->SetIncome(4);
    panel->Update(cGameLogicKit::kFrameTime);
    EXPECT_TRUE(panel->IsShortageShown());
}

} // namespace
