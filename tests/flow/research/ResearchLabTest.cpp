/*
 * Tests the research lab form on a scene, building configuration and upgrade buttons that SetUp
 * writes into the game logic kit. Before the lab is created on the scene root, SetUp starts the
 * kit, installs the research buttons service and makes a fresh game state current. Each test then
 * changes research points, research levels or the running research on that state. It either calls
 * Refresh, steps the kit, or fires click events. It then reads the visibility, enablement and
 * texts of the lab's items, its buy button, the info popups reached through the lab's hint
 * entries, and a fade form.
 */
#include "engine/forms/popups/cHintController.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/BuildingConfigResearch.h"
#include "game/buildings/popups/cResearchInfoPopup.h"
#include "game/flow/research/cResearchLab.h"
#include "game/flow/research/cResearchPopup.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Builds one research item with the research key as its name and a hint naming its info popup
// kind. The popup test shows that "hotel", "bonus", "income" and "raiting" give the hotel, bonus,
// income and rating kinds. Only cost and done are declared as children.
std::string Item(const char* key, const char* hint)
{
    return std::string("<object name=\"") + key + "\" hint=\"" + hint +
           R"("><object name="cost"/><object name="done"/></object>)";
}

// Children shared by every info node; the popup tests read income, tourists, bag, cost, time,
// text_time, research_process and another_research from them.
constexpr const char* kInfoChildren = R"(<object name="name"/><object name="desc"/><object name="income"/>
    <object name="tourists"/><object name="bag"/><object name="cost"/><object name="time"/><object name="text_time"/>
    <object name="research_process"/><object name="another_research"/>)";

// Assembles the whole lab: the four info nodes, then "back" holding the five items, the captions
// of the two hotel items, the progress labels and a nested "back" button. The nested button is why
// the fade test clicks "back/back". The scene also holds the buy button and two pictures.
std::string LabScene()
{
    std::string info;
    // Each info node name is one of the item hints with "_info" appended, one node per hint used
    // below.
    for (const char* name : {"raiting_info", "hotel_info", "bonus_info", "income_info"})
        info += std::string("<object name=\"") + name + "\">" + kInfoChildren + "</object>";
    // The order of items here has no bearing on availability; hotel#2 waits for hotel#1 only
    // through building_0 in the configuration.
    return "<research_lab><object name=\"back\">" + Item("hotel#1", "hotel") + Item("hotel#2", "hotel") +
           R"(<object name="hotel#1_title"/><object name="hotel#2_title"/>)" +
           Item("tower_1", "bonus") + Item("quick#1", "income") + Item("lift#1", "raiting") +
           R"(<object name="rp"/><object name="research_progress"/><object name="time"/><object name="name"/>
           <object name="left"/><object name="back"/></object><object name="buy"/>
           <object name="pictures"><object name="hotel#1"/><object name="tower_1"/></object>)" +
           info + "</research_lab>";
}

class ResearchLabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.WriteScene("research_lab", LabScene());
        kit.WriteScene("research_sfx", "<research_sfx/>");
        kit.WriteScene("research_buy_bubble", R"(<research_buy_bubble><object name="research">
            <object name="money"/><object name="no_money"/></object></research_buy_bubble>)");
        for (const char* scene : {"no_stars", "no_stars_big", "research_available_sfx", "research_available_big_sfx"})
            kit.WriteScene(scene, std::string("<") + scene + "/>");
        // hotel and quick open from the start; tower is a special line; lift appears only in the
        // configuration.
        kit.WriteData("upgrade_buttons.xml", R"(<upgrade_buttons><group><button name="hotel" opens_after="0"/>
            <button name="quick" opens_after="0"/></group><special name="tower"/></upgrade_buttons>)");
        // The figures the tests check come from here. income_1 of 7 times max_people 4 gives the
        // hotel popup's 28. hotel#1 costs 100 to start and 300 to finish at once. tower_1 has no
        // time.
        kit.WriteData("building_config.xml", R"(<config><building_config>
            <building name="hotel" income="5" income_1="7" max_people="4"/>
            <building name="quick" income="12"/><building name="lift" people="10"/></building_config><researches>
            <research building="hotel#1" time="60" money_time="100" money_fast="300"/>
            <research building="hotel#2" time="60" money_time="100" money_fast="300" building_0="hotel#1"/>
            <research building="tower_1" time="0" money_time="50" money_fast="0"/>
            <research building="quick#1" time="30" money_time="80" money_fast="200"/>
            <research building="lift#1" time="30" money_time="70" money_fast="150"/>
        </researches></config>)");
        kit.Start();
        // The service is held in an optional so that it is built only after kit.Start has loaded
        // the data above.
        installedResearch.emplace(ResearchButtonsSlot(), &BuildingConfigResearch());
        state.MakeCurrent();
        // The lab is made after the state is current and the service is installed, and one step
        // lets it run its first frame.
        lab = new cResearchLab(&GetSceneManager()->GetRoot());
        kit.Step();
    }

    cGameObject* Item(const char* key) const { return lab->GetItem(key); }
    // Returns false both for a hidden child and for a missing one. A child the scene never
    // declared on an item, such as no_stars or avail, counts only if the lab itself supplies it.
    bool Shows(const char* key, const char* child) const
    {
        cGameObject* object = Item(key)->FindChild(child);
        return object && object->IsVisible();
    }
    // The info popups are not children of the items; they are found as the fixed popup of the hint
    // entry whose target is the item. Returns nullptr when no entry targets it.
    cResearchInfoPopup* Popup(const char* key) const
    {
        for (const cHintEntry& entry : lab->GetHints()->GetEntries())
            if (entry.target == Item(key))
                return static_cast<cResearchInfoPopup*>(entry.fixedPopup);
        return nullptr;
    }

    cGameLogicKit kit;
    cGameState state;
    cResearchLab* lab = nullptr;
    std::optional<cScopedService<cResearchButtons>> installedResearch;
};

TEST_F(ResearchLabTest, ItemsShowWhetherTheyAreHiddenDoneAffordableOrShort)
{
    // 90 points against hotel#1's price of 100, so hotel#1 is shown but short, while tower_1 at 50
    // is affordable.
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 90);
    lab->Refresh();
    EXPECT_FALSE(Item("hotel#2")->IsVisible()) << "hotel#1 is not done: hidden, not disabled";
    EXPECT_TRUE(Item("hotel#1")->IsVisible());
    EXPECT_FALSE(Item("hotel#1")->IsEnabled()) << "100 points, the player has 90";
    EXPECT_TRUE(Shows("hotel#1", "no_stars"));
    EXPECT_EQ(Item("hotel#1")->FindChild("cost")->GetPropertyString("text"), "100");
    EXPECT_TRUE(Item("tower_1")->IsEnabled());
    EXPECT_TRUE(Shows("tower_1", "avail"));
    EXPECT_EQ(lab->FindByPath("back/rp")->GetPropertyString("text"), "90");

    // Level 1 of the hotel line marks hotel#1 done, which both disables it and reveals hotel#2.
    state.m_researchLevels["hotel"] = 1;
    lab->Refresh();
    EXPECT_FALSE(Item("hotel#1")->IsEnabled());
    EXPECT_TRUE(Shows("hotel#1", "done"));
    EXPECT_FALSE(Shows("hotel#1", "cost"));
    EXPECT_TRUE(Item("hotel#2")->IsVisible());
}

// An item's caption stands beside it in "back" and shows exactly when the item does: no name under an empty place.
TEST_F(ResearchLabTest, AnItemsCaptionShowsAndHidesWithIt)
{
    cGameObject* first = lab->FindByPath("back/hotel#1_title");
    cGameObject* second = lab->FindByPath("back/hotel#2_title");
    ASSERT_TRUE(first && second);
    lab->Refresh();
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible()) << "hotel#2 waits for hotel#1";
    state.m_researchLevels["hotel"] = 1;
    lab->Refresh();
    EXPECT_TRUE(second->IsVisible());
}

