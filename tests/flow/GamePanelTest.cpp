/*
 * Tests cGamePanel against an interface scene built here as XML, with seven pages of a registered
 * test kind, building buttons, a top line and control buttons. The panel's parts are recording
 * fakes for resources, placement cursor, goals and context menu, which write their calls into one
 * shared log, while a recording quest host takes the arrow calls. SetUp writes the scenes and a
 * building config, starts the kit, registers the page kind and attaches the quests before creating
 * the panel. It then steps once so the panel attaches. ShowWorking brings the panel to its working
 * state and clears the log, so each test sees only its own calls.
 */
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cPopupForm.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/panel/PanelFunctions.h"
#include "game/flow/cGameQuestHost.h"
#include "game/flow/cInGameMenu.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/awards/cAwardRoom.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"
#include "game/progress/quests/cQuestManager.h"
#include "tests/core/script/ScriptTestSupport.h"
#include "tests/flow/PanelTestSupport.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/support/DefaultTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Number of pages, page buttons and page tabs in the scene, which the panel is expected to find.
constexpr int kPages = 7;

// Builds count sibling elements named prefix0 to prefix(count-1). For example, Objects("back_", 2)
// gives <object name="back_0"/><object name="back_1"/>, and a count of 0 gives an empty string.
std::string Objects(const std::string& prefix, int count, const std::string& kind = "object")
{
    std::string xml;
    for (int i = 0; i < count; ++i)
        xml += "<" + kind + " name=\"" + prefix + std::to_string(i) + "\"/>";
    return xml;
}

// The panel's scene as the game panel reads it: seven pages of a page kind with their buttons and tabs (only page
// button 2 names a click sound), the building buttons on pages 0, 1, 2 and 6, the top line and the buttons.
std::string InterfaceScene()
{
    std::string xml = "<interface>";
    for (int i = 0; i < kPages; ++i)
    {
        // Each page uses the test_page kind, so the panel creates them as cTestPage and Page() can
        // cast to it.
        xml += "<test_page name=\"page_" + std::to_string(i) + "\">";
        if (i == 0)
            xml += Objects("hotel_button_", 5);
        if (i == 1)
            xml += Objects("raiting_button_", 6);
        if (i == 2)
            xml += Objects("income_button_", 6);
        if (i == 6)
            xml += R"(<object name="special"><object name="cb_snowboard"/><object name="cb_dog"/></object>)";
        xml += "</test_page>";
    }
    // Seven page buttons, button_0 to button_6.
    for (int i = 0; i < kPages; ++i)
        xml += "<object name=\"button_" + std::to_string(i) + "\"" + (i == 2 ? " click_snd=\"tab_click\"" : "") +
               "/>";
    // Seven back_ objects, one per page; the panel's page-tab list is expected to be this long.
    xml += Objects("back_", kPages);
    xml += R"(<object name="line"><object name="gold"/><object name="silver"/></object>
              <object name="start"/><object name="menu"/><object name="remove"/><object name="line_bound"/>
              <object name="money_icon"><object name="money"/></object></interface>)";
    return xml;
}

class GamePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All scenes and data files are written before kit.Start() so they are on disk when the
        // kit starts.
        kit.WriteScene("interface", InterfaceScene());
        kit.WriteScene("in_game_options", R"(<in_game_options><object name="window_options"/></in_game_options>)");
        // This scene shares its name with the first hotel button and becomes that button's fixed
        // hint popup.
        kit.WriteScene("hotel_button_0", R"(<hotel_button_0><object name="parent"/></hotel_button_0>)");
        kit.WriteScene("clouds_bubble", R"(<clouds_bubble><object name="bubble"/></clouds_bubble>)");
        kit.WriteScene("button_popup", R"(<button_popup><object name="back"/></button_popup>)");
        // Only the first hotel and the first lift are building types.
        kit.WriteData("building_config.xml", R"(<config><building_config>
            <building name="hotel_button_0" size="1, 1" income="1" materials="1" worker="1" periodicity_buy_time="0"/>
            <building name="raiting_button_0" size="1, 1" income="1" materials="1" worker="1"
                      periodicity_buy_time="0"/></building_config></config>)");
        kit.Start();
        // The kind is registered after Start but before the panel is made, because the panel reads
        // the interface scene as it is built.
        GetSceneManager()->GetKinds().Register("test_page", cObjectKindRegistry::CreatorOf<cTestPage>);
        // The quest recorder takes the shortage arrows' show and hide calls; TearDown takes it
        // back out.
        GetSceneManager()->SetQuests(&quests);
        quests.m_bControlAllowed = true;
        panel = new cGamePanel();
        auto resourcesPart = std::make_unique<cRecordingResources>(log);
        auto cursorPart = std::make_unique<cRecordingCursor>(log);
        auto goalsPart = std::make_unique<cRecordingGoals>(log);
        // Raw pointers are taken before the unique_ptrs are moved into the panel. They stay usable
        // as long as the panel holds the parts.
        resources = resourcesPart.get();
        cursor = cursorPart.get();
        goals = goalsPart.get();
        panel->SetResourcePanel(std::move(resourcesPart));
        panel->SetPlacementCursor(std::move(cursorPart));
        panel->SetGoalsWindow(std::move(goalsPart));
        panel->SetContextMenu(std::make_unique<cRecordingContextMenu>(log));
        kit.Step(); // the panel is attached
    }
    // The texts of a "default/default" text table, each phrase as name="text".
    void LoadTexts(const std::string& phrases)
    {
        // Each call writes texts.xml again and replaces the table held in texts, so a test can
        // load several tables one after another.
        texts = LoadTextTable(kit.GetFolder().Write("texts.xml", DefaultTextTable(phrases)));
        ASSERT_TRUE(texts);
    }
    void TearDown() override
    {
        // The quests member dies with the fixture, so the scene manager must let go of it, but
        // only while the manager still exists.
        if (cSceneManager::IsCreated())
            GetSceneManager()->SetQuests(nullptr);
    }

    // The index is not checked; the cast relies on the test_page registration in SetUp.
    cTestPage* Page(int index) const { return static_cast<cTestPage*>(panel->GetPages()[size_t(index)]); }
    std::vector<bool> VisiblePages() const
    {
        std::vector<bool> visible;
        for (cGameObject* page : panel->GetPages())
            visible.push_back(page->IsVisible());
        return visible;
    }
    // Shows the panel and lets it reach its working state.
    void ShowWorking()
    {
        // Three frames take the panel from Show to working. The log is cleared after the assert,
        // so calls made on the way there are not counted.
        panel->Show();
        kit.StepFrames(3);
        ASSERT_EQ(panel->GetState(), cGameForm::STATE_WORKING);
        log.calls.clear();
    }

    cGameLogicKit kit;
    cRecordingQuests quests;
    cPanelCalls log;
    cGamePanel* panel = nullptr;
    std::unique_ptr<cResource> texts;
    cRecordingResources* resources = nullptr;
    cRecordingCursor* cursor = nullptr;
    cRecordingGoals* goals = nullptr;
};

TEST_F(GamePanelTest, ButtonsOfKnownTypesGetTheirPopupAsHints)
{
    // Only two entries are expected, because building_config lists only hotel_button_0 and
    // raiting_button_0 as building types.
    const std::vector<cHintEntry>& entries = panel->GetHintManager()->GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].target->GetName(), "hotel_button_0");
    ASSERT_NE(entries[0].fixedPopup, nullptr);
    // The popup is the hotel_button_0 scene written in SetUp.
    EXPECT_EQ(entries[0].fixedPopup->GetName(), "hotel_button_0");
    EXPECT_EQ(entries[1].target->GetName(), "raiting_button_0");
    ASSERT_NE(panel->GetCloudsBubble(), nullptr);
    EXPECT_EQ(panel->GetCloudsBubble()->GetName(), "clouds_bubble");
}

