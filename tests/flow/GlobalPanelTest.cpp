/*
 * Drives the global panel through a test game kit. Each fixture test writes the panel, character,
 * upgrade-button, research and map content, starts a test player, builds the panel under the scene
 * root and steps one frame so the panel becomes the current one. The tests then set the player's
 * game state directly: purse, income total and timer, research levels, saved characters and
 * location results. They call Tick, Refresh, ArrangeCharacters, ShowCharacter or fire button
 * events, and read back texts, visibility, world positions and logged lines. Tests outside the
 * fixture build their own kit for each case when the content must be in place before the panel is
 * constructed.
 */
#include "engine/app/profiles/cProfileManager.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/progress/cGameState.h"
#include "tests/flow/MapTestSupport.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Builds one upgrade button's scene XML named upg_button_ followed by the index, with the children
// done, no_stars, star, progress_bar, title and cost; the tests inspect done, no_stars, title and
// cost.
std::string UpgradeButton(int index)
{
    // Appended in place: GCC 12 at -O3 takes the copies of a chain of temporaries for writes out of bounds.
    std::string xml = "<object name=\"upg_button_";
    xml += std::to_string(index);
    xml += "\" local=\"1 0 0 0 1 0 0 0 1 ";
    // The index times 100 becomes the x of the translation after the nine rotation values, so each
    // button has its own world x (index 2 sits at x 200, height 40); the arrow tests compare
    // against that x.
    xml += std::to_string(100 * index);
    xml += R"( 40 0"><object name="done"/><object name="no_stars"/>
           <object name="star"/><object name="progress_bar"/><object name="title"/><object name="cost"/></object>)";
    return xml;
}

// Two character places, three upgrade buttons, the texts, the two buttons and the arrow with the shipped nodding
// motion.
std::string GlobalPanelScene()
{
    // Each dialog_helper sits 100 units right of its character place, so a dialog placed by the
    // first helper lands at x 10 + 100 = 110. character_2 stands at height 500, and the arrow's
    // local depth of -30 is what the nodding test expects to stay unchanged.
    return R"(<global_panel><object name="line">
        <object name="income"/><object name="money_icon"><object name="money"/></object><object name="time"/>
        <object name="research_points"/><object name="dollar"><object name="money"/></object>
        <object name="panel">
            <object name="character_1" local="1 0 0 0 1 0 0 0 1 10 600 0">
                <object name="dialog_helper" local="1 0 0 0 1 0 0 0 1 100 0 0"/></object>
            <object name="character_2" local="1 0 0 0 1 0 0 0 1 10 500 0">
                <object name="dialog_helper" local="1 0 0 0 1 0 0 0 1 100 0 0"/></object>
        </object>
        <object name="arrow" local="1 0 0 0 1 0 0 0 1 0 0 -30"><object name="nod" motion="hint_arrow.bob">
            <add_motion name="arrow" first="0" last="2" length="0.9" loop="true"/></object></object>
        <object name="bubble"><object name="title"/></object>
        <object name="build"/><object name="cab"/>)" +
           UpgradeButton(0) + UpgradeButton(1) + UpgradeButton(2) + "</object></global_panel>";
}

// The second location needs gamma (of the next group) and beta; the marker "nowhere" names no location.
constexpr const char* kMapScene = R"(<map><object name="zoom_parent"><object name="zoom_parent_scale">
    <object name="location1"/><object name="location2" check1="building, gamma#1" check2="building, beta#1"/>
    <object name="shadow"><object name="location1"/><object name="location2"/><object name="nowhere"/></object>
</object></object></map>)";

// Three portraits for two places, so saving all three characters leaves one of them without a
// place.
constexpr const char* kCharacters =
    R"(<characters><object name="mayor"/><object name="ranger"/><object name="instructor"/></characters>)";
// Group 0 offers alpha and beta from the start, group 1 gamma after the second location.
constexpr const char* kUpgradeButtons = R"(<upgrade_buttons>
    <group><button name="alpha" opens_after="0"/><button name="beta" opens_after="0"/></group>
    <group><button name="gamma" opens_after="2"/></group>
</upgrade_buttons>)";
// Research step costs: alpha#1, alpha#2 and alpha#3 cost 100, 200 and 300. A player at alpha level
// 1 therefore faces 200 for the next step, and level 0 pays 100 to reach level 1. beta#1 costs 50
// and gamma#1 costs 10.
constexpr const char* kBuildingConfig = R"(<config><building_config/><researches>
    <research building="alpha#1" money_time="100"/><research building="alpha#2" money_time="200"/>
    <research building="alpha#3" money_time="300"/><research building="beta#1" money_time="50"/>
    <research building="gamma#1" money_time="10"/>
</researches></config>)";

