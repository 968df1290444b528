/*
 * Checks cMotionPlayer, which writes a named model track into a cSceneNode's local matrix or
 * colour. Ranges are set by name with a first frame, a last frame, a length in seconds and a loop
 * flag. Play selects a range and applies its first pose, Update advances time and writes the
 * interpolated pose, and Stop and Resume hold and continue it. The tests cover forward, backward,
 * looping, partial and zero-length ranges, SetTime wrapping and clamping, rotation and colour
 * tracks, references that find no track, and ranges declared in scene XML played over an object
 * subtree.
 */
#include "engine/scene/motion/cMotionPlayer.h"
#include "tests/scene/SceneModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The model "moves": "slide" moves along x by one unit per frame over frames 0, 10, 20 (so a node's x is the
// frame it shows); "spin" turns about z by a quarter turn from frame 0 to 10; "fade" changes only the colour.
ModelDescription MotionTracks()
{
    ModelDescription d;
    // Each key's x equals its frame number, so X() reads the frame being shown directly.
    d.motions.push_back(ModelMotion{"slide", {0.0f, 10.0f, 20.0f}, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {}, {}, {}});
    // The second rotation key is (0, 0, sin 45°, cos 45°), a quarter turn about z.
    d.motions.push_back(ModelMotion{"spin", {0.0f, 10.0f}, {}, {{0, 0, 0, 1}, {0, 0, 0.70710678f, 0.70710678f}}, {}, {}});
    d.motions.push_back(ModelMotion{"fade", {0.0f, 10.0f}, {}, {}, {}, {{1, 1, 1, 0}, {1, 0.5f, 0, 1}}});
    // A track with no key times at all, used by the no-track test.
    d.motions.push_back(ModelMotion{"nokeys", {}, {}, {}, {}, {}});
    return d;
}

class MotionPlayerTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        AddModel("moves", MotionTracks());
    }
    // Row 3, column 0 holds the translation's x.
    float X() const { return m_node.GetLocalMatrix().m[3][0]; }
    // "go" covers 20 frames in 2 s, which is 10 frames per second. "back" runs the same frames
    // downwards, and "loop" repeats them. "second half" covers frames 10 to 20 in 1 s, and "still"
    // has zero frames and zero length.
    std::unique_ptr<cMotionPlayer> Slide()
    {
        auto player = std::make_unique<cMotionPlayer>(m_node, "moves.slide");
        player->SetRange("go", 0, 20, 2, false);
        player->SetRange("back", 20, 0, 2, false);
        player->SetRange("loop", 0, 20, 2, true);
        player->SetRange("second half", 10, 20, 1, false);
        player->SetRange("still", 10, 10, 0, false);
        return player;
    }

    cSceneNode m_node;
};

} // namespace

TEST_F(MotionPlayerTest, AForwardRangeMovesThroughItsFramesAndStopsAtTheLastKey)
{
    auto player = Slide();
    ASSERT_TRUE(player->HasTrack());
    player->Play("go");
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // At 10 frames per second, 0.5 s shows frame 5 and 1.5 s shows frame 15. At 2.5 s the time
    // clamps to 2.0, frame 20, and playback stops. A further update changes nothing.
    const struct
    {
        float dt, x, time;
        bool playing;
    } steps[] = {{0.5f, 5.0f, 0.5f, true}, {1.0f, 15.0f, 1.5f, true}, {1.0f, 20.0f, 2.0f, false},
                 {1.0f, 20.0f, 2.0f, false}};
    for (const auto& step : steps)
    {
        player->Update(step.dt);
        EXPECT_FLOAT_EQ(X(), step.x) << "after " << step.time;
        EXPECT_FLOAT_EQ(player->GetTime(), step.time);
        EXPECT_EQ(player->IsPlaying(), step.playing) << "after " << step.time;
    }
}