TEST_F(GamePanelTest, FindsItsPagesButtonsAndTheBuildingButtonsInTheirOrder)
{
    EXPECT_EQ(panel->GetPages().size(), size_t(kPages));
    EXPECT_EQ(panel->GetPageButtons().size(), size_t(kPages));
    EXPECT_EQ(panel->GetPageTabs().size(), size_t(kPages));
    std::vector<std::string> names;
    for (cGameObject* button : panel->GetBuildingButtons())
        names.push_back(button->GetName());
    // Five hotels, six lifts, six income buildings, then the special buildings the scene has.
    ASSERT_EQ(names.size(), size_t(5 + 6 + 6 + 2));
    EXPECT_EQ(names.front(), "hotel_button_0");
    // The indices follow the groups in order: 5 hotels end at 4, 6 lifts run from 5 to 10, 6
    // income buildings from 11 to 16, and the special buildings take 17 and 18.
    EXPECT_EQ(names[5], "raiting_button_0");
    EXPECT_EQ(names[11], "income_button_0");
    EXPECT_EQ(names[17], "cb_snowboard");
    EXPECT_EQ(names[18], "cb_dog");
    ASSERT_NE(panel->GetInGameMenu(), nullptr);
    EXPECT_EQ(panel->GetInGameMenu()->GetName(), "in_game_options");
    ASSERT_NE(panel->GetHintManager(), nullptr);
    EXPECT_EQ(panel->GetHintManager()->GetName(), "hint_manager");
    ASSERT_NE(panel->GetSpareObject(), nullptr);
    // The spare object goes by the name "asdf" and starts hidden.
    EXPECT_EQ(panel->GetSpareObject()->GetName(), "asdf");
    EXPECT_FALSE(panel->GetSpareObject()->IsVisible());
    EXPECT_EQ(&GetGamePanelService(), panel) << "attached, the panel is the one the level and the buildings reach";
}

// One row of the blocking table: a name for the test suffix, seven things that can block, and
// whether the panel should report blocking.
struct sBlockCase
{
    const char* name;
    bool frozen, dialog, menu, award, room, goals, effect;
    bool blocking;
};

class GamePanelBlockTest : public GamePanelTest, public testing::WithParamInterface<sBlockCase>
{
};

TEST_P(GamePanelBlockTest, EachFlagAndWindowFreezesTheLevel)
{
    const sBlockCase& c = GetParam();
    // The award scenes are written before the window and room are created, and kit.Step lets the
    // new forms attach.
    kit.WriteScene("window_awards", R"(<window_awards><object name="awards"/></window_awards>)");
    kit.WriteScene("room_awards", R"(<room_awards><object name="podlogka"/></room_awards>)");
    auto* room = new cAwardRoom(&GetSceneManager()->GetRoot());
    auto* award = new cAwardWindow(&GetSceneManager()->GetRoot());
    award->SetRoom(room);
    kit.Step();
    // A local object stands in for the effect form; only its visibility is read.
    cGameObject effect("effect");
    award->SetVisible(c.award);
    room->SetVisible(c.room);
    effect.SetVisible(c.effect);
    panel->SetAwardWindow(award);
    panel->SetEffectForm(&effect);
    panel->SetFrozen(c.frozen);
    panel->SetDialogShown(c.dialog);
    panel->GetInGameMenu()->SetVisible(c.menu);
    goals->formVisible = c.goals;
    EXPECT_EQ(panel->IsBlocking(), c.blocking);
    // The award window and its room hold the level's buildings and walkers as the in-game menu does.
    EXPECT_EQ(panel->IsMenuShown(), c.menu || c.award || c.room);
    // The award window and the stack-local effect are detached before the test ends, so the panel
    // keeps no pointer to them.
    panel->SetAwardWindow(nullptr);
    panel->SetEffectForm(nullptr);
}

