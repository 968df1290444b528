/*
 * Tests the research scene, which sells the levels of special buildings for research points and
 * shows one model per line in a build area. SetUp writes a city scene with one button per special,
 * a technologies scene holding four models per special, and the matching upgrade buttons and
 * researches. It then makes the state current, creates the scene and attaches the build area after
 * one step. The special names and research list are fixture members read in SetUp. A derived
 * fixture can therefore replace them in its constructor, which gtest runs before SetUp. Tests step
 * the kit by given seconds between clicks, because the scene refuses a purchase within half a
 * second of showing or of the last one.
 */
#include "engine/scene/cSceneManager.h"
#include "game/buildings/BuildingConfigResearch.h"
#include "game/flow/research/cResearchScene.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A button named after its special line, with the title, cost and no_stars children the scene
// fills.
std::string Button(const char* name)
{
    return std::string("<object name=\"") + name +
           R"("><object name="title"/><object name="cost"/><object name="no_stars"/></object>)";
}

// Writes the nodes name_0 to name_3, for example tower_0 to tower_3, one per level the city can
// show.
std::string Models(const char* name)
{
    std::string nodes;
    for (int level = 0; level <= 3; ++level)
        nodes += std::string("<object name=\"") + name + "_" + std::to_string(level) + "\"/>";
    return nodes;
}

class ResearchSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.WriteScene("city", "<city>" + Button(specials[0]) + Button(specials[1]) +
                                   R"(<object name="close"/><object name="zaplatka"><object name="bubble">
                                   <object name="title"/><object name="description"/></object>
                                   <object name="stars"><object name="research_points"/></object></object></city>)");
        kit.WriteScene("technologies",
                       "<technologies>" + Models(specials[0]) + Models(specials[1]) + "</technologies>");
        kit.WriteScene("bonus_sfx", "<bonus_sfx/>");
        kit.WriteData("upgrade_buttons.xml", std::string("<upgrade_buttons><special name=\"") + specials[0] +
                                                 "\"/><special name=\"" + specials[1] + "\"/></upgrade_buttons>");
        kit.WriteData("building_config.xml",
                      std::string("<config><building_config/><researches>") + researches + "</researches></config>");
        kit.Start();
        installedResearch.emplace(ResearchButtonsSlot(), &BuildingConfigResearch());
        state.MakeCurrent();
        // The build area is attached after the first step, then handed over; the models appear
        // among its children.
        area = new cGameObject("build_parent");
        area->SetParent(&GetSceneManager()->GetRoot(), false);
        scene = new cResearchScene(&GetSceneManager()->GetRoot());
        kit.Step();
        scene->SetBuildArea(area);
        scene->CreateEffect();
    }

    std::vector<std::string> ModelNames() const
    {
        std::vector<std::string> names;
        for (const cGameObject* model : scene->GetModels())
            names.push_back(model->GetName());
        return names;
    }
    cGameObject* SceneButton(const char* name) const { return scene->FindChild(name); }
    // After 60 frames the guard has run out; the city test's first click is accepted straight
    // after this.
    void ShowAndWait()
    {
        scene->Show();
        kit.StepFrames(60);
    }

    // The special buildings the scene offers, and their researches.
    const char* specials[2] = {"tower", "dock"};
    const char* researches = R"(
            <research building="tower_1" money_time="100"/><research building="tower_2" money_time="200"/>
            <research building="tower_3" money_time="300"/><research building="dock_1" money_time="40"/>)";
    cGameLogicKit kit;
    cGameState state;
    cGameObject* area = nullptr;
    cResearchScene* scene = nullptr;
    std::optional<cScopedService<cResearchButtons>> installedResearch;
};

// Clicks at 0.3 s and 0.55 s after Show: the refused first click does not restart the guard, since
// the second comes only 0.25 s later and is accepted. Levels cost 100 and then 200, so 1000 falls
// to 900 and then 700.
TEST_F(ResearchSceneTest, ClicksWithinHalfASecondBuyAtMostOneLevel)
{
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
    scene->Show();
    kit.Step(0.3f);
    SceneButton("tower")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("tower"), 0) << "0.3 s after the scene showed";
    kit.Step(0.25f);
    SceneButton("tower")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("tower"), 1);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 900);
    kit.Step(0.4f);
    SceneButton("tower")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("tower"), 1) << "0.4 s after the accepted click";
    kit.Step(0.1f);
    SceneButton("tower")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("tower"), 2);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 700);
}

// The click refused for points has passed the guard and does restart it: 0.2 s later a click is
// still refused, and 0.6 s after the refusal it buys.
TEST_F(ResearchSceneTest, AnUnaffordableClickOnlyRestartsTheGuard)
{
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 99);
    ShowAndWait();
    SceneButton("tower")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("tower"), 0);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 99);
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 100);
    kit.Step(0.2f);
    SceneButton("tower")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("tower"), 0) << "the refused click restarted the guard";
    kit.Step(0.4f);
    SceneButton("tower")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("tower"), 1);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 0);
}

