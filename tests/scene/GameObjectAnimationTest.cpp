/*
 * Checks how a cGameObject passes animation commands to the drawables in its subtree and how it
 * gathers their answers back. Each test builds a fresh cAnimatedTree, drives it through the root,
 * then reads the cRecordingDrawable fields to see which drawables were reached and with what.
 * Commands reach every drawable, hidden branch included. Playing queries follow only visible
 * children. Length and time queries take the largest value found.
 */
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

// root (drawable) -> shown (drawable), hidden (invisible, drawable) -> deep (drawable); "bare" has none.
struct cAnimatedTree
{
    // The children made with new are never deleted here. The drawables are declared before root,
    // so root is destroyed first while they still exist.
    cAnimatedTree()
    {
        root.SetDrawable(&rootDrawable);
        auto* shown = new cGameObject("shown", &root);
        shown->SetDrawable(&shownDrawable);
        new cGameObject("bare", &root);
        hidden = new cGameObject("hidden", &root);
        hidden->SetVisible(false);
        hidden->SetDrawable(&hiddenDrawable);
        (new cGameObject("deep", hidden))->SetDrawable(&deepDrawable);
    }

    cRecordingDrawable rootDrawable;
    cRecordingDrawable shownDrawable;
    cRecordingDrawable hiddenDrawable;
    cRecordingDrawable deepDrawable;
    cGameObject root{"root"};
    // Kept so a test can show the hidden branch again through SetVisible.
    cGameObject* hidden;
};

} // namespace

TEST(GameObjectAnimation, PlayReachesEveryDrawableOfTheSubtree)
{
    cAnimatedTree tree;
    tree.root.PlayAnimation("open");
    for (const cRecordingDrawable* d :
         {&tree.rootDrawable, &tree.shownDrawable, &tree.hiddenDrawable, &tree.deepDrawable})
        EXPECT_EQ(d->m_current, "open");
    EXPECT_EQ(tree.root.GetAnimationName(), "open");

    // The speed call reaches the deep drawable under the hidden node too, and is the only call it
    // records. The float is logged with six decimals, so 2.0f becomes 2.000000.
    tree.root.SetAnimationSpeed("open", 2.0f);
    EXPECT_EQ(tree.deepDrawable.m_calls, (std::vector<std::string>{"speed open 2.000000"}));
}

TEST(GameObjectAnimation, PlayingQueriesFollowOnlyVisibleChildren)
{
    cAnimatedTree tree;
    // Only the drawable under the hidden node plays, so the root reports nothing until that branch
    // is made visible.
    tree.deepDrawable.PlayAnimation("wave");
    EXPECT_FALSE(tree.root.IsAnimationPlaying("wave"));
    EXPECT_FALSE(tree.root.IsAnyAnimationPlaying());
    tree.hidden->SetVisible(true);
    EXPECT_TRUE(tree.root.IsAnimationPlaying("wave"));
    EXPECT_FALSE(tree.root.IsAnimationPlaying("open"));
    EXPECT_TRUE(tree.root.IsAnyAnimationPlaying());
}

TEST(GameObjectAnimation, LengthsAndTimesAreMaximaOverTheWholeSubtree)
{
    cAnimatedTree tree;
    tree.shownDrawable.PlayAnimation("open");
    tree.shownDrawable.m_length = 3.0f;
    tree.shownDrawable.m_time = 1.0f;
    tree.deepDrawable.PlayAnimation("open");
    tree.deepDrawable.m_length = 4.0f;
    tree.deepDrawable.m_time = 3.0f;
    tree.deepDrawable.StopAnimation();

    // Playing only: the stopped deep drawable does not count.
    EXPECT_FLOAT_EQ(tree.root.GetAnimationLength(), 3.0f);
    EXPECT_FLOAT_EQ(tree.root.GetAnimationTime(), 1.0f);
    // By name: current animations count playing or not, hidden subtrees included.
    EXPECT_FLOAT_EQ(tree.root.GetAnimationLengthByName("open"), 4.0f);
    EXPECT_FLOAT_EQ(tree.root.GetAnimationTimeByName("open"), 3.0f);
    // Progress is time over length for the name: 3 / 4 = 0.75, both from the deep drawable even
    // though it is stopped.
    EXPECT_FLOAT_EQ(tree.root.GetAnimationProgress("open"), 0.75f);
    // Nothing plays "close": no division by zero.
    EXPECT_FLOAT_EQ(tree.root.GetAnimationProgress("close"), 0.0f);
}

TEST(GameObjectAnimation, ByNameOperationsTouchOnlyTheCurrentAnimation)
{
    cAnimatedTree tree;
    tree.root.PlayAnimation("idle");
    tree.shownDrawable.PlayAnimation("open");
    // Only drawables whose current animation is idle are stopped; shown's current animation is
    // open, so it keeps playing.
    tree.root.StopAnimationByName("idle");
    EXPECT_FALSE(tree.rootDrawable.m_bPlaying);
    EXPECT_TRUE(tree.shownDrawable.m_bPlaying);

    // Half of open lands shown at time 1.0, so its length here is 2. Root is on idle and its time
    // stays 0.
    tree.root.SetAnimationTimeNormalizedByName("open", 0.5f);
    EXPECT_FLOAT_EQ(tree.shownDrawable.m_time, 1.0f);
    EXPECT_FLOAT_EQ(tree.rootDrawable.m_time, 0.0f);

    tree.root.ResumeAnimationByName("idle");
    EXPECT_TRUE(tree.rootDrawable.m_bPlaying);
    tree.root.StopAnimation();
    EXPECT_FALSE(tree.root.IsAnyAnimationPlaying());
    tree.root.ResumeAnimation();
    EXPECT_TRUE(tree.deepDrawable.m_bPlaying);
    tree.root.PlayAnimationLoop("spin", true);
    EXPECT_TRUE(tree.hiddenDrawable.m_bLoop);
    // Without a name every drawable is set: 0.25 of deep's length gives 0.5, again a length of 2.
    tree.root.SetAnimationTimeNormalized(0.25f);
    EXPECT_FLOAT_EQ(tree.deepDrawable.m_time, 0.5f);
}