// Fixture with a started player and a panel built on the scene root. The helpers find texts and
// buttons by path or index and dereference the result directly.
class GlobalPanelTest : public ::testing::Test
{
protected:
    // Order matters here: all content is written before kit.Start, the player is started after it,
    // and only then is the panel built and stepped once.
    void SetUp() override
    {
        kit.WriteScene("global_panel", GlobalPanelScene());
        kit.WriteScene("characters", kCharacters);
        kit.WriteScene("research_sfx", "<research_sfx/>");
        kit.WriteScene("map", kMapScene);
        kit.WriteData("upgrade_buttons.xml", kUpgradeButtons);
        kit.WriteData("building_config.xml", kBuildingConfig);
        // The arrow's motion hint_arrow.bob is copied from the real content under the source tree,
        // so the nodding test runs on the shipped motion.
        kit.WriteData("models/hint_arrow.gscene", ReadWholeFile(FM_SOURCE_DIR "/content/data/models/hint_arrow.gscene"));
        kit.Start();
        // StartTestPlayer yields the new player's game state. If it yields null, the ASSERT ends
        // SetUp, and gtest then skips the test body.
        state = StartTestPlayer(settings, profiles);
        ASSERT_NE(state, nullptr);
        panel = new cGlobalPanel(&GetSceneManager()->GetRoot());
        // Counts on_increase_income events. The tests expect one for each paid period or bought
        // research step and none otherwise.
        panel->SetEventHandler("on_increase_income", TestHandler([this](uintptr_t) { ++increases; }));
        // The panel is checked as current only after this stepped frame.
        kit.Step();
        ASSERT_EQ(cGlobalPanel::GetCurrent(), panel);
    }
    static cProfileManager* Profiles() { return cProfileManager::GetInstance(); }
    // Reads the text property of the object at a slash-separated path below the panel, such as
    // line/income.
    std::string Text(const char* path) const { return panel->FindByPath(path)->GetPropertyString("text"); }
    // Indexes the upgrade row's button list; an index past its end is not guarded.
    cGameObject* Button(int index) const { return panel->GetUpgradeRow().GetButtons()[size_t(index)]; }
    bool ChildVisible(int button, const char* child) const { return Button(button)->FindChild(child)->IsVisible(); }

    TempDir profiles;
    cMapSettingsStore settings;
    cGameLogicKit kit;
    cGameState* state = nullptr;
    cGlobalPanel* panel = nullptr;
    // Number of on_increase_income events fired since SetUp.
    int increases = 0;
};

// A period is met on reaching it: exactly 30 s pays, and no payment comes a frame late.
TEST_F(GlobalPanelTest, TheIncomeIsPaidOnceTheTimerReachesThePeriodAndTheRemainderStays)
{
    state->GetPurse().Set(cPurse::eItem::Wealth, 1000);
    state->m_nIncomeTotal = 250;
    // The timer starts with 29 s already elapsed. 29 + 0.5 = 29.5 stays below the 30 s period;
    // then 29.5 + 0.75 = 30.25 pays 250 once and keeps 0.25.
    state->m_fIncomeTimer = 29.0f;
    panel->Tick(0.5f);
    EXPECT_EQ(state->GetPurse().GetWealth(), 1000);
    EXPECT_EQ(increases, 0);
    panel->Tick(0.75f);
    EXPECT_EQ(state->GetPurse().GetWealth(), 1250) << "30 s reached";
    EXPECT_FLOAT_EQ(state->m_fIncomeTimer, 0.25f) << "only the remainder stays";
    EXPECT_EQ(increases, 1);
    EXPECT_EQ(Text("line/money_icon/money"), "1250") << "the payment shows as it is made";
    EXPECT_EQ(Text("line/income"), "250");
    // 29.5 + 0.5 lands exactly on 30, which pays too, so a period is due once the timer reaches it
    // or passes it.
    state->m_fIncomeTimer = 29.5f;
    panel->Tick(0.5f);
    EXPECT_EQ(state->GetPurse().GetWealth(), 1500) << "exactly 30 s pays";
}

// The panel follows the current player's purse: a change made anywhere (a script, a purchase on another screen, a
// cheat key) shows as it is made, not at the next tick.
TEST_F(GlobalPanelTest, MoneyAndResearchPointsShowAsSoonAsThePurseChanges)
{
    // No Tick follows the changes below, so the expected texts (1000 − 300 = 700 and 60 − 45 = 15)
    // can only come from the panel reacting to the purse itself.
    state->GetPurse().Set(cPurse::eItem::Wealth, 1000);
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 60);
    panel->Tick(0.0f);
    EXPECT_EQ(Text("line/money_icon/money"), "1000");
    EXPECT_EQ(Text("line/research_points"), "60");
    state->GetPurse().Add(cPurse::eItem::Wealth, -300);
    ASSERT_TRUE(state->GetPurse().Spend(cPurse::eItem::ResearchPoints, 45));
    EXPECT_EQ(Text("line/money_icon/money"), "700");
    EXPECT_EQ(Text("line/research_points"), "15");
}

