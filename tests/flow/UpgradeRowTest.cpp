#include "engine/scene/cSceneManager.h"
#include "game/flow/panels/cUpgradeRow.h"
#include "game/progress/cGameState.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One group of alpha and beta; a complete group would give way to gamma after the second location.
constexpr const char* kRowUpgradeButtons = R"(<upgrade_buttons>
    <group><button name="alpha" opens_after="0"/><button name="beta" opens_after="0"/></group>
    <group><button name="gamma" opens_after="2"/></group>
</upgrade_buttons>)";
constexpr const char* kRowBuildingConfig = R"(<config><building_config/><researches>
    <research building="alpha#1" money_time="100"/><research building="alpha#2" money_time="200"/>
    <research building="alpha#3" money_time="300"/><research building="beta#1" money_time="50"/>
    <research building="beta#2" money_time="80"/><research building="gamma#1" money_time="10"/>
</researches></config>)";

// A row of three buttons side by side (the group names two researches), with its bubble, arrow and effect, for
// the current player.
class UpgradeRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.WriteData("upgrade_buttons.xml", kRowUpgradeButtons);
        kit.WriteData("building_config.xml", kRowBuildingConfig);
        kit.Start();
        state->MakeCurrent();
        auto* line = new cGameObject("line", &GetSceneManager()->GetRoot());
        cUpgradeRow::sParts parts;
        for (int i = 0; i < 3; ++i)
        {
            auto* button = new cGameObject("upg_button_" + std::to_string(i), line);
            button->GetNode().SetPosition({100.0f * float(i + 1), 40.0f, 0.0f});
            for (const char* child : {"done", "no_stars", "star", "progress_bar", "title", "cost"})
                new cGameObject(child, button);
            parts.buttons.push_back(button);
        }
        parts.bubble = new cGameObject("bubble", line);
        new cGameObject("title", parts.bubble);
        arrow = parts.arrow = new cGameObject("arrow", line);
        parts.effect = new cGameObject("research_sfx", line);
        parts.effect->SetVisible(false);
        row.Attach(parts, [this] { ++bought; });
    }
    cGameObject* Button(int index) const { return row.GetButtons()[size_t(index)]; }
    std::string Cost(int index) const { return Button(index)->FindChild("cost")->GetPropertyString("text"); }

    cGameLogicKit kit;
    std::unique_ptr<cGameState> state = std::make_unique<cGameState>();
    cUpgradeRow row;
    cGameObject* arrow = nullptr;
    int bought = 0;
};

TEST_F(UpgradeRowTest, ABoughtLevelOffersTheNextAndItsEffectPlaysOnTheButton)
{
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 500);
    state->m_researchLevels["alpha"] = 0;
    state->m_researchLevels["beta"] = 0;
    row.Refresh();
    ASSERT_EQ(Cost(1), "50");
    Button(1)->FireEvent("on_click");
    EXPECT_EQ(state->GetResearchLevel("beta"), 1);
    EXPECT_EQ(state->GetPurse().GetResearchPoints(), 450);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Cost(1), "80") << "the next level's price";
    EXPECT_TRUE(Button(1)->IsEnabled());
    EXPECT_EQ(state->GetResearchLevel("alpha"), 0) << "only the clicked button's research";
    const cVector3 effect = row.GetResearchEffect()->GetNode().GetLocalMatrix().GetTranslation();
    EXPECT_TRUE(row.GetResearchEffect()->IsVisible());
    EXPECT_FLOAT_EQ(effect.x, 200.0f) << "on the bought button";
    EXPECT_FLOAT_EQ(effect.y, 40.0f);
}

// The button was offered with the balance of its last refresh; refused at the click, it shows the balance of then.
TEST_F(UpgradeRowTest, ARefusedClickShowsTheButtonAsThePointsNowAllow)
{
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 500);
    state->m_researchLevels["alpha"] = 0;
    row.Refresh();
    ASSERT_TRUE(Button(0)->IsEnabled());
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 40);
    Button(0)->FireEvent("on_click");
    EXPECT_EQ(bought, 0);
    EXPECT_FALSE(Button(0)->IsEnabled());
    EXPECT_TRUE(Button(0)->FindChild("no_stars")->IsVisible());
    EXPECT_FALSE(row.GetResearchEffect()->IsVisible());
}

// A button past the group's names, or any button without a player, has nothing to sell: a click buys nothing and
// asks for no purchase at all.
TEST_F(UpgradeRowTest, AButtonWithNothingToOfferBuysNothing)
{
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 500);
    state->m_researchLevels["alpha"] = 0;
    state->m_researchLevels["beta"] = 0;
    row.Refresh();
    EXPECT_FALSE(Button(2)->IsVisible());
    testing::internal::CaptureStderr();
    Button(2)->FireEvent("on_click");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(state->GetPurse().GetResearchPoints(), 500);
    EXPECT_EQ(bought, 0);

    state.reset();
    ASSERT_EQ(cGameState::GetCurrent(), nullptr);
    row.Refresh();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Button(i)->IsVisible()) << "without a player nothing is offered: " << i;
    Button(0)->FireEvent("on_click");
    EXPECT_EQ(bought, 0);
}

// A closed location's requirements ("name#N") point the arrow at the first one not yet met whose research the
// current group shows; every other requirement leaves the arrow where it was (hidden here).
TEST_F(UpgradeRowTest, TheArrowPointsAtTheFirstUpgradeStillNeeded)
{
    struct sCase
    {
        std::vector<std::string> requirements;
        int32_t alphaLevel;
        int32_t betaLevel;
        float arrowX; // 0: no arrow
    };
    const sCase cases[] = {
        {{"beta#2"}, 0, 1, 200.0f},
        {{"alpha#3"}, 2, 0, 100.0f},
        {{"beta#1"}, 0, 1, 0.0f},              // met
        {{"alpha#1"}, -1, 0, 0.0f},            // alpha's button does not show yet
        {{"gamma#1"}, 0, 0, 0.0f},             // not in the current group
        {{"", "alpha#1"}, 0, 0, 100.0f},       // the location's first check names no research
        {{"beta#1", "alpha#1"}, 0, 1, 100.0f}, // the first is met, the second is not
        {{"beta#2", "alpha#1"}, 0, 1, 200.0f}, // both are needed: the first counts
        {{"beta"}, 0, 0, 0.0f},                // no level named
        {{"beta#"}, 0, 0, 0.0f},               // refused by the key reader
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.requirements));
        state->m_researchLevels["alpha"] = c.alphaLevel;
        state->m_researchLevels["beta"] = c.betaLevel;
        row.Refresh();
        ASSERT_FALSE(arrow->IsVisible()) << "a refresh takes the arrow away";
        testing::internal::CaptureStderr();
        row.PointAtNeededUpgrade("location9", c.requirements);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(arrow->IsVisible(), c.arrowX != 0.0f) << log;
        if (c.arrowX == 0.0f)
            continue;
        const cVector3 at = arrow->GetNode().GetLocalMatrix().GetTranslation();
        EXPECT_FLOAT_EQ(at.x, c.arrowX);
        EXPECT_FLOAT_EQ(at.y, 40.0f);
        EXPECT_NE(log.find("The closed location \"location9\" points at the upgrade"), std::string::npos) << log;
    }
}

} // namespace