TEST_F(MotionPlayerTest, ABackwardRangePlaysFromItsFirstFrameDownAndCountsTimeInPlayingOrder)
{
    auto player = Slide();
    player->Play("back");
    EXPECT_TRUE(player->IsReverse());
    // Play applies the first frame of the range, which is 20 here, before any update.
    EXPECT_FLOAT_EQ(X(), 20.0f);
    EXPECT_FLOAT_EQ(player->GetTimeByName("back"), 0.0f);
    player->Update(0.5f);
    EXPECT_FLOAT_EQ(X(), 15.0f);
    EXPECT_FLOAT_EQ(player->GetTimeByName("back"), 0.5f);
    player->Update(2.0f);
    EXPECT_FALSE(player->IsPlaying());
    // GetTime counts down to 0 at the end, while GetTimeByName reports 2.0 in playing order.
    EXPECT_FLOAT_EQ(player->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "the final pose is the first key's";
    EXPECT_FLOAT_EQ(player->GetTimeByName("back"), 2.0f);
    EXPECT_FLOAT_EQ(player->GetTimeByName("go"), 0.0f) << "another name is not current";
}

TEST_F(MotionPlayerTest, ALoopingRangeWrapsAndSearchesItsKeysAgain)
{
    auto player = Slide();
    player->Play("loop");
    // 2.5 s on a 2 s loop wraps to 0.5 s, which is frame 5.
    player->Update(2.5f);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->GetTime(), 0.5f);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    player->Update(1.0f);
    EXPECT_FLOAT_EQ(X(), 15.0f);
    // 1.5 s plus 1.0 s wraps to 0.5 s again. The key search must restart at the first key, or the
    // player would interpolate from a stale key pair.
    player->Update(1.0f);
    EXPECT_FLOAT_EQ(X(), 5.0f) << "after the wrap the key pair starts again at the first key";
    EXPECT_FLOAT_EQ(player->GetKeyTime(), 0.0f);
}