TEST_F(GlobalPanelTest, AnIncomeIncreaseShowsWithItsSignBesideTheIncomeThenLeaves)
{
    // Three frames take the panel through appearing to working before the income changes.
    panel->Show();
    kit.StepFrames(3);
    ASSERT_EQ(panel->GetState(), cGameForm::STATE_WORKING);
    // A tick with zero elapsed time cannot make a period due; it only lets the panel notice the
    // new total and show the rise.
    state->m_nIncomeTotal = 300;
    panel->Tick(0.0f);
    kit.Step();
    cGameObject* increase = panel->FindByPath("line/dollar/money");
    EXPECT_EQ(Text("line/income"), "300");
    EXPECT_EQ(Text("line/dollar/money"), "+300") << "an increase, not a second income";
    EXPECT_TRUE(increase->IsVisible());
    // 40 frames of 0.05 s are 2 s, and the sign must still show then. 30 more frames bring the
    // total to 3.5 s, by which time the sign has gone.
    kit.StepFrames(40, 0.05f);
    EXPECT_TRUE(increase->IsVisible()) << "it stands long enough to be read";
    kit.StepFrames(30, 0.05f);
    EXPECT_FALSE(increase->IsVisible()) << "it does not stay beside the income for good";
    EXPECT_EQ(Text("line/income"), "300");
}

TEST_F(GlobalPanelTest, TheIncomeSaturatesInsteadOfWrapping)
{
    // 2147483000 + 5000 would pass the int32 maximum of 2147483647, so the payment stops at that
    // maximum instead of wrapping to a negative wealth. The timer at 30 plus 0.5 makes the period
    // due on this tick.
    state->GetPurse().Set(cPurse::eItem::Wealth, 2147483000);
    state->m_nIncomeTotal = 5000;
    state->m_fIncomeTimer = 30.0f;
    panel->Tick(0.5f);
    EXPECT_EQ(state->GetPurse().GetWealth(), 2147483647);
}

TEST_F(GlobalPanelTest, NothingHappensWithoutACurrentPlayer)
{
    // A game state whose profile has no name: no player is current.
    Profiles()->SetCurrentProfile(CreateGameState(), false);
    // The fixture's state is replaced by the one made current through the profile manager, so the
    // income fields below belong to the player with no name.
    state = cGameState::GetCurrent();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(Profiles()->GetCurrentProfileName().empty());
    state->m_nIncomeTotal = 10;
    state->m_fIncomeTimer = 29.9f;
    // 29.9 + 1.0 would pass the 30 s period, yet the timer stays unchanged and no increase fires.
    panel->Tick(1.0f);
    EXPECT_EQ(increases, 0);
    EXPECT_FLOAT_EQ(state->m_fIncomeTimer, 29.9f);
}

TEST_F(GlobalPanelTest, TheTimeTextCountsDownToTheMoneyTarget)
{
    // The target is 10,000,000, so 30 remain. At 10 per 30 s period that is 30 / 10 × 30 = 90 s,
    // shown as 0:01:30.
    state->GetPurse().Set(cPurse::eItem::Wealth, 9999970);
    state->m_nIncomeTotal = 10;
    panel->Tick(0.0f);
    EXPECT_EQ(Text("line/time"), "0:01:30");
    // With an income of 0 no time can be computed, so the previous text stays even though the
    // wealth has dropped to 0.
    state->m_nIncomeTotal = 0;
    state->GetPurse().Set(cPurse::eItem::Wealth, 0);
    panel->Tick(0.0f);
    EXPECT_EQ(Text("line/time"), "0:01:30") << "income 0 leaves the text";
    // A first location's gold with nothing saved yet: the whole target at 300 a period is a long way off.
    state->m_nIncomeTotal = 300;
    // 10,000,000 / 300 × 30 = 1,000,000 s, which is 277 h 46 min 40 s. Hours are not wrapped at a
    // day.
    panel->Tick(0.0f);
    EXPECT_EQ(Text("line/time"), "277:46:40");
}

