/*
 * Tests the walks a cGameObject runs over its subtree: the per-frame update, input dispatch,
 * render collection, drawing, preparing, and the pick ray taken into local space. cWalkTree builds
 * a fixed tree of cProbe objects that write their names to a shared log on update and input, so
 * each test compares the visiting order as a list of names. The deletion cases show when objects
 * marked with RequestDelete are destroyed and which changes to a child list end a walk early. Some
 * tests use cFakeScene for the consumed click, the modal stack and the pick ray.
 */
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Log = std::vector<std::string>;

// root -> a (a1, a2), b, c (c1); every object logs its update and its input.
struct cWalkTree
{
    // Children are made with new under root. log is declared before root, so it still exists while
    // the tree is torn down.
    cWalkTree()
    {
        a = new cProbe("a", &root, &log);
        a1 = new cProbe("a1", a, &log);
        a2 = new cProbe("a2", a, &log);
        b = new cProbe("b", &root, &log);
        c = new cProbe("c", &root, &log);
        c1 = new cProbe("c1", c, &log);
    }
    // Clears the log, runs one update from the root with a 0.016 step and returns the names
    // visited.
    Log Frame()
    {
        log.clear();
        root.Update(0.016f);
        return log;
    }
    // Clears the log, runs one input dispatch from the root and returns the names that got input.
    Log Input()
    {
        log.clear();
        root.DispatchInput(false);
        return log;
    }

    Log log;
    cProbe root{"root", nullptr, &log};
    cProbe* a;
    cProbe* a1;
    cProbe* a2;
    cProbe* b;
    cProbe* c;
    cProbe* c1;
};

} // namespace

TEST(GameObjectWalk, UpdateVisitsParentsFirstAndSkipsHiddenSubtrees)
{
    cWalkTree tree;
    // Pre-order: each parent logs before its children, and siblings follow list order.
    EXPECT_EQ(tree.Frame(), (Log{"root", "a", "a1", "a2", "b", "c", "c1"}));
    tree.a->SetVisible(false);
    EXPECT_EQ(tree.Frame(), (Log{"root", "b", "c", "c1"}));
}

TEST(GameObjectWalk, DeletionDuringTheUpdateWalk)
{
    struct cCase
    {
        const char* name;
        std::function<void(cWalkTree&)> setUp;
        Log firstFrame;
        Log secondFrame;
    };
    // Each case runs two frames on a fresh tree: the first shows when a mark or change takes
    // effect, the second what remains afterwards.
    const cCase cases[] = {
        {"marked before the frame: destroyed when the walk reaches it",
         [](cWalkTree& t) { t.b->RequestDelete(); }, Log{"root", "a", "a1", "a2", "c", "c1"},
         Log{"root", "a", "a1", "a2", "c", "c1"}},
        {"two neighbours marked: both destroyed in one walk",
         [](cWalkTree& t) {
             t.b->RequestDelete();
             t.c->RequestDelete();
         },
         Log{"root", "a", "a1", "a2"}, Log{"root", "a", "a1", "a2"}},
        {"marks itself in its own update: its parent's walk has passed it, so it goes next frame",
         [](cWalkTree& t) { t.b->m_onUpdate = [&t] { t.b->RequestDelete(); }; },
         Log{"root", "a", "a1", "a2", "b", "c", "c1"}, Log{"root", "a", "a1", "a2", "c", "c1"}},
        {"marks a later sibling: destroyed in the same walk",
         [](cWalkTree& t) {
             // a marks c during its own update; c is destroyed when root's walk reaches it that
             // same frame. The handler clears itself so it runs once.
             t.a->m_onUpdate = [&t] {
                 t.c->RequestDelete();
                 t.a->m_onUpdate = nullptr;
             };
         },
         Log{"root", "a", "a1", "a2", "b"}, Log{"root", "a", "a1", "a2", "b"}},
        {"an invisible marked child is destroyed too",
         [](cWalkTree& t) {
             t.b->SetVisible(false);
             t.b->RequestDelete();
         },
         Log{"root", "a", "a1", "a2", "c", "c1"}, Log{"root", "a", "a1", "a2", "c", "c1"}},
        {"under a hidden ancestor the mark waits",
         [](cWalkTree& t) {
             t.c->SetVisible(false);
             t.c1->RequestDelete();
         },
         Log{"root", "a", "a1", "a2", "b"}, Log{"root", "a", "a1", "a2", "b"}},
        {"adding a child to the parent ends the parent's walk; the rest runs next frame",
         [](cWalkTree& t) {
             // Adding a child to root while root's walk runs ends that walk after a's subtree, so
             // b and c miss this frame only.
             t.a->m_onUpdate = [&t] {
                 new cGameObject("late", &t.root);
                 t.a->m_onUpdate = nullptr;
             };
         },
         Log{"root", "a", "a1", "a2"}, Log{"root", "a", "a1", "a2", "b", "c", "c1"}},
        {"destroying a sibling directly ends the walk",
         [](cWalkTree& t) {
             // a1 deletes a2 directly: a's walk stops there, but root's walk goes on to b and c.
             t.a1->m_onUpdate = [&t] {
                 delete t.a2;
                 t.a1->m_onUpdate = nullptr;
             };
         },
         Log{"root", "a", "a1", "b", "c", "c1"}, Log{"root", "a", "a1", "b", "c", "c1"}},
    };
    for (const cCase& test : cases)
    {
        cWalkTree tree;
        test.setUp(tree);
        EXPECT_EQ(tree.Frame(), test.firstFrame) << test.name;
        EXPECT_EQ(tree.Frame(), test.secondFrame) << test.name;
    }
}

