/*
 * Checks how the scene manager hands out input and where the pointer is. ProcessInput walks the
 * object tree in order and gives each visible, enabled object one input call. The walk stops once
 * the consumed-click mark is set, and it is limited to the top modal object and its subtree.
 * Further tests cover the pick ray that the screen camera publishes, the pointer-over test against
 * an object's placed local box, and the press and release edges that InputEdges derives from
 * successive input frames. The fixture destroys every singleton before and after each test, so
 * each test gets a fresh scene manager.
 */
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/geometry/cRay.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/input/PointerOver.h"
#include "tests/scene/FakeInput.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class InputDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Destroying first means GetSceneManager builds a new manager, so no objects or state from
        // an earlier test remain under the root.
        SingletoneBase::DestroyAll();
        scene = GetSceneManager();
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    // The tests expect each probe to append its name to `log` when it receives input, so `log`
    // records the dispatch order.
    cProbe* Probe(const std::string& name, cGameObject* parent = nullptr)
    {
        return new cProbe(name, parent ? parent : &scene->GetRoot(), &log);
    }

    cSceneManager* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// The expected order is depth first with each parent before its children. "hidden" is skipped, and
// the disabled object shuts out its child as well.
TEST_F(InputDispatchTest, EveryVisibleEnabledObjectGetsOneInputPerFrameInTreeOrder)
{
    cProbe* a = Probe("a");
    Probe("a1", a);
    Probe("b");
    Probe("hidden")->SetVisible(false);
    cProbe* disabled = Probe("disabled");
    disabled->SetEnabled(false);
    Probe("under disabled", disabled);
    scene->ProcessInput();
    EXPECT_EQ(log, (Log{"a", "a1", "b"}));
}

TEST_F(InputDispatchTest, TheConsumedMarkEndsTheWalkAndIsClearedByTheNextOne)
{
    cProbe* first = Probe("first");
    Probe("second");
    // The callback sets the mark during first's input, so second is never reached. The next
    // ProcessInput starts with the mark cleared, so both objects run.
    first->m_onInput = [this] { scene->SetClickConsumed(true); };
    scene->ProcessInput();
    EXPECT_EQ(log, Log{"first"});
    first->m_onInput = nullptr;
    log.clear();
    scene->ProcessInput();
    EXPECT_EQ(log, (Log{"first", "second"}));
}

// The modal object set last is the top of the stack. "lower" and "after" are outside its subtree
// and get nothing.
TEST_F(InputDispatchTest, OnlyTheTopOfTheModalStackAndItsSubtreeGetInput)
{
    cProbe* lower = Probe("lower");
    cProbe* upper = Probe("upper");
    Probe("inside", upper);
    Probe("after");
    lower->SetModal(true);
    upper->SetModal(true);
    scene->ProcessInput();
    EXPECT_EQ(log, (Log{"upper", "inside"}));

    // A modal top that returns true shuts out its own subtree too.
    log.clear();
    upper->m_bBlockChildren = true;
    scene->ProcessInput();
    EXPECT_EQ(log, Log{"upper"});

    log.clear();
    // Once upper is no longer modal, lower is the top again. Only lower gets input, because it has
    // no children and "after" is still outside it.
    upper->SetModal(false);
    scene->ProcessInput();
    EXPECT_EQ(log, Log{"lower"});
}

TEST_F(InputDispatchTest, TheScreenCameraPublishesTheRayUnderTheMouse)
{
    MakeDefaultGameCamera(scene->GetScreenCamera());
    // Screen coordinates are normalised from the top left corner, so (0, 0) is the top left and
    // (1, 1) the lower right.
    scene->PublishScreenPickRay(0.0f, 0.0f);
    const cRay topLeft = scene->GetPickRay();
    scene->PublishScreenPickRay(1.0f, 1.0f);
    const cRay lowerRight = scene->GetPickRay();
    EXPECT_LT(topLeft.m_origin.x, lowerRight.m_origin.x);
    EXPECT_GT(topLeft.m_origin.y, lowerRight.m_origin.y); // the scene's y grows upwards
    EXPECT_GT(topLeft.m_direction.z, 0.0f);               // into the screen
}

TEST_F(InputDispatchTest, ThePointerIsOverAnObjectWhoseLocalBoxItsRayMeets)
{
    // The box spans x and y from 0 to 10 locally. Placed at (100, 100) it covers 100 to 110 in the
    // scene. UpdateHierarchy is needed so the world matrix includes that position.
    cGameObject* object = new cGameObject("panel", &scene->GetRoot());
    cBoundingBox box;
    box.SetFromPoints(cVector3(0.0f, 0.0f, -1.0f), cVector3(10.0f, 10.0f, 1.0f));
    object->GetNode().SetPosition(cVector3(100.0f, 100.0f, 0.0f));
    scene->UpdateHierarchy(object);
    // Each ray starts at z = -10 and its direction has length 20, so it runs to z = +10 and
    // crosses the box's depth of -1 to 1.
    const auto rayAt = [](float x, float y) { return cRay(cVector3(x, y, -10.0f), cVector3(0.0f, 0.0f, 20.0f)); };

    scene->SetPickRay(rayAt(105.0f, 105.0f));
    EXPECT_FALSE(IsPointerOver(*object)); // no box yet
    object->GetNode().SetLocalBox(box);
    EXPECT_TRUE(IsPointerOver(*object));
    scene->SetPickRay(rayAt(5.0f, 5.0f)); // inside the box's local coordinates, outside where it stands
    EXPECT_FALSE(IsPointerOver(*object));
}

// Without a fixture, DestroyAll guarantees that no input manager exists yet, so the first query
// has nothing to read and returns false.
TEST(InputEdges, PressAndReleaseAreEdgesBetweenTwoUpdates)
{
    SingletoneBase::DestroyAll();
    EXPECT_FALSE(InputEdges::WasMousePressed(0)); // no input manager: nothing
    cFakeInput input;
    struct Step
    {
        bool down;
        bool pressed, released, held;
    };
    // The button goes up, down, down, up, up. The test expects "pressed" only on the first down
    // frame, "released" only on the first up frame after a down, and "held" on every down frame.
    const Step steps[] = {
        {false, false, false, false}, {true, true, false, true}, {true, false, false, true},
        {false, false, true, false},  {false, false, false, false},
    };
    for (const Step& step : steps)
    {
        // Mouse button 0 and key 0x1C follow the same flag, so the key queries use the same
        // expected values.
        input.Frame(step.down, step.down ? std::initializer_list<uint8_t>{0x1C} : std::initializer_list<uint8_t>{});
        EXPECT_EQ(InputEdges::WasMousePressed(0), step.pressed);
        EXPECT_EQ(InputEdges::WasMouseReleased(0), step.released);
        EXPECT_EQ(InputEdges::IsMouseDown(0), step.held);
        EXPECT_EQ(InputEdges::WasKeyPressed(0x1C), step.pressed);
        EXPECT_EQ(InputEdges::WasKeyReleased(0x1C), step.released);
        EXPECT_EQ(InputEdges::IsKeyDown(0x1C), step.held);
    }
    // Indices outside the tables, 256 for keys and -1 for the mouse, give false.
    EXPECT_FALSE(InputEdges::IsKeyDown(256)); // outside the table
    EXPECT_FALSE(InputEdges::IsMouseDown(-1));
    // The fake input manager is destroyed again so it cannot leak into later tests.
    SingletoneBase::DestroyAll();
}

} // namespace