// A wealth below zero (kept from a damaged save) would count down for tens of thousands of hours: no time is shown
// for it, and the count comes back with the wealth.
TEST_F(GlobalPanelTest, NoTimeToTheGoalIsShownForAWealthBelowZero)
{
    const struct
    {
        int32_t wealth;
        const char* time;
    } cases[] = {
        {9999970, "0:00:01"}, {std::numeric_limits<int32_t>::min(), ""}, {-1, ""}, {0, "138:53:20"}, {-300, ""},
        {9999970, "0:00:01"},
    };
    // At 600 a period, 30 left gives 1.5 s, which is truncated to 0:00:01. A wealth of 0 gives
    // 10,000,000 / 600 × 30 = 500,000 s, or 138:53:20. The last case repeats the first to show
    // that the count returns after a negative wealth blanked it.
    state->m_nIncomeTotal = 600;
    for (const auto& c : cases)
    {
        state->GetPurse().Set(cPurse::eItem::Wealth, c.wealth);
        panel->Tick(0.0f);
        EXPECT_EQ(Text("line/time"), c.time) << c.wealth;
    }
}

// The content names the money target in "levels_desc"; a value that is no whole number from 1 up is refused with a
// line and the built-in 10,000,000 stays.
TEST(GlobalPanelMoneyTargetTest, TheContentsTargetIsCountedDownToAndABadOneIsRefused)
{
    struct sCase
    {
        const char* file;
        int32_t target;
        const char* time; // with 300 a period and nothing saved
        bool refused;
    };
    // With a target of 50000 and 300 a period, the time is 50000 / 300 × 30 = 5000 s, or 1:23:20.
    // 0 and -5 fall below 1, and 3000000000 lies past the int32 range. 5e4, trailing letters and
    // an empty value are not plain whole numbers. Surrounding blanks and a leading plus sign are
    // accepted.
    const sCase cases[] = {
        {"<levels_desc><money_target value=\"50000\"/></levels_desc>", 50000, "1:23:20", false},
        {"<levels_desc/>", 10000000, "277:46:40", false},
        {"<levels_desc><money_target value=\"0\"/></levels_desc>", 10000000, "277:46:40", true},
        {"<levels_desc><money_target value=\"-5\"/></levels_desc>", 10000000, "277:46:40", true},
        {"<levels_desc><money_target value=\"5e4\"/></levels_desc>", 10000000, "277:46:40", true},
        {"<levels_desc><money_target value=\"3000000000\"/></levels_desc>", 10000000, "277:46:40", true},
        // Blanks around the number, as every other whole number in the content may have them.
        {"<levels_desc><money_target value=\" 50000 \"/></levels_desc>", 50000, "1:23:20", false},
        {"<levels_desc><money_target value=\"+50000\"/></levels_desc>", 50000, "1:23:20", false},
        {"<levels_desc><money_target value=\"50000abc\"/></levels_desc>", 10000000, "277:46:40", true},
        {"<levels_desc><money_target value=\"\"/></levels_desc>", 10000000, "277:46:40", true},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Each case builds its own kit and player because the target is checked while the panel is
        // constructed, which is why stderr is captured only around the constructor.
        TempDir profiles;
        cMapSettingsStore settings;
        cGameLogicKit kit;
        kit.WriteScene("global_panel", GlobalPanelScene());
        kit.WriteScene("characters", kCharacters);
        kit.WriteScene("research_sfx", "<research_sfx/>");
        kit.WriteData("upgrade_buttons.xml", kUpgradeButtons);
        kit.WriteData("building_config.xml", kBuildingConfig);
        kit.WriteData("levels_desc.xml", c.file);
        kit.Start();
        cGameState* state = StartTestPlayer(settings, profiles);
        ASSERT_NE(state, nullptr);
        testing::internal::CaptureStderr();
        auto* panel = new cGlobalPanel(&GetSceneManager()->GetRoot());
        const std::string log = testing::internal::GetCapturedStderr();
        kit.Step();
        EXPECT_EQ(panel->GetIncomeTick().GetMoneyTarget(), c.target);
        // A refused value must log both the reason and the fallback target. An accepted value, or
        // no value at all, logs neither.
        EXPECT_EQ(log.find("money_target/value is") != std::string::npos, c.refused) << log;
        EXPECT_EQ(log.find("the map counts down to 10000000") != std::string::npos, c.refused) << log;
        state->m_nIncomeTotal = 300;
        panel->Tick(0.0f);
        EXPECT_EQ(panel->FindByPath("line/time")->GetPropertyString("text"), c.time);
    }
}

TEST(GlobalPanelTimeTextTest, HoursMinutesAndTruncatedSeconds)
{
    struct sCase
    {
        float seconds;
        const char* text;
    };
    // Seconds are truncated, not rounded, so 9.99 shows 0:00:09. Hours have no upper limit, so
    // 36061 s reads 10:01:01. Minutes and seconds always take two digits.
    for (const sCase& c : {sCase{0.0f, "0:00:00"}, sCase{9.99f, "0:00:09"}, sCase{59.5f, "0:00:59"},
                           sCase{90.0f, "0:01:30"}, sCase{600.0f, "0:10:00"}, sCase{3599.0f, "0:59:59"},
                           sCase{3600.0f, "1:00:00"}, sCase{36000.0f + 61.0f, "10:01:01"},
                           // Past the target the count stops at zero.
                           sCase{-75.0f, "0:00:00"}})
        EXPECT_EQ(cIncomeTick::FormatTimeLeft(c.seconds), c.text) << c.seconds;
}