TEST(GameObjectWalk, MarkedObjectUnderAHiddenAncestorGoesOnceItIsShown)
{
    cWalkTree tree;
    tree.c->SetVisible(false);
    tree.c1->RequestDelete();
    tree.Frame();
    // c1 is still under hidden c because the update does not enter hidden subtrees.
    EXPECT_EQ(tree.c->GetChildren().Size(), 1u);
    tree.c->SetVisible(true);
    tree.Frame();
    EXPECT_TRUE(tree.c->GetChildren().IsEmpty());
}

TEST(GameObjectWalk, UpdateReachesTheDrawableWithTheStep)
{
    cGameObject root("root");
    cRecordingDrawable drawable;
    root.SetDrawable(&drawable);
    // SetDrawable makes the object the drawable's owner.
    EXPECT_EQ(drawable.GetOwner(), &root);
    root.Update(0.5f);
    // The drawable's update gets the same step, logged with six decimals.
    EXPECT_EQ(drawable.m_calls, (Log{"update 0.500000"}));
}

TEST(GameObjectWalk, InputVisitsVisibleEnabledObjectsInOrder)
{
    cWalkTree tree;
    EXPECT_EQ(tree.Input(), (Log{"root", "a", "a1", "a2", "b", "c", "c1"}));

    tree.a->SetEnabled(false);
    tree.c1->SetVisible(false);
    // Disabled a drops its whole subtree; hidden c1 drops only itself, and c still gets input.
    EXPECT_EQ(tree.Input(), (Log{"root", "b", "c"}));
}

TEST(GameObjectWalk, InputBlockedByAnObjectReachesOnlyTheModalTop)
{
    cFakeScene scene;
    cWalkTree tree;
    tree.a->m_bBlockChildren = true;
    // a gets input but blocks its children; its siblings are unaffected.
    EXPECT_EQ(tree.Input(), (Log{"root", "a", "b", "c", "c1"}));

    // A blocked walk still gives input to the top of the modal stack and lets its subtree have it.
    tree.a->SetModal(true);
    tree.a->m_bBlockChildren = false;
    tree.root.m_bBlockChildren = true;
    // With root blocking, only the modal top a and its subtree get input after root.
    EXPECT_EQ(tree.Input(), (Log{"root", "a", "a1", "a2"}));
    tree.a->SetModal(false);
    // Without a modal object, the blocked walk ends at root.
    EXPECT_EQ(tree.Input(), (Log{"root"}));
}