TEST_F(ResearchLabTest, ARunningResearchDisablesTimedItemsAndShowsItsProgress)
{
    // 1000 points pays hotel#1's 100 with plenty left, so a disabled quick#1 can only be due to
    // the running research.
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
    lab->Show();
    Item("hotel#1")->FireEvent("on_click");
    ASSERT_TRUE(state.m_bResearching);
    EXPECT_FALSE(Item("quick#1")->IsEnabled()) << "affordable, but a research runs";
    EXPECT_FALSE(Shows("quick#1", "avail"));
    EXPECT_TRUE(Item("tower_1")->IsEnabled()) << "without time it may start";
    // Moves the running research to 15 s of its 60 s; the step lets the lab redraw the buy button,
    // pictures, name and remaining time.
    state.m_fResearchTime = 15.0f;
    kit.Step();
    EXPECT_TRUE(lab->FindChild("buy")->IsVisible());
    EXPECT_TRUE(lab->FindChild("buy")->IsEnabled());
    EXPECT_EQ(lab->GetPriceBubble()->GetResearch(), "hotel#1");
    EXPECT_TRUE(lab->FindByPath("pictures/hotel#1")->IsVisible());
    EXPECT_FALSE(lab->FindByPath("pictures/tower_1")->IsVisible());
    EXPECT_EQ(lab->FindByPath("back/name")->GetPropertyString("text_id"), "hotel#1");
    EXPECT_EQ(lab->FindByPath("back/time")->GetPropertyString("text"), "00:45") << "60 s less the 15 s run";

    // Finishing at once charges money_fast, so 1000 less 100 for the start and 300 for the finish
    // leaves 600.
    lab->FindChild("buy")->FireEvent("on_click");
    EXPECT_FALSE(state.m_bResearching);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 1000 - 100 - 300);
    kit.Step();
    EXPECT_FALSE(lab->FindChild("buy")->IsVisible());
    EXPECT_EQ(lab->FindByPath("back/time")->GetPropertyString("text"), "");
    EXPECT_TRUE(Shows("hotel#1", "done"));
}

TEST_F(ResearchLabTest, FinishingAtOnceIsDisabledWithoutTheSecondPrice)
{
    // Exactly the start price, leaving 0. The purse is then set to 299, one short of the 300
    // needed to finish at once.
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 100);
    lab->Show();
    Item("hotel#1")->FireEvent("on_click");
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 299);
    kit.Step();
    EXPECT_FALSE(lab->FindChild("buy")->IsEnabled());
    lab->FindChild("buy")->FireEvent("on_click");
    EXPECT_TRUE(state.m_bResearching);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 299);
}

// Each popup is filled only when UpdatePosition is called with its item, so every figure below is
// read after that call.
TEST_F(ResearchLabTest, InfoPopupsCarryTheirKindsFigures)
{
    ASSERT_NE(Popup("hotel#1"), nullptr);
    EXPECT_EQ(Popup("hotel#1")->GetKind(), cResearchInfoPopup::KIND_HOTEL);
    EXPECT_EQ(Popup("tower_1")->GetKind(), cResearchInfoPopup::KIND_BONUS);
    EXPECT_EQ(Popup("quick#1")->GetKind(), cResearchInfoPopup::KIND_INCOME);
    cResearchInfoPopup* hotel = Popup("hotel#1");
    hotel->UpdatePosition(Item("hotel#1"));
    EXPECT_EQ(hotel->FindChild("income")->GetPropertyString("text"), "28") << "income_1 x max_people";
    EXPECT_EQ(hotel->FindChild("tourists")->GetPropertyString("text"), "4");
    EXPECT_EQ(hotel->FindChild("cost")->GetPropertyString("text"), "100");
    EXPECT_EQ(hotel->FindChild("desc")->GetPropertyString("text_id"), "research\\hotel#1");
    EXPECT_EQ(hotel->FindChild("time")->GetPropertyString("text"), "01:00");
    cResearchInfoPopup* quick = Popup("quick#1");
    quick->UpdatePosition(Item("quick#1"));
    EXPECT_EQ(quick->FindChild("income")->GetPropertyString("text"), "12");
    cResearchInfoPopup* lift = Popup("lift#1");
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->GetKind(), cResearchInfoPopup::KIND_RATING);
    lift->UpdatePosition(Item("lift#1"));
    EXPECT_EQ(lift->FindChild("bag")->GetPropertyString("text"), "10") << "the type before the \"#\"";
    cResearchInfoPopup* tower = Popup("tower_1");
    tower->UpdatePosition(Item("tower_1"));
    EXPECT_FALSE(tower->FindChild("time")->IsVisible()) << "no time";
    EXPECT_FALSE(tower->FindChild("text_time")->IsVisible());
}