// Each row turns on exactly one flag and expects blocking. "nothing" expects none, and "all" turns
// on every flag.
INSTANTIATE_TEST_SUITE_P(Flags, GamePanelBlockTest,
                         testing::Values(sBlockCase{"nothing", false, false, false, false, false, false, false, false},
                                         sBlockCase{"frozen", true, false, false, false, false, false, false, true},
                                         sBlockCase{"dialog", false, true, false, false, false, false, false, true},
                                         sBlockCase{"menu", false, false, true, false, false, false, false, true},
                                         sBlockCase{"award", false, false, false, true, false, false, false, true},
                                         // The room an award flew into stays over the level until its own "OK".
                                         sBlockCase{"award_room", false, false, false, false, true, false, false, true},
                                         sBlockCase{"goals", false, false, false, false, false, true, false, true},
                                         sBlockCase{"effect", false, false, false, false, false, false, true, true},
                                         sBlockCase{"all", true, true, true, true, true, true, true, true}),
                         [](const testing::TestParamInfo<sBlockCase>& info) { return std::string(info.param.name); });

// The resources panel times the income cycle with the step it is given: a frozen level earns nothing.
TEST_F(GamePanelTest, WhileFrozenTheGoalsStillMoveAndThePagesAndIncomeStandStill)
{
    // From the working state, page 4 is not the open page, which is page 0.
    ShowWorking();
    Page(4)->steps.clear();
    panel->SetFrozen(true);
    // While frozen, the goals window gets the real 0.25 step, but pages and resources get 0.
    kit.Step(0.25f);
    ASSERT_FALSE(goals->steps.empty());
    EXPECT_FLOAT_EQ(goals->steps.back(), 0.25f);
    ASSERT_FALSE(Page(4)->steps.empty()) << "a hidden material page is still updated";
    EXPECT_FLOAT_EQ(Page(4)->steps.back(), 0.0f) << "with the frozen step";
    EXPECT_FLOAT_EQ(resources->lastStep, 0.0f);

    panel->SetFrozen(false);
    goals->steps.clear();
    kit.Step(0.25f);
    // Once released, the panel passes no step to the goals window; only the pages and the
    // resources get 0.25.
    EXPECT_TRUE(goals->steps.empty()) << "the goals window moves by itself outside the freeze";
    EXPECT_FLOAT_EQ(Page(4)->steps.back(), 0.25f);
    EXPECT_FLOAT_EQ(resources->lastStep, 0.25f);
}

TEST_F(GamePanelTest, StartAndSetFreezeDriveTheStartSign)
{
    ShowWorking();
    EXPECT_TRUE(panel->GetStartButton()->IsVisible()) << "the reset of a new level shows it";
    // Clicking start after freezing clears the freeze, hides the start sign and stops the
    // blocking.
    panel->SetFrozen(true);
    panel->GetStartButton()->FireEvent("on_click");
    EXPECT_FALSE(panel->IsFrozen());
    EXPECT_FALSE(panel->GetStartButton()->IsVisible());
    EXPECT_FALSE(panel->IsBlocking());
}