TEST(GameObjectWalk, AConsumedClickEndsTheInputWalk)
{
    cFakeScene scene;
    cWalkTree tree;
    tree.a1->m_onInput = [&] { scene.m_bClickConsumed = true; };
    // Once a1 consumes the click, nothing after it gets input, a2 included.
    EXPECT_EQ(tree.Input(), (Log{"root", "a", "a1"}));
}

TEST(GameObjectWalk, AHandlerChangingTheChildListEndsTheInputWalk)
{
    cWalkTree tree;
    tree.a->m_onInput = [&] { tree.b->MoveWithinParent(true); };
    // Moving b within root while a handles input lets a's own children run, then ends root's walk.
    EXPECT_EQ(tree.Input(), (Log{"root", "a", "a1", "a2"}));
}

TEST(GameObjectWalk, InputFiresOnInputOncePerObject)
{
    cGameObject root("root");
    auto* child = new cGameObject("child", &root);
    int fired = 0;
    cGameObject* sender = nullptr;
    struct cCounter
    {
        int* count;
        cGameObject** sender;
        void OnInput(cGameObject* object)
        {
            ++*count;
            *sender = object;
        }
    } counter{&fired, &sender};
    // Only the child has an on_input handler; it fires once with the child as sender.
    child->SetEventHandler("on_input", MakeFunctor(&counter, &cCounter::OnInput));
    root.DispatchInput(false);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(sender, child);
}

TEST(GameObjectWalk, RenderCollectionFollowsFlagsAlphaAndDebugMode)
{
    cGameObject root("root");
    cRecordingDrawable drawables[4];
    auto* drawn = new cGameObject("drawn", &root);
    drawn->SetDrawable(&drawables[0]);
    auto* opaque = new cGameObject("opaque", &root);
    opaque->SetDrawable(&drawables[1]);
    opaque->SetProperty("opaque", "true");
    auto* group = new cGameObject("group", &root);
    auto* inGroup = new cGameObject("inGroup", group);
    inGroup->SetDrawable(&drawables[2]);
    auto* always = new cGameObject("always", &root);
    always->SetFlag(cGameObject::FLAG_ALWAYS_COLLECT, true);
    auto* hidden = new cGameObject("hidden", &root);
    hidden->SetVisible(false);
    hidden->SetDrawable(&drawables[3]);
    auto* noDraw = new cGameObject("noDraw", &root);
    noDraw->SetFlag(cGameObject::FLAG_NO_DRAW, true);
    (new cGameObject("underNoDraw", noDraw))->SetFlag(cGameObject::FLAG_ALWAYS_COLLECT, true);
    root.UpdateHierarchy(false, false);

    cRenderList list;
    const cCamera* camera = nullptr;
    // camera is null here; items come out in tree order.
    root.CollectRenderItems(list, camera);

    std::vector<std::pair<cGameObject*, uint32_t>> items;
    for (const cRenderItem& item : list)
        items.emplace_back(item.m_pObject, item.m_flags);
    // group has no drawable and is left out, but its child is listed. always is listed without a
    // drawable because of FLAG_ALWAYS_COLLECT. hidden is skipped, and FLAG_NO_DRAW cuts its whole
    // subtree, the always-collect child included. Only opaque carries kOpaque.
    const std::vector<std::pair<cGameObject*, uint32_t>> expected = {
        {drawn, 0u}, {opaque, cRenderItem::kOpaque}, {inGroup, 0u}, {always, 0u}};
    EXPECT_EQ(items, expected);

    // At alpha 0.999 an opaque object counts as transparent.
    opaque->GetNode().SetLocalColor({1.0f, 1.0f, 1.0f, 0.999f});
    root.UpdateHierarchy(false, false);
    list.clear();
    root.CollectRenderItems(list, camera);
    EXPECT_EQ(list[1].m_flags, 0u);
}