TEST_F(MotionPlayerTest, PlayingTheCurrentLoopAgainKeepsItGoingAndOtherRangesRestart)
{
    auto player = Slide();
    player->Play("loop");
    player->Update(0.5f);
    // Playing the loop that is already playing keeps its 0.5 s, but replaying the non-looping "go"
    // starts again at 0.
    player->Play("loop");
    EXPECT_FLOAT_EQ(player->GetTime(), 0.5f);
    player->Play("go");
    player->Update(0.5f);
    player->Play("go");
    EXPECT_FLOAT_EQ(player->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    player->Stop();
    player->Play("loop");
    player->Update(0.5f);
    player->Stop();
    player->Play("loop");
    EXPECT_FLOAT_EQ(player->GetTime(), 0.0f) << "a stopped loop restarts";
    player->Update(0.25f);
    player->Stop();
    player->Update(1.0f);
    EXPECT_FLOAT_EQ(player->GetTime(), 0.25f) << "stopped: the pose and time stay";
    player->Resume();
    player->Update(0.25f);
    EXPECT_FLOAT_EQ(player->GetTime(), 0.5f);
}

TEST_F(MotionPlayerTest, SetTimeWrapsALoopClampsOtherRangesAndAppliesThePoseAtOnce)
{
    auto player = Slide();
    player->Play("loop");
    player->Stop();
    // 3.0 s on a 2 s loop wraps to 1.0 s, which is frame 10, and the pose is written at once even
    // though the range is stopped.
    player->SetTime(3.0f);
    EXPECT_FLOAT_EQ(player->GetTime(), 1.0f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FALSE(player->IsPlaying()) << "positioning a stopped range does not start it";
    player->Play("go");
    // A non-looping range clamps instead: 5.0 s becomes 2.0 s, which is frame 20.
    player->SetTime(5.0f);
    EXPECT_FLOAT_EQ(player->GetTime(), 2.0f);
    EXPECT_FLOAT_EQ(X(), 20.0f);
}

TEST_F(MotionPlayerTest, ASubRangePlaysItsOwnFramesAndAZeroLengthRangeShowsItsEndOnce)
{
    auto player = Slide();
    player->Play("second half");
    EXPECT_FLOAT_EQ(X(), 10.0f);
    player->Update(0.5f);
    EXPECT_FLOAT_EQ(X(), 15.0f);
    // A zero-length range shows frame 10 once without playing. Its time must not come from
    // dividing by its zero length.
    player->Play("still");
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FALSE(std::isnan(player->GetTime()));
}

TEST_F(MotionPlayerTest, RotationKeysKeepTheBaseScaleAndLeaveTheTranslationRowZero)
{
    // The node starts with a scale of 2 and a translation of (100, 50, 0).
    cMatrix placed;
    placed.m[0][0] = placed.m[1][1] = placed.m[2][2] = 2.0f;
    placed.SetTranslation(cVector3(100, 50, 0));
    m_node.SetLocalMatrix(placed);
    cMotionPlayer player(m_node, "moves.spin");
    player.SetRange("turn", 0, 10, 1, false);
    player.Play("turn");
    // 1 s of a 1 s range reaches frame 10, the full quarter turn.
    player.Update(1.0f);
    const cMatrix& m = m_node.GetLocalMatrix();
    // A quarter turn about z: x goes to y, scaled by the base scale 2.
    EXPECT_NEAR(m.m[0][0], 0.0f, 1e-5f);
    EXPECT_NEAR(m.m[0][1], 2.0f, 1e-5f);
    EXPECT_NEAR(m.m[1][0], -2.0f, 1e-5f);
    EXPECT_NEAR(m.m[2][2], 2.0f, 1e-5f);
    EXPECT_EQ(m.GetTranslation(), cVector3(0, 0, 0));
}

TEST_F(MotionPlayerTest, ColourKeysLeaveTheMatrixAlone)
{
    cMatrix placed;
    placed.SetTranslation(cVector3(7, 8, 9));
    m_node.SetLocalMatrix(placed);
    cMotionPlayer player(m_node, "moves.fade");
    player.SetRange("in", 0, 10, 1, false);
    player.Play("in");
    // Halfway between the colour keys gives g = 0.75, b = 0.5 and a = 0.5. The matrix keeps its
    // (7, 8, 9) translation and the colour is marked dirty.
    player.Update(0.5f);
    EXPECT_EQ(m_node.GetLocalMatrix(), placed);
    const cColor& color = m_node.GetLocalColor();
    EXPECT_FLOAT_EQ(color.g, 0.75f);
    EXPECT_FLOAT_EQ(color.b, 0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    EXPECT_TRUE(m_node.IsColorDirty());
}

TEST_F(MotionPlayerTest, ReferencesThatNameNoTrackGivePlayersThatKeepRangesButNeverMove)
{
    // The references are a file with no part, an empty part, a missing part, a missing file, an
    // empty string and a track without keys. In each case ranges are still stored with their
    // length, but Play never starts and the matrix stays identity.
    for (const char* reference : {"moves", "moves.", "moves.missing", "nofile.slide", "", "moves.nokeys"})
    {
        cMotionPlayer player(m_node, reference);
        EXPECT_FALSE(player.HasTrack()) << reference;
        player.SetRange("go", 0, 20, 2, false);
        EXPECT_FLOAT_EQ(player.GetRangeLength("go"), 2.0f);
        player.Play("go");
        player.Update(1.0f);
        EXPECT_FALSE(player.IsPlaying()) << reference;
        EXPECT_EQ(m_node.GetLocalMatrix(), cMatrix()) << reference;
    }
}

TEST_F(MotionPlayerTest, ObjectsBuiltFromAScenePlayTheirMotionRangesOverTheSubtree)
{
    // The panel's reference is written in mixed case and still drives the panel.
    cGameObject* built = Build(R"(<scene>
        <object name="panel" motion="Moves.Slide">
            <add_motion name="show" first="0" last="20" length="2"/>
            <add_motion name="hide" first="20" last="0" length="1"/>
            <object name="inner" motion="moves.slide"><add_motion name="show" first="0" last="10" length="4"/></object>
        </object>
    </scene>)");
    ASSERT_NE(built, nullptr);
    cGameObject* panel = built->FindChild("panel");
    cGameObject* inner = panel->FindChild("inner");
    ASSERT_NE(panel->GetMotionPlayer(), nullptr);
    // "show" lasts 2 s on the panel and 4 s on inner, so the subtree reports the longest, 4.
    EXPECT_FLOAT_EQ(built->GetMotionLengthByName("show"), 4.0f) << "the longest in the subtree";
    built->PlayMotion("show");
    EXPECT_TRUE(built->IsMotionPlayingByName("show"));
    m_pManager->Update(1.0f);
    // After 1 s the panel is at frame 10 of 0–20 over 2 s, and inner is at 2.5 of 0–10 over 4 s.
    // Progress is 1 s out of 4 s, which is 0.25.
    EXPECT_FLOAT_EQ(panel->GetNode().GetLocalMatrix().m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(inner->GetNode().GetLocalMatrix().m[3][0], 2.5f);
    EXPECT_FLOAT_EQ(built->GetMotionTimeByName("show"), 1.0f);
    EXPECT_FLOAT_EQ(built->GetMotionProgress("show"), 0.25f);
    // Progress 0.5 of the 4 s length is 2 s. That is the panel's end, frame 20, and frame 5 for
    // inner.
    built->SetMotionProgressByName("show", 0.5f);
    EXPECT_FLOAT_EQ(panel->GetNode().GetLocalMatrix().m[3][0], 20.0f) << "2 s of the panel's 2 s range";
    EXPECT_FLOAT_EQ(inner->GetNode().GetLocalMatrix().m[3][0], 5.0f);
    built->StopMotionByName("show");
    EXPECT_FALSE(built->IsMotionPlaying());
    // Setting an empty reference builds a new player, which has no current range.
    inner->SetMotion("");
    EXPECT_EQ(inner->GetMotionPlayer()->HasCurrentRange(), false) << "a new player replaces the old one";
    panel->PlayMotion("hide");
    // "hide" runs backwards over 1 s, and after 0.25 s the subtree reports 0.25.
    m_pManager->Update(0.25f);
    EXPECT_FLOAT_EQ(built->GetMotionTime(), 0.25f) << "a backward range counts from its end";
}
