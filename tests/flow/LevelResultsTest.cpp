/*
 * Drives the level results window and the map's building reveal through the test kit: each fixture
 * writes its scenes, starts the world, then steps frames and reads back visibility, texts, stages
 * and the recorded sound calls. The results fixture gives completing 10 research points and the
 * medals 15, 20 and 30, so each medal's bonus and sum can be traced from those numbers, and it
 * counts every "on_close" the window raises. The map fixture writes three buildings, two clouds
 * and, for locations 5, 10 and 15, a script whose OnLevelComplete records the location's name in
 * the state's bonuses, which the reveal tests read once the box has gone.
 */
#include "game/flow/map/cLevelMap.h"
#include "game/flow/map/cLevelMapEffect.h"
#include "game/flow/map/cLevelResults.h"
#include "tests/flow/MapTestSupport.h"
#include "tests/forms/FormTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The number objects (time, rp, rp_sum, money, money_sum, bonus) sit at the scene's top level,
// outside window_results; the first test expects each of them to be found under a line once the
// window is built.
constexpr const char* kResultScene = R"(<window_result><object name="window_results">
    <object name="gold"/><object name="silver"/><object name="bronze"/><object name="done"/><button name="ok"/>
    <object name="line_1"/><object name="line_2"/><object name="line_3"/><object name="line_4"/><object name="line_5"/>
    </object><object name="time"/><object name="rp"/><object name="rp_sum"/><object name="money"/>
    <object name="money_sum"/><object name="bonus"/></window_result>)";

class LevelResultsTest : public MapTestBase
{
protected:
    void SetUp() override
    {
        // The scene has to be written before StartWorld so that the window can build from it.
        kit.WriteScene("window_result", kResultScene);
        StartWorld();
        results = new cLevelResults(&GetSceneManager()->GetRoot());
        results->SetEventHandler("on_close", TestHandler([this](uintptr_t) { ++closes; }));
        cLocationDesc desc;
        // Completing gives the entry at index 1 (10); gold, silver and bronze give the entries at
        // indexes 4, 3 and 2 (30, 20, 15).
        desc.m_researchReward = {0, 10, 15, 20, 30};
        results->SetDescription(desc);
        kit.Step();
    }
    std::string Text(const char* path) const { return results->FindByPath(path)->GetPropertyString("text"); }
    long MusicCalls() const
    {
        // An rfind at position 0 matches only at the start, so this counts calls whose text begins
        // with "music".
        return std::count_if(sound.calls.begin(), sound.calls.end(),
                             [](const std::string& call) { return call.rfind("music", 0) == 0; });
    }
    int LineSounds() const
    {
        // Only the exact call string for the line sound is counted, with its arguments as the fake
        // sound records them.
        return int(std::count(sound.calls.begin(), sound.calls.end(), "sound result_line 0 0.000000 1.000000"));
    }

    cLevelResults* results = nullptr;
    int closes = 0;
};

TEST_F(LevelResultsTest, TheNumbersHangUnderTheirLines)
{
    EXPECT_EQ(cLevelResults::GetCurrent(), results);
    for (const char* path : {"window_results/line_4/time", "window_results/line_3/rp", "window_results/line_5/rp_sum",
                             "window_results/line_5/money_sum", "window_results/line_1/money",
                             "window_results/line_2/bonus"})
        EXPECT_NE(results->FindByPath(path), nullptr) << path;
}

TEST_F(LevelResultsTest, EachMedalShowsItsMarkAndItsPoints)
{
    struct Row
    {
        int32_t medal;
        const char* mark;
        const char* bonus;
        const char* sum;
    };
    // Bonus is the medal's points minus the completing 10: gold 30 - 10 = +20, silver 20 - 10 =
    // +10, bronze 15 - 10 = +5, and no medal gives 0; the sum is the medal's own entry, with 10
    // when there is no medal.
    const Row rows[] = {{1, "gold", "+20", "30"}, {2, "silver", "+10", "20"}, {3, "bronze", "+5", "15"},
                        {0, "done", "0", "10"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mark);
        results->ShowForMedal(row.medal);
        for (const char* mark : {"gold", "silver", "bronze", "done"})
            EXPECT_EQ(results->FindByPath(std::string("window_results/") + mark)->IsVisible(),
                      std::string(mark) == row.mark);
        EXPECT_EQ(Text("window_results/line_1/money"), "10");
        EXPECT_EQ(Text("window_results/line_2/bonus"), row.bonus);
        EXPECT_EQ(Text("window_results/line_5/rp_sum"), row.sum);
        results->Hide();
        // Three frames after Hide before the next row shows the same window again.
        kit.StepFrames(3);
    }
}