TEST(GameObjectWalk, NearlyTransparentSubtreesAreCutUnlessInDebugMode)
{
    struct cCase
    {
        float alpha;
        int32_t parentDebug;
        int32_t childDebug;
        size_t expectedItems; // parent and child both have drawables
    };
    // Alpha 0.0001 is cut and 0.00011 is drawn. A child's debug mode alone does not save it under
    // a cut parent. With parent mode 2, a child with mode 0 gives one item and a child with mode 1
    // gives both. Parent mode 1 keeps one item even at alpha 0.
    const cCase cases[] = {
        {0.0001f, 0, 0, 0},   {0.00011f, 0, 0, 2}, {0.00005f, 0, 2, 0},
        {0.00005f, 2, 0, 1}, {0.00005f, 2, 1, 2}, {0.0f, 1, 0, 1},
    };
    for (const cCase& test : cases)
    {
        cGameObject root("root");
        cRecordingDrawable parentDrawable;
        cRecordingDrawable childDrawable;
        auto* parent = new cGameObject("parent", &root);
        auto* child = new cGameObject("child", parent);
        parent->SetDrawable(&parentDrawable);
        child->SetDrawable(&childDrawable);
        parent->GetNode().SetLocalColor({1.0f, 1.0f, 1.0f, test.alpha});
        parent->SetDebugMode(test.parentDebug);
        child->SetDebugMode(test.childDebug);
        root.UpdateHierarchy(false, false);

        cRenderList list;
        const cCamera* camera = nullptr;
        root.CollectRenderItems(list, camera);
        EXPECT_EQ(list.size(), test.expectedItems)
            << "alpha " << test.alpha << ", debug " << test.parentDebug << "/" << test.childDebug;
    }
}

TEST(GameObjectWalk, RenderDrawTreeAndPrepareTreeUseTheDrawables)
{
    cGameObject root("root");
    cRecordingDrawable top;
    cRecordingDrawable below;
    root.SetDrawable(&top);
    auto* hidden = new cGameObject("hidden", &root);
    hidden->SetDrawable(&below);
    hidden->SetVisible(false);

    // DrawTree skips the hidden subtree, while PrepareTree reaches it.
    root.DrawTree();
    root.PrepareTree();
    EXPECT_EQ(top.m_calls, (Log{"draw", "prepare"}));
    EXPECT_EQ(below.m_calls, (Log{"prepare"}));

    // Render called on the hidden object itself draws it; FLAG_NO_DRAW stops root's own Render
    // from drawing.
    hidden->Render();
    root.SetFlag(cGameObject::FLAG_NO_DRAW, true);
    root.Render();
    EXPECT_EQ(below.m_calls, (Log{"prepare", "draw"}));
    EXPECT_EQ(top.m_calls, (Log{"draw", "prepare"}));
}

TEST(GameObjectWalk, ThePickRayIsTakenIntoTheObjectsLocalSpace)
{
    // An object outside any scene gets a ray with zero direction.
    cGameObject detached("detached");
    EXPECT_EQ(detached.GetLocalPickRay().m_direction, cVector3());

    cFakeScene scene;
    scene.m_pickRay = cRay({12.0f, 3.0f, -100.0f}, {0.0f, 0.0f, 200.0f});
    cGameObject root("root");
    auto* parent = new cGameObject("parent", &root);
    auto* child = new cGameObject("child", parent);
    parent->GetNode().SetPosition({10.0f, 0.0f, 0.0f});
    cMatrix scaled;
    scaled.m[0][0] = 2.0f;
    scaled.m[1][1] = 2.0f;
    scaled.m[2][2] = 2.0f;
    child->GetNode().SetLocalMatrix(scaled);
    root.UpdateHierarchy(false, false);

    const cRay local = child->GetLocalPickRay();
    // The world origin (12,3,-100) minus the parent's x 10 gives (2,3,-100); halving for the
    // child's scale of 2 gives (1,1.5,-50).
    EXPECT_EQ(local.m_origin, cVector3(1.0f, 1.5f, -50.0f));
    // Not normalised: the local direction keeps the ray's reach in local units.
    EXPECT_EQ(local.m_direction, cVector3(0.0f, 0.0f, 100.0f));
}