TEST_F(ResearchLabTest, WhileAResearchRunsItsPopupSaysSoAndOtherBuildingPopupsSayAnotherRuns)
{
    // No Show here: starting a research by click works on the lab without the form being shown.
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
    Item("hotel#1")->FireEvent("on_click");
    ASSERT_TRUE(state.m_bResearching);
    cResearchInfoPopup* own = Popup("hotel#1");
    own->UpdatePosition(Item("hotel#1"));
    EXPECT_TRUE(own->FindChild("research_process")->IsVisible());
    EXPECT_FALSE(own->FindChild("another_research")->IsVisible());
    EXPECT_FALSE(own->FindChild("time")->IsVisible());
    cResearchInfoPopup* other = Popup("quick#1");
    other->UpdatePosition(Item("quick#1"));
    EXPECT_FALSE(other->FindChild("research_process")->IsVisible());
    EXPECT_TRUE(other->FindChild("another_research")->IsVisible());
    cResearchInfoPopup* bonus = Popup("tower_1");
    bonus->UpdatePosition(Item("tower_1"));
    EXPECT_FALSE(bonus->FindChild("research_process")->IsVisible());
    EXPECT_FALSE(bonus->FindChild("another_research")->IsVisible());
}

// The lab comes and goes under the game's fade: unseen while the screen darkens, and it clears the fade once dark.
TEST_F(ResearchLabTest, TheLabComesAndGoesUnderTheFade)
{
    // Made after the lab: in each frame the lab sees the fade as the previous frame left it.
    auto* effect = new cGameForm("effect", &GetSceneManager()->GetRoot());
    // The lab drives this form: Show makes it appear at once, and the lab clears it one frame
    // later when the screen is dark.
    lab->SetEffectForm(effect);
    int backs = 0;
    // Counts the lab's on_back events, so the test can check that one click raises exactly one.
    lab->SetEventHandler("on_back", TestHandler([&backs](uintptr_t) { ++backs; }));
    lab->Show();
    EXPECT_EQ(effect->GetState(), cGameForm::STATE_APPEAR);
    kit.Step();
    EXPECT_EQ(lab->GetState(), cGameForm::STATE_APPEAR);
    // First frame after Show: the lab is still appearing and fully transparent.
    EXPECT_EQ(lab->GetNode().GetLocalColor().a, 0.0f) << "unseen while the screen darkens";
    kit.Step();
    EXPECT_TRUE(effect->GetState() == cGameForm::STATE_DISAPPEAR || effect->GetState() == cGameForm::STATE_CLOSED)
        << "dark: the lab clears the fade";
    EXPECT_EQ(lab->GetNode().GetLocalColor().a, 1.0f);
    // Three more frames let the lab finish appearing before the back click.
    kit.StepFrames(3);
    ASSERT_EQ(lab->GetState(), cGameForm::STATE_WORKING);

    // The back click restarts the fade and starts the lab's disappearance; the lab stays opaque
    // while the screen darkens and is hidden a few frames later.
    lab->FindByPath("back/back")->FireEvent("on_click");
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(lab->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(effect->GetState(), cGameForm::STATE_APPEAR);
    kit.Step();
    EXPECT_EQ(lab->GetState(), cGameForm::STATE_DISAPPEAR) << "it stays while the screen darkens";
    EXPECT_EQ(lab->GetNode().GetLocalColor().a, 1.0f);
    kit.StepFrames(3);
    EXPECT_FALSE(lab->IsVisible());
    EXPECT_FALSE(effect->IsVisible());
}

} // namespace