TEST_F(GamePanelTest, SelectingAPageShowsOnlyItRefreshesItAndItsButtons)
{
    ShowWorking();
    EXPECT_EQ(VisiblePages(), std::vector<bool>({true, false, false, false, false, false, false}));
    // The refresh count is read first, so only the refresh done by SelectPage is counted.
    const int refreshes = Page(3)->refreshes;
    panel->SelectPage(3, true);
    EXPECT_EQ(panel->GetCurrentPage(), 3);
    EXPECT_EQ(VisiblePages(), std::vector<bool>({false, false, false, true, false, false, false}));
    EXPECT_EQ(Page(3)->refreshes, refreshes + 1);

    // With false as the second argument, page 5 becomes current without hiding page 3.
    panel->SelectPage(5, false);
    EXPECT_EQ(panel->GetCurrentPage(), 5);
    EXPECT_TRUE(Page(3)->IsVisible()) << "not exclusive: the others stay";

    // Index 7 is one past the last page. It is logged as "no page 7" and the current page stays 5.
    testing::internal::CaptureStderr();
    panel->SelectPage(kPages, true);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no page 7"), std::string::npos);
    EXPECT_EQ(panel->GetCurrentPage(), 5);

    // ResetPages goes back to page 0 alone.
    panel->ResetPages();
    EXPECT_EQ(panel->GetCurrentPage(), 0);
    EXPECT_EQ(VisiblePages(), std::vector<bool>({true, false, false, false, false, false, false}));
}

TEST_F(GamePanelTest, PageButtonsAndTabsShowExactlyForAvailablePages)
{
    // Pages 1 and 6 report that they are unavailable, so their buttons and tabs must be hidden.
    Page(1)->available = false;
    Page(6)->available = false;
    panel->ShowPageButtons();
    for (int i = 0; i < kPages; ++i)
    {
        const bool available = i != 1 && i != 6;
        EXPECT_EQ(panel->GetPageButtons()[size_t(i)]->IsVisible(), available) << i;
        EXPECT_EQ(panel->GetPageTabs()[size_t(i)]->IsVisible(), available) << i;
        EXPECT_GE(Page(i)->pageRefreshes, 1) << "every page re-reads what it offers first";
    }
}

TEST_F(GamePanelTest, APageButtonDeselectsAndSelectsItsPage)
{
    ShowWorking();
    // A click on button 2 logs one deselect before page 2 is shown alone.
    panel->GetPageButtons()[2]->FireEvent("on_click");
    EXPECT_EQ(panel->GetCurrentPage(), 2);
    EXPECT_EQ(VisiblePages(), std::vector<bool>({false, false, true, false, false, false, false}));
    EXPECT_EQ(log.calls, std::vector<std::string>({"deselect"}));
}

TEST_F(GamePanelTest, ChangedResourcesRefreshTheOpenPageOnce)
{
    ShowWorking();
    panel->SelectPage(2, true);
    const int refreshes = Page(2)->refreshes;
    // The flag is set once. Two steps give one refresh, because the panel clears the flag when it
    // refreshes.
    resources->changed = true;
    kit.Step();
    kit.Step();
    EXPECT_EQ(Page(2)->refreshes, refreshes + 1);
    EXPECT_FALSE(resources->changed);
    EXPECT_GE(resources->updates, 2) << "the resources panel follows every panel update";
}

TEST_F(GamePanelTest, ShowAndResetDriveTheParts)
{
    panel->Show();
    // The exact order of part calls made by Show, three of them deselects, checked before any
    // frame is stepped.
    EXPECT_EQ(log.calls, std::vector<std::string>({"resources income", "cursor clear", "deselect", "deselect",
                                                   "resources reset", "medal times", "deselect", "blank hidden"}));
    for (int i = 0; i < kPages; ++i)
        EXPECT_EQ(Page(i)->resets, 1) << i;
}

TEST_F(GamePanelTest, DemolishAndMenuButtons)
{
    ShowWorking();
    // The remove button deselects first, then puts the cursor into demolish mode.
    panel->FindChild("remove")->FireEvent("on_click");
    EXPECT_EQ(log.calls, std::vector<std::string>({"deselect", "cursor demolish"}));
    panel->FindChild("menu")->FireEvent("on_click");
    EXPECT_NE(panel->GetInGameMenu()->GetState(), cGameForm::STATE_HIDDEN);
    EXPECT_TRUE(panel->IsBlocking()) << "the menu over the level freezes it";
}