TEST_F(GlobalPanelTest, CharactersFillThePlacesInTheSavedOrderAndTheRestIsSkipped)
{
    // The saved order decides the places: ranger takes the first, instructor the second, and
    // mayor, third in the list, gets none even though it comes first in the characters scene.
    state->m_characters = {"ranger", "instructor", "mayor"};
    // The panel logs the count of saved characters against its places and still arranges as many
    // as fit.
    testing::internal::CaptureStderr();
    panel->ArrangeCharacters();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("3 characters and the global panel 2 places"),
              std::string::npos);
    ASSERT_EQ(panel->GetArranged().size(), 2u);
    EXPECT_EQ(panel->GetArranged()[0]->GetName(), "ranger");
    EXPECT_EQ(panel->GetArranged()[1]->GetName(), "instructor");
    EXPECT_TRUE(panel->GetArranged()[0]->IsVisible());
    EXPECT_FALSE(panel->FindByPath("line/chars/mayor")->IsVisible()) << "no place is left for the third";
    // The world position of the second arranged portrait; its y matches character_2's 500.
    const cVector3 at = panel->GetArranged()[1]->GetNode().GetWorldPosition();
    EXPECT_FLOAT_EQ(at.y, 500.0f) << "on the second place";
    EXPECT_FLOAT_EQ(at.z, -500.0f);
    // A placed character reports the side suffix _r, and one left without a place reports an empty
    // string.
    EXPECT_EQ(panel->GetCharacterSide("ranger"), "_r");
    EXPECT_EQ(panel->GetCharacterSide("mayor"), "");
}

TEST_F(GlobalPanelTest, AnUnknownCharacterLeavesItsPlaceEmpty)
{
    // ghost has no portrait, so the first place stays null instead of passing to the next name;
    // mayor is still placed.
    state->m_characters = {"ghost", "mayor"};
    testing::internal::CaptureStderr();
    panel->ArrangeCharacters();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no portrait of the character \"ghost\""),
              std::string::npos);
    EXPECT_EQ(panel->GetArranged()[0], nullptr);
    EXPECT_EQ(panel->GetCharacterSide("mayor"), "_r");
}

// The portraits stand in front of the map's every layer; while the award room shows over the map they stand aside,
// and come back when it closes.
TEST_F(GlobalPanelTest, ThePortraitsStandAsideWhileTheAwardRoomShows)
{
    // The award room is handed to the panel before anything shows, so the panel can hide its
    // portraits while the room is open.
    auto* room = new cGameForm("room_awards", &GetSceneManager()->GetRoot());
    panel->SetAwardRoom(room);
    state->m_characters = {"mayor"};
    panel->Show();
    kit.StepFrames(3);
    cGameObject* mayor = panel->GetArranged()[0];
    ASSERT_NE(mayor, nullptr);
    EXPECT_TRUE(mayor->IsVisibleInTree());
    room->Show();
    kit.StepFrames(3);
    EXPECT_FALSE(mayor->IsVisibleInTree()) << "the portrait shows over the award room";
    room->Hide();
    // Hide only starts the room's closing; the thirty frames give it time before the portrait is
    // expected back.
    kit.StepFrames(30);
    EXPECT_TRUE(mayor->IsVisibleInTree());
}

TEST_F(GlobalPanelTest, ADialogAskedForBeforeThePanelWorksWaitsForIt)
{
    state->m_characters = {"mayor"};
    auto* dialog = new cGameForm("dialog", &GetSceneManager()->GetRoot());
    // The panel is still hidden, so the request is queued and the dialog stays hidden. Show and
    // three frames bring the panel to working, which empties the queue and shows the dialog.
    panel->ShowCharacter(dialog, "mayor");
    EXPECT_EQ(panel->GetPendingCount(), 1u);
    EXPECT_EQ(dialog->GetState(), cGameForm::STATE_HIDDEN);
    panel->Show();
    kit.StepFrames(3);
    ASSERT_EQ(panel->GetState(), cGameForm::STATE_WORKING);
    EXPECT_EQ(panel->GetPendingCount(), 0u);
    EXPECT_NE(dialog->GetState(), cGameForm::STATE_HIDDEN);
    // x 110 is character_1's x of 10 plus its dialog_helper's 100, the helper of the mayor's
    // place.
    const cVector3 at = dialog->GetNode().GetWorldPosition();
    EXPECT_FLOAT_EQ(at.x, 110.0f) << "beside the first place's dialog helper";
    EXPECT_FLOAT_EQ(at.z, -50.0f);
}

