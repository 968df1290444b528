/*
 * Tests the parent-child tree of cGameObject: how objects join and leave parents, how children are
 * found by name, path, number or property, and how reparenting treats world placement. Other tests
 * check UpdateHierarchy, which carries transforms, colour, visibility and enabling down the tree.
 * That refresh descends only into subtrees marked stale by a change. Children are made with new
 * and left to a root on the stack; the one object detached from its tree is deleted by hand.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "tests/core/geometry/GeometryExpect.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Collects child names in list order, so tests can compare the order of children as a plain
// vector.
std::vector<std::string> Names(const cGameObject& parent)
{
    std::vector<std::string> names;
    for (const cGameObject* child : parent.GetChildren())
        names.push_back(child->GetName());
    return names;
}

} // namespace

TEST(GameObjectTree, ANewObjectStartsPlainAndJoinsItsParentLast)
{
    cGameObject root("root");
    auto* first = new cGameObject("first", &root);
    auto* second = new cGameObject("second", &root);

    EXPECT_STREQ(root.GetTypeName(), "object");
    EXPECT_EQ(second->GetParent(), &root);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"first", "second"}));
    // A new object has only FLAG_NO_BATCHING set, is visible and enabled alone and in the tree,
    // and its node is already linked under the parent's node.
    EXPECT_EQ(first->GetFlags(), cGameObject::FLAG_NO_BATCHING);
    EXPECT_TRUE(first->IsVisible() && first->IsVisibleInTree() && first->IsEnabled() && first->IsEnabledInTree());
    EXPECT_EQ(first->GetSort(), 0);
    EXPECT_EQ(first->GetDebugMode(), 0);
    EXPECT_EQ(first->GetDrawable(), nullptr);
    EXPECT_EQ(first->GetNode().GetWorldColor(), cColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(first->GetNode().GetParentNode(), &root.GetNode());
}

TEST(GameObjectTree, FindByPathTakesTheFirstChildOfEachName)
{
    cGameObject root("root");
    auto* a = new cGameObject("a", &root);
    auto* aTwin = new cGameObject("a", &root);
    auto* b = new cGameObject("b", a);
    auto* c = new cGameObject("c", b);
    auto* onlyInTwin = new cGameObject("x", aTwin);

    struct cCase
    {
        const char* path;
        cGameObject* expected;
    };
    const cCase cases[] = {
        {"a", a},
        {"a/b", b},
        {"a/b/c", c},
        {"a/", a},        // an empty rest names the child before the "/"
        {"a/b/", b},
        {"a/x", nullptr}, // only the first "a" is searched, not its twin
        {"q", nullptr},
        {"a/q/c", nullptr},
        {"a/b/c/d", nullptr},
        {"b", nullptr},   // not a direct child
        {"", nullptr},    // no child has the empty name
    };
    // Each path step matches one direct child by name, starting from root.
    for (const cCase& test : cases)
        EXPECT_EQ(root.FindByPath(test.path), test.expected) << test.path;
    EXPECT_EQ(aTwin->FindByPath("x"), onlyInTwin);
}

TEST(GameObjectTree, FindChildAndDescendantCompareExactNames)
{
    cGameObject root("root");
    auto* a = new cGameObject("a", &root);
    auto* deep = new cGameObject("target", new cGameObject("a1", a));
    auto* later = new cGameObject("target", &root);

    // FindChild looks only at direct children, so the deep target is skipped and the later direct
    // one is found. Names compare case-sensitively, so "A" finds nothing.
    EXPECT_EQ(root.FindChild("target"), later);
    EXPECT_EQ(root.FindChild("A"), nullptr);
    // Pre-order: the first child's whole subtree is searched before the next child.
    EXPECT_EQ(root.FindDescendant("target"), deep);
    EXPECT_EQ(root.FindDescendant("root"), nullptr);

    std::vector<cGameObject*> found;
    // One slot per requested name in request order, with nullptr where no child matches.
    root.FindChildren({"target", "nothing", "a"}, found);
    EXPECT_EQ(found, (std::vector<cGameObject*>{later, nullptr, a}));
}

TEST(GameObjectTree, NumberedChildrenStopAtTheFirstMissingNumber)
{
    struct cCase
    {
        std::vector<std::string> children;
        int first;
        std::vector<std::string> expected;
    };
    // The search asks for prefix plus first, then plus one, and so on, whatever the child order;
    // the first number with no exact name stops it. From 1, item2 and item1 are both found. item01
    // is not item1, so that row finds nothing.
    const cCase cases[] = {
        {{"item1", "item2", "item4"}, 1, {"item1", "item2"}},
        {{"item0", "item1", "item3"}, 0, {"item0", "item1"}},
        {{"item2", "item1"}, 1, {"item1", "item2"}},
        {{"item01", "item2"}, 1, {}}, // no leading zeros
        {{"item1"}, 0, {}},
    };
    for (const cCase& test : cases)
    {
        cGameObject root("root");
        for (const std::string& name : test.children)
            new cGameObject(name, &root);
        std::vector<cGameObject*> found;
        root.FindNumberedChildren("item", found, test.first);
        std::vector<std::string> names;
        for (const cGameObject* object : found)
            names.push_back(object->GetName());
        EXPECT_EQ(names, test.expected) << test.children.size() << " children from " << test.first;
    }
}

TEST(GameObjectTree, FindChildByPropertyComparesTheTextReadBack)
{
    cGameObject root("root");
    auto* plain = new cGameObject("plain", &root);
    auto* tagged = new cGameObject("tagged", &root);
    auto* hidden = new cGameObject("hidden", &root);
    // slot is not built in, so it is kept as the text "3" and compared as text: "03" does not
    // match.
    tagged->SetProperty("slot", "3");
    hidden->SetVisible(false);

    EXPECT_EQ(root.FindChildByProperty("slot", "3"), tagged);
    EXPECT_EQ(root.FindChildByProperty("slot", "03"), nullptr);
    // visible is built in and reads back "false" for the hidden child, which the search matches.
    EXPECT_EQ(root.FindChildByProperty("visible", "false"), hidden);
    // Nothing answers "slot" for the plain child: its empty text matches the empty value.
    EXPECT_EQ(root.FindChildByProperty("slot", ""), plain);
}

TEST(GameObjectTree, SetParentMovesTheObjectAndTellsItOnce)
{
    std::vector<std::string> log;
    cGameObject root("root");
    auto* left = new cGameObject("left", &root);
    auto* right = new cGameObject("right", &root);
    auto* probe = new cProbe("probe", left, &log);
    new cGameObject("after", left);
    // Attached by the base constructor: the kind's own operation is not reached yet.
    EXPECT_EQ(probe->m_parentChanges, 0);

    // The current parent again: no call, no move within the list.
    probe->SetParent(left, false);
    EXPECT_EQ(probe->m_parentChanges, 0);
    EXPECT_EQ(Names(*left), (std::vector<std::string>{"probe", "after"}));

    // Moving to right takes the probe out of left, leaves after in place and relinks the node
    // under right's node; the probe is told once.
    probe->SetParent(right, false);
    EXPECT_EQ(probe->m_parentChanges, 1);
    EXPECT_EQ(Names(*left), (std::vector<std::string>{"after"}));
    EXPECT_EQ(Names(*right), (std::vector<std::string>{"probe"}));
    EXPECT_EQ(probe->GetNode().GetParentNode(), &right->GetNode());

    // Detached with nullptr, the probe no longer belongs to any tree, so it is deleted by hand
    // below.
    probe->SetParent(nullptr, false);
    EXPECT_EQ(probe->GetNode().GetParentNode(), nullptr);
    EXPECT_TRUE(right->GetChildren().IsEmpty());
    delete probe;
}

TEST(GameObjectTree, SetParentKeepsTheWorldPlacementOnlyWhenAsked)
{
    cGameObject root("root");
    auto* from = new cGameObject("from", &root);
    auto* to = new cGameObject("to", &root);
    from->GetNode().SetPosition({10.0f, 0.0f, 0.0f});
    // A quarter turn about z, lifted by 100 on y.
    cMatrix turned = MakeRotationZMatrix(1.5707964f);
    turned.SetTranslation({0.0f, 100.0f, 0.0f});
    to->GetNode().SetLocalMatrix(turned);
    auto* kept = new cGameObject("kept", from);
    auto* moved = new cGameObject("moved", from);
    kept->GetNode().SetPosition({1.0f, 2.0f, 3.0f});
    moved->GetNode().SetPosition({1.0f, 2.0f, 3.0f});
    // The refresh makes the world matrices current before the rebase reads them.
    root.UpdateHierarchy(false, false);

    // kept keeps its world position: from at x 10 plus local (1,2,3) gives (11,2,3), which
    // SetParent turns into a local placement under to.
    kept->SetParent(to, true);
    moved->SetParent(to, false);
    root.UpdateHierarchy(false, false);

    ExpectVectorNear(kept->GetNode().GetWorldPosition(), {11.0f, 2.0f, 3.0f}, 1e-4f);
    // Without keeping, the local placement stays and is now read under the turned parent.
    ExpectVectorNear(moved->GetNode().GetWorldPosition(), {-2.0f, 101.0f, 3.0f}, 1e-4f);
}

TEST(GameObjectTree, KeepingTheWorldUnderAParentMovedThisFrameUsesWhereTheParentIsNow)
{
    cGameObject root("root");
    auto* target = new cGameObject("target", &root);
    auto* child = new cGameObject("child", &root);
    child->GetNode().SetPosition({5.0f, 0.0f, 0.0f});
    root.UpdateHierarchy(false, false);
    // Reading the inverse world here caches it for the target's present place at the origin.
    target->GetNode().GetInverseWorld();

    // Moved, not yet refreshed: the rebase must not use the inverse cached for the old place.
    target->GetNode().SetPosition({100.0f, 0.0f, 0.0f});
    child->SetParent(target, true);
    root.UpdateHierarchy(false, false);

    // Rebased against the target at x 100, the child's local becomes (-95,0,0), so its world stays
    // at x 5.
    ExpectVectorNear(child->GetNode().GetWorldPosition(), {5.0f, 0.0f, 0.0f}, 1e-4f);
}

TEST(GameObjectTree, AParentInsideTheOwnSubtreeIsRefused)
{
    cGameObject root("root");
    auto* a = new cGameObject("a", &root);
    auto* b = new cGameObject("b", a);

    // Both refused moves write to stderr; capturing it lets the test look for the message.
    CaptureStderr();
    a->SetParent(b, false);
    // Making an object its own parent is refused too, even when the world placement is to be kept.
    a->SetParent(a, true);
    const std::string log = GetCapturedStderr();

    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_NE(log.find("inside its own subtree"), std::string::npos) << log;
}

TEST(GameObjectTree, MoveWithinParentKeepsTheOthersInOrder)
{
    cGameObject root("root");
    for (const char* name : {"a", "b", "c", "d"})
        new cGameObject(name, &root);
    // true moves the object to the front and false to the back; the others keep their relative
    // order.
    root.FindChild("c")->MoveWithinParent(true);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"c", "a", "b", "d"}));
    root.FindChild("a")->MoveWithinParent(false);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"c", "b", "d", "a"}));
    root.MoveWithinParent(true); // no parent: nothing
}

TEST(GameObjectTree, VisibilityAndEnablingReachTheSubtreeAtTheNextRefresh)
{
    cGameObject root("root");
    auto* panel = new cGameObject("panel", &root);
    auto* button = new cGameObject("button", panel);

    panel->SetVisible(false);
    panel->SetEnabled(false);
    // SetVisible does not reach the child at once: it still reads visible in the tree until the
    // refresh.
    EXPECT_TRUE(button->IsVisibleInTree());
    root.UpdateHierarchy(false, false);
    EXPECT_FALSE(button->IsVisibleInTree());
    EXPECT_FALSE(button->IsEnabledInTree());
    // The child's own flag stays true; only its in-tree state follows the parent.
    EXPECT_TRUE(button->IsVisible());

    panel->SetVisible(true);
    root.UpdateHierarchy(false, false);
    EXPECT_TRUE(button->IsVisibleInTree());
    // Showing the panel again does not enable it: visibility and enabling are carried down
    // separately.
    EXPECT_FALSE(button->IsEnabledInTree());
}

// The refresh from the root descends only into subtrees that hold a change; every kind of change made deep in a
// tree refreshed before must still reach the node and its subtree, and leave the untouched branch alone.
TEST(GameObjectTree, TheRefreshReachesEveryChangeDeepInACleanTree)
{
    struct cTree
    {
        cTree()
        {
            // Refreshes once and clears every change mark, so each case starts from a clean tree
            // where only its own change is marked.
            root.UpdateHierarchy(false, false);
            for (cGameObject* object : {&root, a, b, c, d, e})
                object->GetNode().ClearChangeMarks();
        }
        cGameObject root{"root"};
        cGameObject* a = new cGameObject("a", &root);
        cGameObject* b = new cGameObject("b", a);
        cGameObject* c = new cGameObject("c", b);
        cGameObject* d = new cGameObject("d", &root);
        cGameObject* e = new cGameObject("e", d);
    };
    struct cCase
    {
        const char* change;
        void (*make)(cTree&);
        void (*check)(cTree&);
    };
    const cCase cases[] = {
        {"a middle node moves",
         [](cTree& t) { t.b->GetNode().SetPosition({3.0f, 4.0f, 5.0f}); },
         [](cTree& t) { ExpectVectorNear(t.c->GetNode().GetWorldPosition(), {3.0f, 4.0f, 5.0f}); }},
        {"the deepest node is placed in the world",
         [](cTree& t) { t.c->GetNode().SetWorldMatrix(MakeTranslationMatrix({-7.0f, 0.0f, 2.0f})); },
         [](cTree& t) { ExpectVectorNear(t.c->GetNode().GetWorldPosition(), {-7.0f, 0.0f, 2.0f}); }},
        {"a middle node fades",
         [](cTree& t) { t.b->GetNode().SetLocalColor({1.0f, 1.0f, 1.0f, 0.25f}); },
         [](cTree& t) { EXPECT_FLOAT_EQ(t.c->GetWorldAlpha(), 0.25f); }},
        {"the top node is hidden",
         [](cTree& t) { t.a->SetVisible(false); },
         [](cTree& t) { EXPECT_FALSE(t.c->IsVisibleInTree()); }},
        {"the top node is hidden through its property",
         [](cTree& t) { t.a->SetProperty("visible", "false"); },
         [](cTree& t) { EXPECT_FALSE(t.c->IsVisibleInTree()); }},
        {"the top node is disabled",
         [](cTree& t) { t.a->SetEnabled(false); },
         [](cTree& t) { EXPECT_FALSE(t.c->IsEnabledInTree()); }},
        {"the deepest node goes under the other branch, which moved",
         [](cTree& t) {
             // e moves and c goes under it in the same frame. c's local placement was never set,
             // so it lands where e now is, (0,9,0).
             t.e->GetNode().SetPosition({0.0f, 9.0f, 0.0f});
             t.c->SetParent(t.e, false);
         },
         [](cTree& t) { ExpectVectorNear(t.c->GetNode().GetWorldPosition(), {0.0f, 9.0f, 0.0f}); }},
        {"a child joins while its hidden ancestor is shown again",
         [](cTree& t) {
             // The hide is refreshed first, then the show and the new child arrive in the same
             // frame, so the child must pick up the shown state.
             t.a->SetVisible(false);
             t.root.UpdateHierarchy(false, false);
             t.a->SetVisible(true);
             new cGameObject("f", t.c);
         },
         [](cTree& t) { EXPECT_TRUE(t.c->GetChildren()[0]->IsVisibleInTree()); }},
    };
    for (const cCase& test : cases)
    {
        SCOPED_TRACE(test.change);
        cTree tree;
        test.make(tree);
        tree.root.UpdateHierarchy(false, false);
        test.check(tree);
        // After the refresh no node may stay marked stale, the untouched d branch included.
        for (cGameObject* object : {&tree.root, tree.a, tree.b, tree.c, tree.d, tree.e})
            EXPECT_FALSE(object->GetNode().IsSubtreeStale()) << object->GetName() << " is left stale";
    }
}

TEST(GameObjectTree, AChangeMarksOnlyItsWayUpToTheRoot)
{
    cGameObject root("root");
    auto* a = new cGameObject("a", &root);
    auto* b = new cGameObject("b", a);
    auto* d = new cGameObject("d", &root);
    auto* e = new cGameObject("e", d);
    root.UpdateHierarchy(false, false);

    b->GetNode().SetPosition({1.0f, 0.0f, 0.0f});
    // Moving b marks b and each ancestor up to root as stale, and leaves the sibling branch d and
    // e clean.
    EXPECT_TRUE(root.GetNode().IsSubtreeStale());
    EXPECT_TRUE(a->GetNode().IsSubtreeStale());
    EXPECT_TRUE(b->GetNode().IsSubtreeStale());
    EXPECT_FALSE(d->GetNode().IsSubtreeStale());
    EXPECT_FALSE(e->GetNode().IsSubtreeStale());
    // Showing what is shown already changes nothing.
    d->SetVisible(true);
    EXPECT_FALSE(d->GetNode().IsSubtreeStale());
}

TEST(GameObjectTree, WorldColourAndAlphaFlowDownTheTree)
{
    cGameObject root("root");
    auto* form = new cGameObject("form", &root);
    auto* icon = new cGameObject("icon", form);
    auto* label = new cGameObject("label", icon);
    form->GetNode().SetLocalColor({1.0f, 0.5f, 1.0f, 0.2f});
    icon->GetNode().SetLocalColor({0.8f, 1.0f, 1.0f, 1.0f});
    root.UpdateHierarchy(false, false);
    // World colour is the product of the local colours down the path: form (1,0.5,1,0.2) times
    // icon (0.8,1,1,1) gives (0.8,0.5,1,0.2). The label adds its own white.
    EXPECT_EQ(icon->GetNode().GetWorldColor(), cColor(0.8f, 0.5f, 1.0f, 0.2f));
    EXPECT_EQ(label->GetNode().GetWorldColor(), cColor(0.8f, 0.5f, 1.0f, 0.2f));

    // Fading the form in brings the subtree back up to the children's own colours.
    form->GetNode().SetLocalColor({1.0f, 1.0f, 1.0f, 1.0f});
    root.UpdateHierarchy(false, false);
    EXPECT_FLOAT_EQ(label->GetWorldAlpha(), 1.0f);
    EXPECT_EQ(label->GetNode().GetWorldColor(), cColor(0.8f, 1.0f, 1.0f, 1.0f));
}

TEST(GameObjectTree, SortRecursiveReachesEveryDescendant)
{
    cGameObject root("root");
    auto* deep = new cGameObject("deep", new cGameObject("mid", &root));
    // Sets the sort on the object and on each descendant, through the middle object too.
    root.SetSortRecursive(7);
    EXPECT_EQ(root.GetSort(), 7);
    EXPECT_EQ(deep->GetSort(), 7);
}