TEST_F(GamePanelTest, ADialogStopsTheIncomeEffectAndFreezes)
{
    panel->SetDialogShown(true);
    EXPECT_TRUE(panel->IsDialogShown());
    EXPECT_TRUE(panel->IsBlocking());
    panel->SetDialogShown(false);
    EXPECT_FALSE(panel->IsBlocking());
}

TEST_F(GamePanelTest, LockedTypesAreReadByTheService)
{
    // The lock set on the panel is read back through the service, and only for that type.
    panel->SetTypeLocked("hotel_button_1", true);
    EXPECT_TRUE(GetGamePanelService().IsTypeLocked("hotel_button_1"));
    EXPECT_FALSE(GetGamePanelService().IsTypeLocked("hotel_button_0"));
    panel->SetTypeLocked("hotel_button_1", false);
    EXPECT_FALSE(GetGamePanelService().IsTypeLocked("hotel_button_1"));
}

TEST_F(GamePanelTest, ScriptsHideObjectsUntilThePanelHidesAndTheLastArgumentCounts)
{
    // 'nothing/here' matches no object and is skipped. Only line/gold and menu are hidden and
    // recorded, giving a count of 2.
    ScopedScript script("panel_hide('line/gold', 'nothing/here', 'menu')");
    EXPECT_FALSE(panel->FindByPath("line/gold")->IsVisible());
    EXPECT_FALSE(panel->FindChild("menu")->IsVisible()) << "the last argument is hidden too";
    EXPECT_TRUE(panel->FindByPath("line/silver")->IsVisible());
    EXPECT_EQ(panel->GetHiddenObjects().size(), 2u);
    // Hide shows the recorded objects again and empties the list.
    panel->Hide();
    EXPECT_TRUE(panel->FindByPath("line/gold")->IsVisible());
    EXPECT_TRUE(panel->FindChild("menu")->IsVisible());
    EXPECT_TRUE(panel->GetHiddenObjects().empty());
}

TEST_F(GamePanelTest, ThePanelMakesItsResourcesPanelOverItsOwnScene)
{
    cGameState state;
    state.MakeCurrent();
    // A second panel, given no fake parts, builds a real cResourcePanel over its own scene. Adding
    // 40 money writes "40" into money_icon/money. The panel is deleted directly, not through
    // RequestDelete.
    auto* other = new cGamePanel();
    ASSERT_NE(dynamic_cast<cResourcePanel*>(&other->GetResources()), nullptr);
    other->GetResources().AddMoney(40, true);
    EXPECT_EQ(other->FindByPath("money_icon/money")->GetPropertyString("text"), "40");
    delete other;
}

TEST_F(GamePanelTest, AMedalLineTheScriptHidStaysHiddenWhileItsMedalIsReachable)
{
    cGameState state;
    state.MakeCurrent();
    // A real resources panel replaces the fake, with medal times of 60, 120 and 180 seconds.
    auto part = std::make_unique<cResourcePanel>(*panel);
    cResourcePanel& real = *part;
    real.GetMedalTimes() = {60.0f, 120.0f, 180.0f};
    panel->SetResourcePanel(std::move(part));
    ScopedScript script("panel_hide('line/gold')");
    cGameObject* gold = panel->FindByPath("line/gold");
    cGameObject* silver = panel->FindByPath("line/silver");
    state.m_fLevelTime = 10.0f;
    // At level time 10 the gold line stays hidden, because the script hid it.
    real.Update(0.0f);
    EXPECT_FALSE(gold->IsVisible());
    state.m_fLevelTime = 100.0f;
    real.Update(0.0f);
    // At 100 seconds the silver line shows, since the script did not hide it.
    EXPECT_TRUE(silver->IsVisible()) << "only what the script named stays hidden";
    // After Hide clears the script's list, time 10 shows gold and hides silver.
    panel->Hide();
    state.m_fLevelTime = 10.0f;
    real.Update(0.0f);
    EXPECT_TRUE(gold->IsVisible());
    EXPECT_FALSE(silver->IsVisible());
}