// A dialog asked for again in the frame its form closed (the next quest's question once the first was answered)
// appears as a new one; one still disappearing is kept at work.
TEST_F(GlobalPanelTest, ADialogAskedForAsItsFormClosesAppearsAnew)
{
    state->m_characters = {"mayor"};
    panel->Show();
    kit.StepFrames(3);
    ASSERT_EQ(panel->GetState(), cGameForm::STATE_WORKING);
    auto* dialog = new cGameForm("dialog", &GetSceneManager()->GetRoot());
    const struct
    {
        uint32_t from;
        uint32_t expected;
    } cases[] = {
        {cGameForm::STATE_CLOSED, cGameForm::STATE_APPEAR},
        {cGameForm::STATE_HIDDEN, cGameForm::STATE_APPEAR},
        {cGameForm::STATE_DISAPPEAR, cGameForm::STATE_WORKING},
    };
    for (const auto& each : cases)
    {
        // SelectState forces each starting state. A closed or hidden dialog starts appearing anew,
        // while one still disappearing is turned straight back to working.
        dialog->SelectState(each.from);
        panel->ShowCharacter(dialog, "mayor");
        EXPECT_EQ(dialog->GetState(), each.expected) << "from " << each.from;
    }
}

// The quests count the dialog as current, which holds the map's input: it must show even without a portrait.
TEST_F(GlobalPanelTest, ADialogOfACharacterWithoutAPlaceShowsWhereItStands)
{
    // ghost is saved but has no portrait, and stranger is not saved at all; both take the path
    // where no place exists.
    state->m_characters = {"ghost", "mayor"};
    panel->Show();
    kit.StepFrames(3);
    ASSERT_EQ(panel->GetState(), cGameForm::STATE_WORKING);
    for (const char* character : {"ghost", "stranger"})
    {
        auto* dialog = new cGameForm(character, &GetSceneManager()->GetRoot());
        // The dialog's own x of 300 must survive ShowCharacter and a frame, because no helper
        // exists to move it.
        dialog->GetNode().SetPosition({300.0f, 200.0f, 0.0f});
        testing::internal::CaptureStderr();
        panel->ShowCharacter(dialog, character);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("has no place on the global panel"), std::string::npos);
        EXPECT_NE(dialog->GetState(), cGameForm::STATE_HIDDEN) << character;
        kit.StepFrames(1);
        EXPECT_FLOAT_EQ(dialog->GetNode().GetWorldPosition().x, 300.0f) << character << " stays where it stands";
    }
}

TEST_F(GlobalPanelTest, UpgradeButtonsFollowTheResearchLevels)
{
    // 150 points against alpha's next step at level 1, which costs 200, leave the button shown but
    // disabled.
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 150);
    state->m_researchLevels["alpha"] = 1;
    state->m_researchLevels["beta"] = -1;
    panel->GetUpgradeRow().Refresh();
    // alpha: level 1 costs 200, more than the points.
    EXPECT_TRUE(Button(0)->IsVisible());
    EXPECT_FALSE(Button(0)->IsEnabled());
    EXPECT_TRUE(ChildVisible(0, "no_stars"));
    EXPECT_FALSE(ChildVisible(0, "done"));
    EXPECT_EQ(Button(0)->FindChild("cost")->GetPropertyString("text"), "200");
    EXPECT_EQ(Button(0)->FindChild("title")->GetPropertyString("text_id"), "alpha");
    EXPECT_FALSE(Button(1)->IsVisible()) << "level -1 is not offered yet";
    EXPECT_FALSE(Button(2)->IsVisible()) << "the group has two names: the third button has nothing to offer";

    // At level 3 alpha has no further step, so the done child shows and the cost text is cleared.
    state->m_researchLevels["alpha"] = 3;
    panel->GetUpgradeRow().Refresh();
    EXPECT_TRUE(ChildVisible(0, "done"));
    EXPECT_FALSE(Button(0)->IsEnabled());
    EXPECT_EQ(Button(0)->FindChild("cost")->GetPropertyString("text"), "");
}

