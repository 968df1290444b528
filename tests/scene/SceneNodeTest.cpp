/*
 * Checks how a scene node combines its local placement and colour with its parent's, when it
 * recomputes them and what it caches. The Refresh helper always updates the parent first and hands
 * the parent's result to the child, so the child reads a fresh parent world matrix and colour.
 * cLinkedNodes joins a child to a parent in its constructor. Tests call ClearChangeMarks between
 * refreshes so that the change flags show only what the last refresh did.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "engine/scene/cSceneNode.h"
#include "tests/core/geometry/GeometryExpect.h"

#include <gtest/gtest.h>

namespace {

// Refreshes a parent and its child the way the object tree does: the parent's raised flags go to the child.
void Refresh(cSceneNode& parent, cSceneNode& child)
{
    // The parent's return value tells the child that its parent moved, so the child recomputes
    // even when its own local matrix is unchanged; calling the child first would leave it on the
    // parent's old world matrix.
    child.UpdateWorldMatrix(parent.UpdateWorldMatrix(false));
    child.UpdateColor(parent.UpdateColor(false));
}

struct cLinkedNodes
{
    // Both members are built before the constructor body runs, so taking the parent's address here
    // is valid.
    cLinkedNodes() { child.SetParentNode(&parent); }
    cSceneNode parent;
    cSceneNode child;
};

} // namespace

TEST(SceneNode, ColorMinTakesEachSmallerComponent)
{
    // Each channel is taken on its own: red min(1.0, 0.8) = 0.8, green min(0.5, 1.0) = 0.5, blue
    // 1.0, alpha min(0.2, 1.0) = 0.2.
    EXPECT_EQ(ColorMin({1.0f, 0.5f, 1.0f, 0.2f}, {0.8f, 1.0f, 1.0f, 1.0f}), cColor(0.8f, 0.5f, 1.0f, 0.2f));
    // Zeros and equal channels: min(0.3, 0.3) stays 0.3, and an alpha of 0 beats 1.
    EXPECT_EQ(ColorMin({0.0f, 1.0f, 0.3f, 1.0f}, {0.5f, 0.5f, 0.3f, 0.0f}), cColor(0.0f, 0.5f, 0.3f, 0.0f));
}

TEST(SceneNode, WorldIsLocalTimesParentWorldAndColourTheMinimum)
{
    cLinkedNodes nodes;
    nodes.parent.SetLocalMatrix(MakeTranslationMatrix({10.0f, 20.0f, 0.0f}));
    nodes.parent.SetLocalColor({1.0f, 0.5f, 1.0f, 0.2f});
    // About a quarter turn (pi / 2) round z, so the child's x axis points along world y.
    cMatrix local = MakeRotationZMatrix(1.5707964f);
    local.SetTranslation({1.0f, 0.0f, 0.0f});
    nodes.child.SetLocalMatrix(local);
    nodes.child.SetLocalColor({0.8f, 1.0f, 1.0f, 1.0f});
    Refresh(nodes.parent, nodes.child);

    // The child's origin sits at local (1, 0, 0), and the parent's translation adds (10, 20, 0),
    // giving (11, 20, 0).
    ExpectVectorNear(nodes.child.GetWorldPosition(), {11.0f, 20.0f, 0.0f});
    cVector3 axis;
    // The point (1, 0, 0) turns to (0, 1, 0), the child's translation makes it (1, 1, 0) and the
    // parent's makes it (11, 21, 0), which shows the local matrix is applied before the parent
    // world.
    TransformCoord(axis, {1.0f, 0.0f, 0.0f}, nodes.child.GetWorldMatrix());
    ExpectVectorNear(axis, {11.0f, 21.0f, 0.0f});
    // The world colour is the component minimum of the parent's and the child's local colours.
    EXPECT_EQ(nodes.child.GetWorldColor(), cColor(0.8f, 0.5f, 1.0f, 0.2f));
}

TEST(SceneNode, ColourChangeLeavesTheMatricesAlone)
{
    cLinkedNodes nodes;
    Refresh(nodes.parent, nodes.child);
    // Without clearing, the flags raised by the first refresh would still be set and hide what the
    // second one does.
    nodes.parent.ClearChangeMarks();
    nodes.child.ClearChangeMarks();

    nodes.parent.SetLocalColor({1.0f, 1.0f, 1.0f, 0.5f});
    Refresh(nodes.parent, nodes.child);

    // The parent's UpdateColor result reaches the child through Refresh, so the child takes the
    // new alpha of 0.5.
    EXPECT_TRUE(nodes.child.HasColorChanged());
    EXPECT_FLOAT_EQ(nodes.child.GetWorldColor().a, 0.5f);
    // Colour and matrix changes are tracked apart: a colour edit raises no matrix flag on either
    // node.
    EXPECT_FALSE(nodes.parent.HasMatrixChanged());
    EXPECT_FALSE(nodes.child.HasMatrixChanged());
}

TEST(SceneNode, CleanNodesAreNotRecomputed)
{
    cLinkedNodes nodes;
    Refresh(nodes.parent, nodes.child);
    nodes.parent.ClearChangeMarks();
    nodes.child.ClearChangeMarks();
    // Nothing was set since the marks were cleared, so this refresh must raise no flag at all.
    Refresh(nodes.parent, nodes.child);
    EXPECT_FALSE(nodes.child.HasMatrixChanged());
    EXPECT_FALSE(nodes.child.HasColorChanged());

    // A moved child alone is recomputed; its parent is not.
    nodes.child.SetPosition({0.0f, 0.0f, 5.0f});
    Refresh(nodes.parent, nodes.child);
    // The parent's UpdateWorldMatrix returns false here, so only the child's own dirtiness makes
    // it recompute.
    EXPECT_FALSE(nodes.parent.HasMatrixChanged());
    EXPECT_TRUE(nodes.child.HasMatrixChanged());
    // The parent's world is the identity, so the child's world z equals its local z of 5.
    EXPECT_FLOAT_EQ(nodes.child.GetWorldPosition().z, 5.0f);
}

TEST(SceneNode, SetWorldMatrixUnderARotatedParentSurvivesTheRefresh)
{
    cLinkedNodes nodes;
    cMatrix parentLocal = MakeRotationZMatrix(0.7f);
    parentLocal.SetTranslation({100.0f, -50.0f, 3.0f});
    nodes.parent.SetLocalMatrix(parentLocal);
    Refresh(nodes.parent, nodes.child);

    cMatrix wanted = MakeRotationZMatrix(-0.3f);
    wanted.SetTranslation({7.0f, 8.0f, 9.0f});
    // The node has to keep a local placement that, combined with the rotated and translated
    // parent, gives back this world matrix at the next refresh.
    nodes.child.SetWorldMatrix(wanted);
    EXPECT_TRUE(nodes.child.IsWorldMatrixDirty());
    Refresh(nodes.parent, nodes.child);

    // The tolerance of 1e-4 covers the rounding from passing through the parent's rotation and its
    // translation of 100 and -50.
    ExpectMatrixNear(nodes.child.GetWorldMatrix(), wanted, 1e-4f);
}

TEST(SceneNode, InverseWorldIsCachedUntilTheNextRecompute)
{
    cSceneNode node;
    node.SetLocalMatrix(MakeTranslationMatrix({4.0f, 0.0f, 0.0f}));
    // Dirty: the inverse is taken of the matrix the refresh will produce, which is not stored by this call.
    ExpectVectorNear(node.GetInverseWorld().GetTranslation(), {-4.0f, 0.0f, 0.0f});
    // The world matrix is still the default identity because the refresh has not run yet.
    EXPECT_EQ(node.GetWorldMatrix(), cMatrix());
    // Asking for the inverse fills the cache and marks it valid.
    EXPECT_TRUE(node.IsInverseValid());

    EXPECT_TRUE(node.UpdateWorldMatrix(false));
    // A recompute drops the cached inverse even though the world matrix it produces inverts to the
    // same value.
    EXPECT_FALSE(node.IsInverseValid());
    ExpectVectorNear(node.GetInverseWorld().GetTranslation(), {-4.0f, 0.0f, 0.0f});

    EXPECT_TRUE(node.IsInverseValid());

    // A moved node inverts its new placement at once, before the refresh stores it.
    node.SetLocalMatrix(MakeTranslationMatrix({6.0f, 0.0f, 0.0f}));
    // Setting a new local matrix drops the cached inverse as well.
    EXPECT_FALSE(node.IsInverseValid());
    ExpectVectorNear(node.GetInverseWorld().GetTranslation(), {-6.0f, 0.0f, 0.0f});
    // The stored world matrix keeps the old translation of 4 until the next UpdateWorldMatrix.
    ExpectVectorNear(node.GetWorldMatrix().GetTranslation(), {4.0f, 0.0f, 0.0f});
}

TEST(SceneNode, WorldBoxFollowsTheWorldMatrixAndAnEmptyBoxStaysEmpty)
{
    cSceneNode node;
    node.SetLocalMatrix(MakeTranslationMatrix({10.0f, 0.0f, 0.0f}));
    node.UpdateWorldMatrix(false);
    // The default local box is empty, and moving the node does not give it an extent.
    EXPECT_TRUE(node.GetWorldBox().IsEmpty());

    node.SetLocalBox(MakeBox({0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}));
    // Setting a local box marks the world box stale; GetWorldBox recomputes it on demand.
    EXPECT_TRUE(node.IsWorldBoxStale());
    ExpectVectorNear(node.GetWorldBox().m_min, {10.0f, 0.0f, 0.0f});
    // The box from (0, 0, 0) to (1, 2, 3), moved 10 along x, spans (10, 0, 0) to (11, 2, 3).
    ExpectVectorNear(node.GetWorldBox().m_max, {11.0f, 2.0f, 3.0f});
    // Reading the world box clears the stale mark, so later reads use the cached box.
    EXPECT_FALSE(node.IsWorldBoxStale());
}