TEST_F(LevelResultsTest, TheResearchPointsRowShowsWhatThePlayerHasToSpendNow)
{
    // The level added the silver result's 20 points to the 7 the player kept before showing the window.
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 27);
    results->ShowForMedal(2);
    EXPECT_EQ(Text("window_results/line_3/rp"), "27");
    results->Hide();
    kit.StepFrames(3);
    state->GetPurse().Set(cPurse::eItem::ResearchPoints, 0);
    results->ShowForMedal(0);
    EXPECT_EQ(Text("window_results/line_3/rp"), "0") << "a row with a value even when nothing is left";
}

TEST_F(LevelResultsTest, AMedalWorthLessThanCompletingShowsItsBonusWithoutAPlus)
{
    cLocationDesc desc;
    // Bronze now earns less than completing: 4 - 10 = -6, written with its minus and no plus.
    desc.m_researchReward = {0, 10, 4, 20, 30};
    results->SetDescription(desc);
    results->ShowForMedal(3);
    EXPECT_EQ(Text("window_results/line_2/bonus"), "-6");
}

TEST_F(LevelResultsTest, TheLinesAppearStageByStageAndOkClosesOnlyAtTheEnd)
{
    results->ShowForMedal(1);
    EXPECT_EQ(results->GetStage(), 0);
    // Until every line has shown, OK neither raises "on_close" nor starts the window's
    // disappearing.
    results->OnOkClick(nullptr);
    EXPECT_EQ(closes, 0) << "ok does nothing before every line shows";
    EXPECT_EQ(results->GetState(), cGameForm::STATE_APPEAR);
    std::vector<int32_t> stages;
    // Capped at 20 frames, so a stage that never advances fails the ASSERT below rather than
    // looping forever.
    for (int i = 0; i < 20 && results->GetStage() < cLevelResults::kAllShown; ++i)
    {
        kit.Step();
        stages.push_back(results->GetStage());
    }
    ASSERT_EQ(results->GetStage(), cLevelResults::kAllShown);
    // Without animations each stage ends at the next frame; stage 0 waits for the working state.
    for (size_t i = 1; i < stages.size(); ++i)
        EXPECT_EQ(stages[i], stages[i - 1] + 1) << "one stage per frame, none skipped";
    // Four line sounds are expected across the five lines and the final stage.
    EXPECT_EQ(LineSounds(), 4) << "lines 1 to 4 sound, 5 and all do not";
    EXPECT_NE(std::find(sound.calls.begin(), sound.calls.end(), "music track02game 1.100000 1.000000"),
              sound.calls.end());
    results->OnOkClick(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(results->GetState(), cGameForm::STATE_DISAPPEAR);
}

TEST_F(LevelResultsTest, TheMusicWaitsForTheCompletionSound)
{
    // While the fake sound reports "level_complete" as playing, the music is not started; it
    // starts on the first frame after that clears.
    sound.m_playing = "level_complete";
    results->ShowForMedal(0);
    kit.StepFrames(3);
    EXPECT_EQ(MusicCalls(), 0);
    sound.m_playing.clear();
    kit.Step();
    EXPECT_NE(std::find(sound.calls.begin(), sound.calls.end(), "music track02game 1.100000 1.000000"),
              sound.calls.end());
}

TEST_F(LevelResultsTest, TheMusicDoesNotStartAgainWhileTheWindowFadesOut)
{
    results->ShowForMedal(0);
    kit.StepFrames(3);
    results->Hide();
    ASSERT_EQ(results->GetState(), cGameForm::STATE_DISAPPEAR);
    // The calls are cleared once the fade has begun, so that only calls made during the fade are
    // counted.
    sound.calls.clear();
    kit.StepFrames(3);
    EXPECT_EQ(MusicCalls(), 0)
        << "the map's music would give way to the level's";
}

// --- the map's building reveal

class LevelMapEffectTest : public MapTestBase
{
protected:
    void SetUp() override
    {
        // The map scene has three buildings, while level_up has only two clouds under clouds_out.
        kit.WriteScene("map", MapScene(1, R"(<object name="building0"/><object name="building1"/>
            <object name="building2"/>)"));
        kit.WriteScene("level_up", R"(<level_up><object name="clouds_out"><object name="clouds1"/>
            <object name="clouds2"/></object><object name="new_building"/>
            <object name="effect"><object name="box"><object name="text"/></object></object></level_up>)");
        kit.WriteData("locations/location1.xml", LocationFile("location1", ""));
        for (const char* location : {"location5", "location10", "location15"})
            kit.WriteScript(location, std::string("function OnLevelComplete() apply_bonus('") + location + "') end");
        StartWorld();
        map = new cLevelMap(&GetSceneManager()->GetRoot());
        effect = map->GetEffect();
        kit.Step();
    }
    bool BuildingVisible(int i) const { return effect->GetBuildings()[size_t(i)]->IsVisible(); }

    cLevelMap* map = nullptr;
    cLevelMapEffect* effect = nullptr;
};

TEST_F(LevelMapEffectTest, TheBuildingsOfThePassedGroupsShow)
{
    // After Pass(12, 1), the first two buildings show, the third does not, and no reveal is
    // pending.
    Pass(12, 1);
    effect->Reset();
    EXPECT_TRUE(BuildingVisible(0));
    EXPECT_TRUE(BuildingVisible(1));
    EXPECT_FALSE(BuildingVisible(2));
    EXPECT_EQ(effect->GetIndex(), -1);
}

TEST_F(LevelMapEffectTest, OnlyAFirstCompletionOfAFifthLocationRevealsABuilding)
{
    struct Row
    {
        int32_t pending;
        int32_t index;
    };
    // Only pending values of 5 and 10 map to a building (10 gives index 1); 7, 0, -1 and 20 give
    // -1, and 20 would point past the three buildings.
    for (const Row row : {Row{7, -1}, Row{0, -1}, Row{-1, -1}, Row{5, 0}, Row{10, 1}, Row{20, -1}})
    {
        SCOPED_TRACE(row.pending);
        state->m_nNewLocation = row.pending;
        effect->Reset();
        EXPECT_EQ(effect->GetIndex(), row.index);
        // Reset sets the pending value back to -1 every time, whether or not it started a reveal.
        EXPECT_EQ(state->m_nNewLocation, -1) << "the pending reveal is read once";
        if (row.index >= 0)
        {
            EXPECT_TRUE(effect->IsVisible());
        }
    }
}

TEST_F(LevelMapEffectTest, TheRevealShowsTheBoxForTenSecondsThenCallsTheLocationsScript)
{
    Pass(10, 2);
    state->m_nNewLocation = 10;
    map->Show();
    ASSERT_EQ(effect->GetIndex(), 1);
    EXPECT_EQ(effect->FindByPath("effect/box/text")->GetPropertyString("text_id"), "building1");
    EXPECT_TRUE(effect->FindByPath("clouds_out/clouds2")->IsVisible());
    // The revealed building stays hidden until its stage comes, and the effect holds at stage 0
    // until Activate.
    EXPECT_FALSE(BuildingVisible(1)) << "hidden until it appears";
    kit.StepFrames(5);
    EXPECT_EQ(effect->GetStage(), 0) << "waits for the global panel";
    effect->Activate();
    kit.StepFrames(5);
    EXPECT_EQ(effect->GetStage(), 4);
    EXPECT_TRUE(BuildingVisible(1));
    // While the box shows, the effect is the scene manager's modal top; once it ends, the top is
    // empty.
    EXPECT_EQ(GetSceneManager()->GetModalTop(), effect);
    // 540 more frames keep stage 4; the 70 after them are expected to end the box and run
    // location10's script.
    kit.StepFrames(9 * 60);
    EXPECT_EQ(effect->GetStage(), 4) << "the box stays for ten seconds";
    kit.StepFrames(70);
    EXPECT_EQ(effect->GetStage(), cLevelMapEffect::kIdle);
    EXPECT_FALSE(effect->IsVisible());
    EXPECT_EQ(GetSceneManager()->GetModalTop(), nullptr);
    EXPECT_EQ(state->m_bonuses, (std::vector<std::string>{"location10"})) << "location10's OnLevelComplete ran";
}

TEST_F(LevelMapEffectTest, EachFifthLocationRevealsItsGroupsBuildingAndCallsItsOwnScript)
{
    struct Row
    {
        int32_t location;
        int index;
        bool cloud; // there are two clouds for three buildings
    };
    map->SetVisible(true); // a hidden map updates none of its children
    // Location 15's building has no cloud to check, since the scene holds only clouds1 and
    // clouds2.
    for (const Row row : {Row{5, 0, true}, Row{10, 1, true}, Row{15, 2, false}})
    {
        SCOPED_TRACE(row.location);
        state->m_bonuses.clear();
        state->m_nNewLocation = row.location;
        effect->Reset();
        ASSERT_EQ(effect->GetIndex(), row.index);
        effect->Activate();
        kit.Step();
        // One frame after Activate, the effect is at stage 2 and the building already shows.
        EXPECT_EQ(effect->GetStage(), 2);
        EXPECT_TRUE(BuildingVisible(row.index));
        if (row.cloud)
        {
            EXPECT_TRUE(effect->FindByPath("clouds_out/clouds" + std::to_string(row.index + 1))->IsVisible());
        }
        kit.StepFrames(3);
        ASSERT_EQ(effect->GetStage(), 4);
        kit.Click(512, 384);
        kit.StepFrames(3);
        EXPECT_EQ(effect->GetStage(), cLevelMapEffect::kIdle) << "a click ends the box's ten seconds at once";
        EXPECT_EQ(state->m_bonuses, std::vector<std::string>{"location" + std::to_string(row.location)});
        EXPECT_FALSE(effect->IsActive());
    }
}

} // namespace
