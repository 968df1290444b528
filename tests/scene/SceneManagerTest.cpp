/*
 * Tests the scene manager: its registry of object kinds, building object trees from compiled XML
 * scenes, the modal stack, the queue of deferred re-parenting, the frame's update and render, and
 * the neighbour subsystems it forwards calls to. Every test begins and ends by destroying all
 * singletons, so in between there is a fresh manager with its root and default camera. SetUp then
 * registers three probe kinds. Compile parses XML and keeps the compiled scene in the fixture, and
 * Build creates its tree under the root, with the top object named after the scene.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A kind that records what building it went through.
class cLoadProbe : public cGameObject
{
public:
    cLoadProbe(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {}
    const char* GetTypeName() const override { return "probe"; }
    // Counts loads and records the child count at that moment, which shows whether the children
    // were built before OnLoaded.
    void OnLoaded() override
    {
        ++loaded;
        childrenWhenLoaded = GetChildren().Size();
    }
    int loaded = 0;
    size_t childrenWhenLoaded = 0;
};

// A kind with a drawable, so that models and animation speeds reach it.
class cDrawnProbe : public cGameObject
{
public:
    // Registers the member drawable, so model, speed and draw calls land in its recording.
    cDrawnProbe(const std::string& name, cGameObject* parent) : cGameObject(name, parent) { SetDrawable(&drawable); }
    // Cleared in the destructor body while the member still exists, so the base part destroyed
    // afterwards holds no pointer to it.
    ~cDrawnProbe() override { SetDrawable(nullptr); }
    cRecordingDrawable drawable;
};

// A kind with int properties of both binder sorts and a non-zero default in each, the built-in "sort" too.
class cCountProbe : public cGameObject
{
public:
    // Defaults 5, 7 and 9 differ from every accepted test text, so a row can tell a kept value
    // from a parsed one.
    cCountProbe(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
    {
        SetSort(5);
        // count goes through a setter binder and level is bound straight to its field: the two
        // binder sorts.
        GetProperties().AddBinder<cIntText>("count", this, nullptr, &cCountProbe::SetCount);
        GetProperties().GetTable().BindInt("level", &level);
    }
    void SetCount(const int32_t& value) { count = value; }
    int32_t count = 7;
    int32_t level = 9;
};

class SceneManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Destroys any manager left by an earlier test before asking for one, so no state carries
        // over.
        SingletoneBase::DestroyAll();
        manager = GetSceneManager();
        manager->GetKinds().Register("probe", cObjectKindRegistry::CreatorOf<cLoadProbe>);
        manager->GetKinds().Register("drawn", cObjectKindRegistry::CreatorOf<cDrawnProbe>);
        manager->GetKinds().Register("counter", cObjectKindRegistry::CreatorOf<cCountProbe>);
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    // Kept in the fixture so its node tables stay valid for later direct lookups, such as the
    // named-node and unknown-kind checks.
    const cCompiledScene& Compile(const std::string& xml, const std::string& name = "menu")
    {
        cXmlDocument document;
        EXPECT_TRUE(document.ParseText(xml));
        scene = cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, name), name);
        EXPECT_NE(scene, nullptr);
        return *scene;
    }

    cGameObject* Build(const std::string& xml)
    {
        return manager->CreateObjectFromNode(&Compile(xml).GetRoot(), &manager->GetRoot());
    }

    cSceneManager* manager = nullptr;
    std::unique_ptr<cCompiledScene> scene;
};

// --- kinds and building

TEST_F(SceneManagerTest, ALaterRegistrationOfANameWinsAndTheEarlierCreatorKeepsItsPlace)
{
    cObjectKindRegistry kinds;
    kinds.Register("thing", cObjectKindRegistry::CreatorOf<cGameObject>);
    kinds.Register("thing", cObjectKindRegistry::CreatorOf<cLoadProbe>);
    // The later registration takes index 1 and the name now finds it; index 0 is kept and still
    // creates the plain object. Lookup is case-sensitive.
    EXPECT_EQ(kinds.FindKind("thing"), 1);
    EXPECT_EQ(kinds.GetCreatorCount(), 2u);
    EXPECT_EQ(kinds.FindKind("Thing"), -1);
    std::unique_ptr<cGameObject> first(kinds.Create(0, "a", nullptr));
    std::unique_ptr<cGameObject> second(kinds.Create(kinds.FindKind("thing"), "b", nullptr));
    EXPECT_STREQ(first->GetTypeName(), "object");
    EXPECT_STREQ(second->GetTypeName(), "probe");
    // Indices outside 0 to count-1 create nothing.
    EXPECT_EQ(kinds.Create(-1, "c", nullptr), nullptr);
    EXPECT_EQ(kinds.Create(2, "c", nullptr), nullptr);
}

TEST_F(SceneManagerTest, StartsWithARootAndTheDefaultCameraUnderIt)
{
    EXPECT_EQ(manager->GetRoot().GetName(), "root");
    ASSERT_NE(manager->GetDefaultCamera(), nullptr);
    EXPECT_EQ(manager->GetDefaultCamera()->GetName(), "camera");
    EXPECT_EQ(manager->GetDefaultCamera()->GetParent(), &manager->GetRoot());
    EXPECT_TRUE(manager->GetLoadTexturesAtOnce());
    EXPECT_FALSE(manager->GetDebugBounds());
    EXPECT_GE(manager->GetKinds().FindKind("object"), 0);
}

TEST_F(SceneManagerTest, WithoutANodeAPlainObjectNamedEmptyBecomesTheLastChild)
{
    // With no node, a plain object called "empty" is appended as the root's last child; the named
    // form returns null instead.
    cGameObject* object = manager->CreateObjectFromNode(nullptr, &manager->GetRoot());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetName(), "empty");
    EXPECT_EQ(manager->GetRoot().GetChildren()[manager->GetRoot().GetChildren().Size() - 1], object);
    EXPECT_EQ(manager->CreateNamedObjectFromNode(nullptr, "x", &manager->GetRoot()), nullptr);
}

TEST_F(SceneManagerTest, BuildsTheTreeWithNamesKindsPlacementColourAndProperties)
{
    // local gives the nine values of the 3×3 part, then the translation (10, 20, 0). The color
    // text "0.5 1 0 0" yields alpha 0.5 with red 1, so alpha comes first.
    cGameObject* menu = Build(R"(<scene>
        <probe name="panel" local="1 0 0 0 1 0 0 0 1 10 20 0" color="0.5 1 0 0" sort="4" visible="0">
            <object name="title" enable="false" caption="Hello"/>
            <object name="icon"/>
        </probe>
    </scene>)");
    ASSERT_NE(menu, nullptr);
    // The top object takes the scene name passed to Compile, not a name from the XML.
    EXPECT_EQ(menu->GetName(), "menu");
    auto* panel = dynamic_cast<cLoadProbe*>(menu->FindChild("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->loaded, 1);
    EXPECT_EQ(panel->childrenWhenLoaded, 2u) << "OnLoaded comes after the children";
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(panel->GetSort(), 4);
    EXPECT_EQ(panel->GetNode().GetLocalMatrix().GetTranslation().x, 10.0f);
    EXPECT_EQ(panel->GetNode().GetWorldMatrix().GetTranslation().y, 20.0f) << "world computed at once";
    EXPECT_EQ(panel->GetNode().GetWorldColor(), cColor(1, 0, 0, 0.5f));
    cGameObject* title = menu->FindByPath("panel/title");
    ASSERT_NE(title, nullptr);
    // enable and visible are separate flags: title is disabled but still visible.
    EXPECT_FALSE(title->IsEnabled());
    EXPECT_TRUE(title->IsVisible());
    EXPECT_EQ(title->GetPropertyString("caption"), "Hello");
    EXPECT_EQ(menu->FindByPath("panel/icon")->GetParent(), panel);
}

TEST_F(SceneManagerTest, ModelsAndAnimationSpeedsReachTheDrawableAndTheNamesStay)
{
    cGameObject* menu = Build(R"(<scene>
        <drawn name="house" model="house.roof" motion="Doors.Open">
            <animation name="smoke" speed="0.5"/>
        </drawn>
    </scene>)");
    auto* house = dynamic_cast<cDrawnProbe*>(menu->FindChild("house"));
    ASSERT_NE(house, nullptr);
    // The model is set before the animation speed, and the speed is printed with six decimals.
    const std::vector<std::string> expected = {"model house.roof", "speed smoke 0.500000"};
    EXPECT_EQ(house->drawable.m_calls, expected);
    EXPECT_EQ(house->GetModelName(), "house.roof");
    // The motion name is stored lower-cased, while the model name keeps its case.
    EXPECT_EQ(house->GetMotionName(), "doors.open");
}

TEST_F(SceneManagerTest, AModelOfAnObjectWithoutADrawableIsKeptAndAMissingFileIsLogged)
{
    testing::internal::CaptureStderr();
    cGameObject* menu = Build(R"(<scene><object name="tree" model="forest.pine"/></scene>)");
    const std::string log = testing::internal::GetCapturedStderr();
    // The model name is kept even without a drawable, and the stderr line names both the model and
    // the object.
    EXPECT_EQ(menu->FindChild("tree")->GetModelName(), "forest.pine");
    EXPECT_NE(log.find("Model \"forest.pine\" of scene object \"tree\""), std::string::npos) << log;
}

// An int property whose text is no whole number keeps the object's own value, with a line naming the scene, the
// object, the property and the text; a text that only leads with a number ("40px", which would read as 40) is none.
TEST_F(SceneManagerTest, AnIntPropertyThatIsNoNumberKeepsTheDefaultWithALogLine)
{
    struct cRow
    {
        const char* text;
        int32_t sort, count, level;
    };
    const cRow rows[] = {
        {"nan", 5, 7, 9}, {"abc", 5, 7, 9},   {"inf", 5, 7, 9},      {"", 5, 7, 9},
        {"-x1", 5, 7, 9}, {"12", 12, 12, 12}, {" -3 ", -3, -3, -3}, {"40px", 5, 7, 9},
        {"0x10", 5, 7, 9},
    };
    // Each row feeds the same text to the built-in sort, the setter-bound count and the
    // field-bound level. "12" and " -3 " (with spaces around) parse; nan, inf, empty, "-x1",
    // "40px" and "0x10" leave 5, 7 and 9.
    for (const cRow& row : rows)
    {
        SCOPED_TRACE(row.text);
        // Quoted once for the XML attribute; the same quoted text must appear in the log line.
        const std::string value = std::string("\"") + row.text + "\"";
        testing::internal::CaptureStderr();
        cGameObject* menu = Build("<scene><counter name=\"dial\" sort=" + value + " count=" + value +
                                  " level=" + value + "/></scene>");
        const std::string log = testing::internal::GetCapturedStderr();
        const auto* dial = static_cast<const cCountProbe*>(menu->FindChild("dial"));
        EXPECT_EQ(dial->GetSort(), row.sort);
        EXPECT_EQ(dial->count, row.count);
        EXPECT_EQ(dial->level, row.level);
        // Only refused rows keep count at 7, so this decides whether each of the three log lines
        // must appear.
        const bool refused = row.count == 7;
        for (const char* property : {"sort", "count", "level"})
            EXPECT_EQ(log.find("menu: dial/" + std::string(property) + " is " + value +
                               ", which is no number; the object keeps its value") != std::string::npos,
                      refused)
                << log;
    }
}

TEST_F(SceneManagerTest, AnUnknownKindIsLoggedAndSkippedWithItsSubtree)
{
    testing::internal::CaptureStderr();
    cGameObject* menu = Build(R"(<scene>
        <object name="before"/>
        <rocket name="ship"><object name="pilot"/></rocket>
        <object name="after"/>
    </scene>)");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(menu, nullptr);
    // The rocket node and its pilot child are both skipped, leaving before and after as the only
    // two children.
    ASSERT_EQ(menu->GetChildren().Size(), 2u);
    EXPECT_NE(menu->FindChild("after"), nullptr);
    EXPECT_EQ(menu->FindDescendant("pilot"), nullptr);
    EXPECT_NE(log.find("Parent: menu"), std::string::npos) << log;
    EXPECT_NE(log.find("Create object failed: ship, rocket"), std::string::npos) << log;
    // A scene whose own root kind is unknown builds nothing and logs nothing.
    testing::internal::CaptureStderr();
    // Reads the node table of the scene kept by Build's Compile call.
    EXPECT_EQ(manager->CreateNamedObjectFromNode(&scene->GetTables().nodes[2], "x", &manager->GetRoot()),
              nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SceneManagerTest, ShaderRequirementsFollowTheEffectsSwitch)
{
    // Shader effects are off in this build: "must_be" objects are left out, "must_not_be" ones built.
    cGameObject* menu = Build(R"(<scene>
        <object name="fancy" shader_req="must_be"/>
        <object name="plain" shader_req="must_not_be"/>
        <object name="always"/>
    </scene>)");
    EXPECT_EQ(menu->FindChild("fancy"), nullptr);
    EXPECT_NE(menu->FindChild("plain"), nullptr);
    EXPECT_NE(menu->FindChild("always"), nullptr);
}

TEST_F(SceneManagerTest, ANamedNodeBuildsUnderTheCallersName)
{
    const cCompiledScene& compiled = Compile(R"(<scene><probe name="panel"><object name="x"/></probe></scene>)");
    // The path starts with the scene name. The copy keeps the node's kind and children but takes
    // the caller's name.
    cGameObject* copy =
        manager->CreateNamedObjectFromNode(compiled.FindNode("menu/panel"), "panel2", &manager->GetRoot());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "panel2");
    EXPECT_STREQ(copy->GetTypeName(), "probe");
    EXPECT_NE(copy->FindChild("x"), nullptr);
}

// --- the modal stack

TEST_F(SceneManagerTest, ModalStackKeepsAnObjectOnceAndMovesItOnTop)
{
    cGameObject a("a", &manager->GetRoot());
    cGameObject b("b", &manager->GetRoot());
    // Marking a again moves it to the top instead of adding it twice, so the stack reads b, a,
    // with the top last.
    a.SetModal(true);
    b.SetModal(true);
    a.SetModal(true);
    EXPECT_EQ(manager->GetModalStack(), (std::vector<cGameObject*>{&b, &a}));
    EXPECT_EQ(manager->GetModalTop(), &a);
    // Clearing modal removes only that object.
    b.SetModal(false);
    EXPECT_EQ(manager->GetModalStack(), (std::vector<cGameObject*>{&a}));
    {
        cGameObject c("c", &manager->GetRoot());
        // c is pushed on top and removed when its scope ends, so the top returns to a.
        c.SetModal(true);
    }
    EXPECT_EQ(manager->GetModalTop(), &a) << "a destroyed object leaves the stack";
}

// --- deferred re-parenting

struct cCallbackLog
{
    // Records the moved object's name each time the callback runs, or "null" for a null argument.
    void OnAttached(cGameObject* object) { attached.push_back(object ? object->GetName() : "null"); }
    std::vector<std::string> attached;
};

// Wraps the log's member function as the callback a queued move runs after attaching.
cFunctorRef Callback(cCallbackLog& log)
{
    return cFunctorRef(new cMemberFunctor<cCallbackLog, void, cGameObject*>(&log, &cCallbackLog::OnAttached));
}

TEST_F(SceneManagerTest, QueuedReparentingRunsInOrderAtTheNextUpdate)
{
    auto* first = new cGameObject("first");
    auto* second = new cGameObject("second");
    cCallbackLog log;
    // Two entries: first under second, then second under root; both objects start detached.
    manager->QueueReparent(first, second, Callback(log));
    manager->QueueReparent(second, &manager->GetRoot(), Callback(log));
    EXPECT_EQ(first->GetParent(), nullptr) << "nothing happens before the update";
    manager->Update(0.0f);
    EXPECT_EQ(first->GetParent(), second);
    EXPECT_EQ(second->GetParent(), &manager->GetRoot());
    // Callbacks run in queue order and receive the moved object.
    EXPECT_EQ(log.attached, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(first->IsVisibleInTree()) << "the hierarchy is refreshed after the walk";
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
}

struct cRequeue
{
    // Queues a new move from inside a callback that Update is running.
    void OnAttached(cGameObject*) { manager->QueueReparent(late, &manager->GetRoot()); }
    cSceneManager* manager;
    cGameObject* late;
};

TEST_F(SceneManagerTest, ReparentingQueuedByACallbackWaitsForTheNextFrame)
{
    auto* early = new cGameObject("early");
    auto* late = new cGameObject("late");
    cRequeue requeue{manager, late};
    manager->QueueReparent(early, &manager->GetRoot(),
                           cFunctorRef(new cMemberFunctor<cRequeue, void, cGameObject*>(&requeue, &cRequeue::OnAttached)));
    // This update moves only early; the entry its callback added waits for the following update.
    manager->Update(0.0f);
    EXPECT_EQ(early->GetParent(), &manager->GetRoot());
    EXPECT_EQ(late->GetParent(), nullptr);
    manager->Update(0.0f);
    EXPECT_EQ(late->GetParent(), &manager->GetRoot());
}

TEST_F(SceneManagerTest, DestroyingAQueuedParentDropsTheEntryAndLeavesTheObjectDetached)
{
    auto* parent = new cGameObject("parent");
    cGameObject orphan("orphan");
    cCallbackLog log;
    manager->QueueReparent(&orphan, parent, Callback(log));
    // Deleting the queued parent removes the entry at once, before any update runs.
    delete parent;
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
    manager->Update(0.0f);
    EXPECT_EQ(orphan.GetParent(), nullptr);
    EXPECT_TRUE(log.attached.empty()) << "the callback is released unrun";
}

struct cDeleter
{
    // Deletes another queued object from inside a callback.
    void OnAttached(cGameObject*) { delete victim; }
    cGameObject* victim;
};

TEST_F(SceneManagerTest, AnObjectDestroyedByAnEarlierCallbackIsNotTouchedLater)
{
    auto* killer = new cGameObject("killer");
    auto* victim = new cGameObject("victim");
    auto* child = new cGameObject("child");
    cDeleter deleter{victim};
    cCallbackLog log;
    manager->QueueReparent(killer, &manager->GetRoot(),
                           cFunctorRef(new cMemberFunctor<cDeleter, void, cGameObject*>(&deleter, &cDeleter::OnAttached)));
    manager->QueueReparent(victim, &manager->GetRoot(), Callback(log));
    manager->QueueReparent(child, victim, Callback(log));
    // killer's callback deletes victim, so victim's own move and child's move under victim are
    // both dropped and neither callback runs.
    manager->Update(0.0f);
    EXPECT_TRUE(log.attached.empty());
    EXPECT_EQ(child->GetParent(), nullptr);
    // child was never attached anywhere, so the test frees it itself.
    delete child;
}

TEST_F(SceneManagerTest, QueuedObjectsStillWaitingAreDestroyedWithTheManager)
{
    auto* a = new cGameObject("a");
    auto* b = new cGameObject("b", a);
    std::vector<std::string> deleted;
    struct cDeleteLog
    {
        void OnDelete(cGameObject* object) { deleted->push_back(object->GetName()); }
        std::vector<std::string>* deleted;
    } deleteLog{&deleted};
    for (cGameObject* object : {a, b})
        object->SetEventHandler("on_delete", cFunctorRef(new cMemberFunctor<cDeleteLog, void, cGameObject*>(
                                                 &deleteLog, &cDeleteLog::OnDelete)));
    // b is also a's child: destroying a first must not leave b to be destroyed twice.
    manager->QueueReparent(b, &manager->GetRoot());
    // a is queued after b even though it is b's parent.
    manager->QueueReparent(a, &manager->GetRoot());
    SingletoneBase::DestroyAll();
    // Each object's on_delete runs exactly once, a first and then b.
    EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b"}));
    // Calls after the manager went are ignored.
    EXPECT_FALSE(cSceneManager::IsCreated());
}

// --- the frame

TEST_F(SceneManagerTest, UpdateWalksTheTreeAndFreesDetachedDeletions)
{
    std::vector<std::string> walked;
    auto* probe = new cProbe("probe", &manager->GetRoot(), &walked);
    auto* loose = new cGameObject("loose");
    // Deletion is requested for a detached object and for one under the root; the next Update
    // frees both.
    loose->RequestDelete();
    probe->RequestDelete();
    manager->Update(0.1f);
    EXPECT_EQ(manager->GetRoot().FindChild("probe"), nullptr);
    cProbe* other = new cProbe("other", &manager->GetRoot(), &walked);
    manager->Update(0.1f);
    // After both updates only other appears: the probe marked for deletion recorded nothing.
    EXPECT_EQ(walked, (std::vector<std::string>{"other"}));
    delete other;
}

TEST_F(SceneManagerTest, RenderDrawsTheVisibleTreeOnce)
{
    cDrawnProbe shown("shown", &manager->GetRoot());
    cDrawnProbe hidden("hidden", &manager->GetRoot());
    hidden.SetVisible(false);
    manager->Update(0.0f);
    manager->Render();
    // Exactly one draw for the shown object and none for the hidden one.
    EXPECT_EQ(std::count(shown.drawable.m_calls.begin(), shown.drawable.m_calls.end(), "draw"), 1);
    EXPECT_EQ(std::count(hidden.drawable.m_calls.begin(), hidden.drawable.m_calls.end(), "draw"), 0);
}

// --- neighbour subsystems

TEST_F(SceneManagerTest, NeighboursAreSilentUntilInstalledAndSilentAgainAfter)
{
    // Before anything is installed, the manager hands out quiet defaults: the sound device is
    // closed, control is allowed and there is no current level.
    EXPECT_FALSE(manager->GetSound().IsDeviceOpen());
    EXPECT_TRUE(manager->GetQuests().IsControlAllowed());
    EXPECT_EQ(manager->GetLevel().GetCurrentLevel(), nullptr);
    cRecordingSound sound;
    cRecordingQuests quests;
    cRecordingLevel level;
    manager->SetSound(&sound);
    manager->SetQuests(&quests);
    manager->SetLevel(&level);
    // Once installed, calls made through the getters reach the recording fakes.
    manager->GetSound().PlayMusic("theme");
    manager->GetQuests().Update(0.5f);
    manager->GetLevel().DrownTourist();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"music theme 1.100000 1.000000"}));
    EXPECT_EQ(quests.calls, (std::vector<std::string>{"update 0.500000"}));
    EXPECT_EQ(level.drowned, 1);
    // The installed quest fake reports control as not allowed.
    EXPECT_FALSE(manager->GetQuests().IsControlAllowed());
    // Setting null restores the quiet defaults: the sound fake records nothing more and control is
    // allowed again.
    manager->SetSound(nullptr);
    manager->SetQuests(nullptr);
    manager->SetLevel(nullptr);
    manager->GetSound().PlaySound("click", false, 0.0f, 1.0f);
    EXPECT_EQ(sound.calls.size(), 1u);
    EXPECT_TRUE(manager->GetQuests().IsControlAllowed());
}

} // namespace