// Tower level 1 offers tower_2 at 200, more than the 150 held; dock at level 3 has nothing left
// and is hidden.
TEST_F(ResearchSceneTest, ButtonsShowTheNextLevelAndItsPrice)
{
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 150);
    state.m_researchLevels["tower"] = 1;
    state.m_researchLevels["dock"] = 3;
    scene->RefreshButtons();
    cGameObject* tower = SceneButton("tower");
    EXPECT_TRUE(tower->IsVisible());
    EXPECT_EQ(tower->FindChild("title")->GetPropertyString("text_id"), "tower_2");
    EXPECT_EQ(tower->FindChild("cost")->GetPropertyString("text"), "200");
    EXPECT_FALSE(tower->IsEnabled());
    EXPECT_TRUE(tower->FindChild("no_stars")->IsVisible());
    EXPECT_FALSE(SceneButton("dock")->IsVisible()) << "complete";
    EXPECT_EQ(scene->FindByPath("zaplatka/stars/research_points")->GetPropertyString("text"), "150");
}

// As on the global panel's upgrade buttons: a research not yet available is not sold, whatever the points.
TEST_F(ResearchSceneTest, ALevelNotYetAvailableIsNotSold)
{
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
    // Level −1: the button shows the first price but is disabled. EnableResearch opens the line,
    // and after 0.5 s the next click buys level 1.
    state.m_researchLevels["tower"] = -1;
    ShowAndWait();
    cGameObject* tower = SceneButton("tower");
    EXPECT_TRUE(tower->IsVisible());
    EXPECT_EQ(tower->FindChild("cost")->GetPropertyString("text"), "100") << "the first level's price";
    EXPECT_FALSE(tower->IsEnabled());
    tower->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("tower"), -1);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 1000);

    state.EnableResearch("tower");
    kit.Step(0.5f);
    tower->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("tower"), 1) << "once the game opened it";
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 900);
}

TEST_F(ResearchSceneTest, TheCityFollowsTheLevelsAndTheLastLevelReplacesItsModel)
{
    state.m_researchLevels["tower"] = 0;
    state.m_researchLevels["dock"] = 2;
    // Tower level 0 adds no model until location3 has a result, while dock level 2 always stands.
    scene->BuildCity();
    EXPECT_EQ(ModelNames(), (std::vector<std::string>{"dock_2"})) << "level 0 stands only from the third location";

    state.m_locations["location3"].result = 1;
    scene->BuildCity();
    EXPECT_EQ(ModelNames(), (std::vector<std::string>{"dock_2", "tower_0"}));

    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
    ShowAndWait();
    SceneButton("dock")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("dock"), 3);
    EXPECT_EQ(ModelNames(), (std::vector<std::string>{"tower_0", "dock_3"}));
    EXPECT_FALSE(SceneButton("dock")->IsVisible()) << "nothing left to buy";
    EXPECT_TRUE(scene->GetEffect()->IsVisible()) << "the upgrade shows its effect while the scene works";
    kit.Step();
    // rfind at position 0 tests for a name starting with "dock", so both the old and new dock
    // models would count.
    size_t docks = 0;
    for (const cGameObject* child : area->GetChildren())
        docks += child->GetName().rfind("dock", 0) == 0;
    EXPECT_EQ(docks, 1u) << "the old model is gone";
}

// Special buildings whose names hold a "_", one the end of the other's: the line of a button or model is the
// name its research key gives, not a cut at the last "_" ("sky" of the button "sky_lift") nor a name that only
// holds the line ("sky_lift_1" is no model of "lift").
class ResearchSceneLinesWithBlanksTest : public ResearchSceneTest
{
protected:
    // Runs before SetUp, so these names and researches replace the base values in every scene and
    // file SetUp writes.
    ResearchSceneLinesWithBlanksTest()
    {
        specials[0] = "sky_lift";
        specials[1] = "lift";
        researches = R"(<research building="sky_lift_1" money_time="100"/>
            <research building="sky_lift_2" money_time="200"/><research building="lift_1" money_time="40"/>)";
    }
};

TEST_F(ResearchSceneLinesWithBlanksTest, AButtonAndAModelBelongToTheLineTheirKeyNames)
{
    state.m_researchLevels["sky_lift"] = 0;
    state.m_researchLevels["lift"] = 0;
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
    ShowAndWait();
    SceneButton("sky_lift")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("sky_lift"), 1);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 900);
    kit.Step(0.5f);
    SceneButton("lift")->FireEvent("on_click");
    EXPECT_EQ(state.GetResearchLevel("lift"), 1);
    EXPECT_EQ(ModelNames(), (std::vector<std::string>{"sky_lift_1", "lift_1"}));

    // A click on a model buys the next level of its own line.
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 1000);
    kit.Step(0.5f);
    // The front model is sky_lift_1, so the click must raise sky_lift from 1 to 2 for 200 points
    // and leave lift at 1.
    scene->OnBuyClick(scene->GetModels().front());
    EXPECT_EQ(state.GetResearchLevel("sky_lift"), 2);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 800);
    EXPECT_EQ(state.GetResearchLevel("lift"), 1);
}

} // namespace