TEST_F(GlobalPanelTest, BuyingChecksThePointsAtTheClick)
{
    // The refresh enables the button while there are 500 points. The points are then lowered
    // without another refresh, so the click itself must check them.
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 500);
    state->m_researchLevels["alpha"] = 0;
    state->m_researchLevels["beta"] = 0;
    panel->GetUpgradeRow().Refresh();
    ASSERT_TRUE(Button(0)->IsEnabled());
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 40); // spent elsewhere since the refresh
    Button(0)->FireEvent("on_click");
    EXPECT_EQ(state->GetPurse().GetResearchPoints(), 40);
    EXPECT_EQ(state->GetResearchLevel("alpha"), 0);
    EXPECT_EQ(increases, 0);

    // 120 points cover alpha#1's cost of 100 and leave 20. The purchase raises the level to 1,
    // fires one income increase and shows the research effect.
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 120);
    Button(0)->FireEvent("on_click");
    EXPECT_EQ(state->GetPurse().GetResearchPoints(), 20);
    EXPECT_EQ(state->GetResearchLevel("alpha"), 1);
    EXPECT_EQ(increases, 1);
    EXPECT_TRUE(panel->GetUpgradeRow().GetResearchEffect()->IsVisible());
}

TEST_F(GlobalPanelTest, ALevelWithoutANextStepIsNotBought)
{
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 5000);
    // 3 is alpha's top level and 7 lies beyond it, and negative levels have no step either. Each
    // click logs and spends nothing.
    for (const int32_t level : {3, 7, -1, -4})
    {
        state->m_researchLevels["alpha"] = level;
        testing::internal::CaptureStderr();
        Button(0)->FireEvent("on_click");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("no next level"), std::string::npos) << level;
        EXPECT_EQ(state->GetPurse().GetResearchPoints(), 5000) << level;
        EXPECT_EQ(state->GetResearchLevel("alpha"), level);
    }
}

TEST_F(GlobalPanelTest, ACompleteGroupGivesWayToTheNextOnceItHasOpened)
{
    // Alpha and beta both at 3 complete group 0, but gamma opens only after the second location,
    // so the tier stays 0 until location2 has a result.
    state->m_researchLevels["alpha"] = 3;
    state->m_researchLevels["beta"] = 3;
    state->m_researchLevels["gamma"] = 0;
    panel->GetUpgradeRow().Refresh();
    EXPECT_EQ(state->m_nResearchTier, 0) << "gamma opens after the second location";
    state->m_locations["location2"].result = 1;
    panel->GetUpgradeRow().Refresh();
    // Tier 1 puts gamma on the first button. That group has one name, so the second button hides.
    EXPECT_EQ(state->m_nResearchTier, 1);
    EXPECT_EQ(Button(0)->FindChild("title")->GetPropertyString("text_id"), "gamma");
    EXPECT_FALSE(Button(1)->IsVisible());
}

TEST_F(GlobalPanelTest, HoveringAButtonShowsItsNameInTheBubble)
{
    state->m_researchLevels["beta"] = 0;
    // Hovering shows the bubble with the hovered button's research name, beta on the second
    // button, and leaving hides it again.
    Button(1)->FireEvent("on_mouse_over");
    EXPECT_TRUE(panel->GetUpgradeRow().GetBubble()->IsVisible());
    EXPECT_EQ(panel->GetUpgradeRow().GetBubble()->FindChild("title")->GetPropertyString("text_id"), "beta");
    Button(1)->FireEvent("on_mouse_out");
    EXPECT_FALSE(panel->GetUpgradeRow().GetBubble()->IsVisible());
}

TEST_F(GlobalPanelTest, AClosedLocationPointsTheArrowAtTheUpgradeItStillNeeds)
{
    // The map is built and stepped once before the panel gets it, so its shadow markers can be
    // looked up.
    auto* map = new cLevelMap(&GetSceneManager()->GetRoot());
    kit.Step();
    panel->SetLevelMap(map);
    cGameObject* arrow = panel->FindByPath("line/arrow");
    ASSERT_NE(map->GetShadow(), nullptr);
    struct cCase
    {
        const char* marker;
        int32_t betaLevel;
        bool points;
    };
    // location2 needs gamma#1 and beta#1, but only beta is in the current group, so beta's level
    // alone decides whether the arrow points.
    const cCase cases[] = {
        {"location2", 0, true},    // beta#1 is needed and its button shows; gamma is not in the current group
        {"location2", 1, false},   // beta#1 is done
        {"location2", -1, false},  // beta's button does not show yet
        {"nowhere", 0, false},     // no location of that name
        {"location1", 0, false},   // nothing needed
    };
    for (const cCase& each : cases)
    {
        SCOPED_TRACE(std::string(each.marker) + " beta " + std::to_string(each.betaLevel));
        state->m_researchLevels["beta"] = each.betaLevel;
        panel->GetUpgradeRow().Refresh();
        // The arrow is hidden before each click so that its visibility afterwards reflects only
        // this case.
        arrow->SetVisible(false);
        panel->OnClickDisabledLevel(map->GetShadow()->FindChild(each.marker));
        EXPECT_EQ(arrow->IsVisible(), each.points);
        if (each.points)
        {
            // The arrow points at beta's button, the second in the row.
            EXPECT_FLOAT_EQ(arrow->GetNode().GetWorldPosition().x, Button(1)->GetNode().GetWorldPosition().x);
        }
    }
}

