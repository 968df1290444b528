#include "engine/scene/cSceneManager.h"
#include "game/level/cLevel.h"
#include "game/progress/cGameState.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A drowning and a rescue on the first location with the shipped scenes: the tourist stays in the water long
// enough for the player to see and click it, sinks when nobody does, and the helicopter dips, pays and climbs
// away as its scene plays. Without the scenes' motions a tourist stood in the water for one frame.
class ContentRescueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
        level = new cLevel("location1", cLocationDesc::ForLocation("location1"));
        level->SetParent(&GetSceneManager()->GetRoot(), false);
        level->Show();
        kit.StepFrames(3);
    }
    void TearDown() override { delete level; }

    cGameObject* Tourist() const { return level->GetRescue().GetDrowningTourist(level->GetRescue().GetDrowningIndex()); }
    // Seconds of 0.1 s frames until the condition holds, at most `limit`; the limit when it never did.
    template <typename F>
    float SecondsUntil(F condition, float limit)
    {
        float seconds = 0.0f;
        for (; seconds < limit && !condition(); seconds += kStep)
            kit.Step(kStep);
        return seconds;
    }

    static constexpr float kStep = 0.1f;
    cGameLogicKit kit;
    cLevel* level = nullptr;
};

TEST_F(ContentRescueTest, ATouristNobodyRescuesStrugglesInSightThenSinks)
{
    level->GetRescue().Drown();
    cGameObject* tourist = Tourist();
    ASSERT_TRUE(tourist->IsVisible()) << "the first location has water to drown in";
    EXPECT_TRUE(tourist->FindChild("tourist")->IsVisible());
    EXPECT_FALSE(tourist->FindChild("rescue")->IsVisible());
    const float inSight = SecondsUntil([&] { return !tourist->IsVisible(); }, 30.0f);
    EXPECT_GE(inSight, 6.0f) << "the player has seconds to see it and call the helicopter";
    EXPECT_LT(inSight, 30.0f) << "it sinks in the end";
    EXPECT_EQ(level->GetRescue().GetState(), cLevelRescue::RESCUE_IDLE);
}

TEST_F(ContentRescueTest, TheHelicopterDipsPaysTheRewardAndClimbsAway)
{
    level->GetRescue().Drown();
    cGameObject* tourist = Tourist();
    kit.StepFrames(10, kStep);
    ASSERT_TRUE(tourist->IsVisible());
    ASSERT_TRUE(level->GetRescue().Start());
    cGameObject* helicopter = level->GetRescue().GetHelicopter();
    cGameObject* reward = level->GetRescue().GetIncomeTourist();
    EXPECT_TRUE(helicopter->IsVisible());

    const float flight = SecondsUntil([&] { return level->GetRescue().GetState() != cLevelRescue::RESCUE_FLYING_IN; }, 10.0f);
    EXPECT_LT(flight, 10.0f) << "the helicopter reaches the tourist";
    ASSERT_EQ(level->GetRescue().GetState(), cLevelRescue::RESCUE_PICKING_UP);
    EXPECT_TRUE(reward->IsVisible()) << "the reward shows over the tourist";
    EXPECT_TRUE(tourist->IsVisible()) << "the tourist hangs on the rope while the helicopter dips";

    const float pickUp = SecondsUntil([&] { return level->GetRescue().GetState() != cLevelRescue::RESCUE_PICKING_UP; }, 10.0f);
    EXPECT_GE(pickUp, 1.0f) << "the helicopter's dip plays";
    EXPECT_EQ(level->GetRescue().GetState(), cLevelRescue::RESCUE_CLIMBING);
    EXPECT_FALSE(tourist->IsVisible()) << "lifted out";
    const float climb = SecondsUntil([&] { return level->GetRescue().GetState() != cLevelRescue::RESCUE_CLIMBING; }, 10.0f);
    EXPECT_GE(climb, 0.5f) << "the climb plays";
    EXPECT_TRUE(SecondsUntil([&] { return !helicopter->IsVisible(); }, 20.0f) < 20.0f) << "it flies off the screen";
    EXPECT_EQ(level->GetRescue().GetState(), cLevelRescue::RESCUE_IDLE);
    EXPECT_FALSE(reward->IsVisible()) << "the reward has floated away";
}

// The saved tourist counts once the helicopter leaves with it, whatever reaches the field meanwhile: no frame here
// passes input to the level, as none does while a menu or a story window holds it.
TEST_F(ContentRescueTest, ASavedTouristCountsOnceEvenWhenTheFieldTakesNoInput)
{
    cGameState state;
    state.MakeCurrent();
    level->GetRescue().Drown();
    kit.StepFrames(10, kStep);
    ASSERT_TRUE(level->GetRescue().Start());
    cGameObject* helicopter = level->GetRescue().GetHelicopter();
    const float away = SecondsUntil(
        [&] { return level->GetRescue().GetState() == cLevelRescue::RESCUE_IDLE && !helicopter->IsVisible(); }, 60.0f);
    ASSERT_LT(away, 60.0f) << "the rescue ends";
    kit.StepFrames(10, kStep);
    EXPECT_EQ(state.m_nSavedTourists, 1);
}

// The helicopter takes the swimmer's transform, its translation replaced: clicked the moment the tourist falls in,
// the helicopter is as large as ever (its rotor 110 units wide).
TEST_F(ContentRescueTest, AnEarlyClickCallsAHelicopterOfFullSize)
{
    level->GetRescue().Drown();
    kit.Step(kStep);
    ASSERT_TRUE(level->GetRescue().Start());
    kit.Step(kStep);
    const cMatrix& rotor = level->GetRescue().GetHelicopter()->FindByPath("helicopter/rotor")->GetNode().GetWorldMatrix();
    EXPECT_NEAR(rotor.m[0][0], 110.0f, 1.0f);
}

} // namespace