TEST_F(GamePanelTest, ScriptsSetTheThreeColoursAsAlphaRedGreenBlue)
{
    // Each text is read as alpha, red, green, blue. "1 0.5 0.25 0" gives cColor(0.5, 0.25, 0, 1),
    // with alpha last, and the third text leaves colour 2 white.
    ScopedScript script("setupColor('1 0.5 0.25 0', '0.5 1 0 0', 'not a colour')");
    EXPECT_EQ(panel->GetColour(0), cColor(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(panel->GetColour(1), cColor(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(panel->GetColour(2), cColor(1.0f, 1.0f, 1.0f, 1.0f)) << "a text that is no colour leaves it";
}

TEST_F(GamePanelTest, ScriptsFreezeAndReleaseTheLevel)
{
    // setFreeze(true) shows the start sign, and setFreeze(false) hides it again.
    ScopedScript script("setFreeze(true)");
    EXPECT_TRUE(panel->IsFrozen());
    EXPECT_TRUE(panel->GetStartButton()->IsVisible());
    script.Run("setFreeze(false)");
    EXPECT_FALSE(panel->IsFrozen());
    EXPECT_FALSE(panel->GetStartButton()->IsVisible());
    // hide_awards reaches only the blank part, as "blank shown".
    script.Run("hide_awards()");
    EXPECT_EQ(log.calls, std::vector<std::string>({"blank shown"}));
}

TEST_F(GamePanelTest, AGonePanelTakesItsScriptFunctionsAndItsServiceBack)
{
    // RequestDelete takes effect on the next step. After that the service falls back to a silent
    // panel that reports no blocking.
    panel->RequestDelete();
    kit.Step();
    EXPECT_NE(&GetGamePanelService(), static_cast<cGamePanelService*>(panel));
    EXPECT_FALSE(GetGamePanelService().IsBlocking()) << "the silent panel answers";
    // pcall catches the call to the removed setFreeze, so ok ends up false and gone() returns
    // true.
    ScopedScript script("ok = pcall(setFreeze, true)");
    script.Run("function gone() return not ok end");
    EXPECT_TRUE(script.Call("gone")) << "the script function is gone with the panel";
}

TEST_F(GamePanelTest, AQuestsReleaseBuildEndsThePlacementModeUntilThePanelGoes)
{
    // The quest manager is given a cGameQuestHost, through which release_build reaches the panel's
    // cursor.
    GetQuestManager()->SetHost(std::make_unique<cGameQuestHost>());
    ScopedScript quest("release_build()");
    EXPECT_EQ(log.calls, std::vector<std::string>{"cursor end"});
    panel->RequestDelete();
    kit.Step();
    log.calls.clear();
    quest.Run("release_build()"); // the silent panel's cursor: nothing to end, nothing reached
    EXPECT_TRUE(log.calls.empty());
}

// With no interface scene written, construction logs the missing scene and missing paths. The
// panel still shows, freezes and steps, and it has no start button.
TEST(GamePanelWithoutSceneTest, LogsTheSceneAndThePathsItLacksAndStillWorks)
{
    cGameLogicKit kit;
    kit.Start();
    testing::internal::CaptureStderr();
    auto* panel = new cGamePanel();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"interface\" is missing"), std::string::npos) << log;
    EXPECT_NE(log.find("has no \"start\""), std::string::npos) << log;
    kit.Step();
    panel->Show();
    panel->SetFrozen(true);
    panel->ShowPageButtons();
    kit.StepFrames(2);
    EXPECT_TRUE(panel->IsBlocking());
    EXPECT_EQ(panel->GetStartButton(), nullptr);
}

// Clamp takes its bounds in either order. For example, (5, 10, 0) gives 5, (-1, 10, 0) gives 0 and
// (12, 10, 0) gives 10.
TEST(ClampTest, LimitsToTheIntervalWhicheverEndIsLower)
{
    struct sCase
    {
        float value, a, b, expected;
    };
    for (const sCase& c : {sCase{5, 10, 0, 5}, sCase{-1, 10, 0, 0}, sCase{11, 0, 10, 10}, sCase{0, 0, 10, 0},
                           sCase{12, 10, 0, 10}})
        EXPECT_FLOAT_EQ(Clamp(c.value, c.a, c.b), c.expected) << c.value << " " << c.a << " " << c.b;
}

} // namespace

namespace {

// A press on a disabled hotel button points the arrows at the workers' and the materials' pages; each arrow goes
// once the player holds what the hotel needs (here one worker and one material), not only when a page is opened.
TEST_F(GamePanelTest, TheShortageArrowsGoOnceTheShortageIsOver)
{
    // A current game state is needed for the ledger read below.
    cGameState state;
    state.MakeCurrent();
    ShowWorking();
    cGameObject hotel("hotel_button_0");
    // The local object only carries the name that PointAtShortage looks up.
    panel->PointAtShortage(&hotel);
    EXPECT_EQ(quests.calls, std::vector<std::string>({"show super_arrow", "show super_arrow2"}));
    quests.calls.clear();
    kit.Step();
    EXPECT_TRUE(quests.calls.empty()) << "still short of both";

    // One material hides only super_arrow2, and one worker then hides super_arrow.
    state.GetLedger().Set(cLedger::eItem::Materials, 1);
    kit.Step();
    EXPECT_EQ(quests.calls, std::vector<std::string>({"hide super_arrow2"}));
    state.GetLedger().Set(cLedger::eItem::Workers, 1);
    kit.Step();
    EXPECT_EQ(quests.calls, std::vector<std::string>({"hide super_arrow2", "hide super_arrow"}));
    // A further step adds no calls, so each arrow is hidden only once.
    kit.Step();
    EXPECT_EQ(quests.calls.size(), 2u) << "each goes once";
}

// A button of no building type reads what it needs from the texts "<name after the first _>_worker" and "_money";
// a text that is no number is named in the log and asks for nothing.
TEST_F(GamePanelTest, AShortageReadFromTheTextsTakesOnlyNumbers)
{
    // One row per text table: why it is there, the phrases, the arrow calls expected and the log
    // text expected.
    struct sCase
    {
        const char* why;
        const char* phrases;
        std::vector<std::string> calls;
        const char* logged;
    };
    const sCase cases[] = {
        {"no texts ask for nothing", "", {}, nullptr},
        {"a number of workers and of money over what the player holds",
         R"(<phrase name="lodge_worker" text="2"/><phrase name="lodge_money" text="5"/>)",
         {"show super_arrow", "show super_arrow_up"}, nullptr},
        {"workers written as a word", R"(<phrase name="lodge_worker" text="two"/><phrase name="lodge_money" text="0"/>)",
         {}, "the text table: lodge_worker is \"two\", which is no number"},
        {"money that is no number", R"(<phrase name="lodge_worker" text="0"/><phrase name="lodge_money" text="nan"/>)",
         {}, "the text table: lodge_money is \"nan\", which is no number"},
    };
    // "special_lodge" is not in building_config. Its part after the first underscore is "lodge",
    // so lodge_worker and lodge_money are read.
    cGameState state;
    state.MakeCurrent();
    ShowWorking();
    for (const sCase& test : cases)
    {
        SCOPED_TRACE(test.why);
        // The table of each case replaces the previous one before the press.
        LoadTexts(test.phrases);
        quests.calls.clear();
        cGameObject button("special_lodge");
        testing::internal::CaptureStderr();
        panel->PointAtShortage(&button);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(quests.calls, test.calls);
        if (test.logged)
            EXPECT_NE(logged.find(test.logged), std::string::npos) << logged;
        else
            EXPECT_EQ(logged.find("no number"), std::string::npos) << logged;
    }
}

} // namespace