// The arrow nods on its motion from where it was placed: over its button while it nods, never below it, and
// never at its depth's neighbours; a purchase in the row takes it away.
TEST_F(GlobalPanelTest, TheArrowNodsAboveItsButtonAndGoesWhenTheRowChanges)
{
    auto* map = new cLevelMap(&GetSceneManager()->GetRoot());
    kit.Step();
    panel->SetLevelMap(map);
    // On screen, as over the map: motions of hidden objects stand still.
    panel->SetVisible(true);
    state->m_researchLevels["beta"] = 0;
    // Enough points to buy beta#1 at the end, so the click on the button the arrow points at
    // succeeds.
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
    panel->GetUpgradeRow().Refresh();
    panel->OnClickDisabledLevel(map->GetShadow()->FindChild("location2"));
    cGameObject* arrow = panel->FindByPath("line/arrow");
    ASSERT_TRUE(arrow->IsVisible());
    cGameObject* nod = arrow->FindChild("nod");
    const cVector3 button = Button(1)->GetNode().GetWorldPosition();
    bool rose = false;
    // On every frame the nod's world x must stay on the button and its y never fall below it,
    // while the arrow's own local depth stays at -30.
    for (int frame = 0; frame < 12; ++frame)
    {
        kit.Step();
        GetSceneManager()->UpdateHierarchy(nod);
        const cVector3 at = nod->GetNode().GetWorldPosition();
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(at.x, button.x);
        EXPECT_GE(at.y, button.y);
        EXPECT_FLOAT_EQ(arrow->GetNode().GetLocalMatrix().GetTranslation().z, -30.0f);
        // rose records whether the nod ever went more than one unit above the button.
        rose = rose || at.y > button.y + 1.0f;
    }
    EXPECT_TRUE(rose) << "the arrow stood still instead of nodding";
    // Buying beta#1 changes the row, which takes the arrow away.
    Button(1)->FireEvent("on_click");
    EXPECT_EQ(state->m_researchLevels["beta"], 1);
    EXPECT_FALSE(arrow->IsVisible());
}

// The research scene stands over the map's hills: the locations and the dark markers under them go while it is open
// and come back when it closes.
TEST_F(GlobalPanelTest, TheResearchSceneCoversTheLocationsAndTheirMarkersUntilItCloses)
{
    auto* map = new cLevelMap(&GetSceneManager()->GetRoot());
    auto* scene = new cGameForm("build_scene", &GetSceneManager()->GetRoot());
    // The scene's closing click is fired on this close child.
    new cGameObject("close", scene);
    kit.Step();
    panel->SetLevelMap(map);
    // After the scene is attached, the map's visible locations are updated so that all four flags
    // start out true.
    panel->AttachResearchScene(scene);
    map->UpdateVisibleLocations();
    const auto shownOnMap = [&] {
        std::vector<bool> shown;
        for (const char* name : {"location1", "location2"})
        {
            // Each location is checked twice, once under the map's container and once as its
            // marker in the shadow layer, which gives four flags.
            shown.push_back(map->FindByPath(std::string(cLevelMap::kContainer) + "/" + name)->IsVisible());
            shown.push_back(map->GetShadow()->FindChild(name)->IsVisible());
        }
        return shown;
    };
    ASSERT_EQ(shownOnMap(), std::vector<bool>(4, true));
    // The build button opens the scene and hides all four, and the scene's close button brings
    // them back.
    panel->FindByPath("line/build")->FireEvent("on_click");
    EXPECT_TRUE(cGlobalPanel::IsResearchSceneOpen());
    EXPECT_EQ(shownOnMap(), std::vector<bool>(4, false));
    scene->FindChild("close")->FireEvent("on_click");
    EXPECT_FALSE(cGlobalPanel::IsResearchSceneOpen());
    EXPECT_EQ(shownOnMap(), std::vector<bool>(4, true));
}

TEST(GlobalPanelWithoutSceneTest, LogsTheMissingSceneAndTicksWithoutTexts)
{
    // No global_panel scene is written, so construction logs its absence. Tick and Show must still
    // run, and the row ends with no buttons.
    cGameLogicKit kit;
    kit.Start();
    testing::internal::CaptureStderr();
    auto* panel = new cGlobalPanel(&GetSceneManager()->GetRoot());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"global_panel\" is missing"), std::string::npos);
    kit.Step();
    panel->Tick(1.0f);
    panel->Show();
    kit.StepFrames(2);
    EXPECT_TRUE(panel->GetUpgradeRow().GetButtons().empty());
}

} // namespace
