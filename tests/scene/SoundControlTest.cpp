/*
 * Checks how cGameSoundControl turns its "soundN" attributes into cues and plays them against the
 * clock of its own motion. ParseCue splits a text into a time, a sound name and a loop flag. The
 * fixture builds a control from scene XML and hooks a recording sound service into the manager. It
 * then steps the manager in 0.35 second updates, so the motion's clock lands on its key times. The
 * tests trace which cues play as the clock advances, wraps and stands still.
 */
#include "engine/scene/objects/cGameSoundControl.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/scene/SceneModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::ElementsAre;

TEST(SoundCueText, ATimeASoundNameAndAnOptionalLoop)
{
    struct cCase
    {
        const char* text;
        float time;
        bool loop;
        const char* sound;
    };
    // Only an exact third field of "loop" sets the flag, and a fourth field is ignored. An
    // unreadable time becomes 0, and a text without a comma gives an empty name.
    const cCase cases[] = {
        {"1.5, whoosh", 1.5f, false, "whoosh"},
        {"  2 ,  bell , loop ", 2.0f, true, "bell "}, // blanks before the second comma stay in the name
        {"3,drum,once", 3.0f, false, "drum"},
        {"4,a,b,loop", 4.0f, false, "a"},
        {"no comma", 0.0f, false, ""},
        {"x, late", 0.0f, false, "late"},
        {"7,", 7.0f, false, ""},
    };
    for (const cCase& c : cases)
    {
        const cSoundCue cue = cGameSoundControl::ParseCue(c.text);
        EXPECT_FLOAT_EQ(cue.time, c.time) << c.text;
        EXPECT_EQ(cue.loop, c.loop) << c.text;
        EXPECT_EQ(cue.sound, c.sound) << c.text;
    }
}

namespace {

// A sound control whose own motion "ticks.tick" has keys every 5 frames over 0..20; its clock is the key time of
// the key it last passed. The scene's sound service records what plays.
class SoundControlTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        ModelDescription d;
        // The keys at 0, 5, 10, 15 and 20 are the only values the control's clock can take.
        d.motions.push_back(ModelMotion{"tick", {0.0f, 5.0f, 10.0f, 15.0f, 20.0f}, {}, {}, {}, {}});
        AddModel("ticks", d);
        m_pManager->SetSound(&m_sound);
        // "go" runs frames 0..20 in 2 seconds, which is 10 frames per second, so each 0.35 second
        // step moves 3.5 frames.
        cGameObject* built = Build(R"(<scene>
            <sound_control name="sfx" motion="ticks.tick" sound1="0, zero" sound2="4, whistle"
                           sound3=" 10 , bell, loop" sound4="12, drum" sound6="1, never">
                <add_motion name="go" first="0" last="20" length="2"/>
                <add_motion name="cycle" first="0" last="20" length="2" loop="true"/>
            </sound_control>
        </scene>)");
        ASSERT_NE(built, nullptr);
        m_pControl = dynamic_cast<cGameSoundControl*>(built->FindChild("sfx"));
        ASSERT_NE(m_pControl, nullptr);
    }
    void TearDown() override
    {
        // Detaches the recorder from the manager before the fixture's members are destroyed.
        m_pManager->SetSound(nullptr);
        SceneModelTest::TearDown();
    }
    void Step(float dt) { m_pManager->Update(dt); }

    cRecordingSound m_sound;
    cGameSoundControl* m_pControl = nullptr;
};

} // namespace

TEST_F(SoundControlTest, CuesPlayWhenTheMotionClockPassesThemAndTheListEndsAtTheFirstGap)
{
    ASSERT_EQ(m_pControl->GetCues().size(), 4u) << "sound5 is missing, so sound6 is not read";
    EXPECT_STREQ(m_pControl->GetTypeName(), "sound_control");
    // A cue plays when its time lies after the previous clock and at or before the new one. So
    // whistle at 4 plays in (0, 5], bell at 10 in (5, 10], and drum at 12 in (10, 15]. A cue at 0
    // is never after the starting clock of 0.
    m_pControl->PlayMotion("go");
    Step(0.35f); // the first update only starts the clock
    EXPECT_TRUE(m_sound.calls.empty());
    Step(0.35f); // frame 7: clock 5
    EXPECT_THAT(m_sound.calls, ElementsAre("sound whistle 0 0.000000 1.000000"));
    Step(0.35f); // frame 10.5: clock 10
    Step(0.35f); // frame 14: clock 10
    EXPECT_EQ(m_sound.calls.size(), 2u);
    // Bell's call is the one with 1 in its second field, and bell is the cue marked loop.
    EXPECT_EQ(m_sound.calls.back(), "sound bell 1 0.000000 1.000000");
    Step(0.35f); // frame 17.5: clock 15
    EXPECT_THAT(m_sound.calls, ElementsAre("sound whistle 0 0.000000 1.000000", "sound bell 1 0.000000 1.000000",
                                           "sound drum 0 0.000000 1.000000"))
        << "a cue at 0 never plays";
}

TEST_F(SoundControlTest, AWrappingLoopPlaysNothingOnTheWrapAndTheCuesAgainAsTheClockPassesThem)
{
    m_pControl->PlayMotion("cycle");
    for (int i = 0; i < 6; ++i)
        Step(0.35f); // frames 3.5 .. 17.5, then 21 wraps to 1: clock 0
    const size_t firstPass = m_sound.calls.size();
    EXPECT_EQ(firstPass, 3u);
    // The clock falls from 15 to 0, which passes no cue.
    Step(0.35f); // frame 4.5: clock 0
    EXPECT_EQ(m_sound.calls.size(), firstPass) << "nothing on the wrap";
    Step(0.35f); // frame 8: clock 5
    ASSERT_EQ(m_sound.calls.size(), firstPass + 1);
    EXPECT_EQ(m_sound.calls.back(), "sound whistle 0 0.000000 1.000000");
}

TEST_F(SoundControlTest, WithoutAPlayingMotionTheClockStands)
{
    Step(0.35f);
    Step(0.35f);
    EXPECT_TRUE(m_sound.calls.empty());
}
