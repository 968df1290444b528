/*
 * Tests cScriptObjectRegistry, which gives C++ objects integer handles that scripts carry as plain
 * numbers. An object embeds a cScriptObjectGuard made with `this`, and the guard removes the
 * object's entry when the object dies. Find<T> returns the object only for a live handle
 * registered with that type; any other handle gives null and logs a warning, except 0, which
 * silently means no object. Handles keep increasing even after the registry is destroyed and made
 * again. Natives move objects across the script stack with GetScriptObject, PushScriptObject and
 * AddScriptObjectArg.
 */
#include "engine/core/script/ScriptObjects.h"
#include "engine/core/cFunctor.h"
#include "tests/core/script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

struct Building
{
    // The guard is given `this` so it can unregister this very object from its destructor.
    cScriptObjectGuard guard{this};
    // Counts the successful RaiseRating calls, so the test can see which calls reached the object.
    int rating = 0;
};

// A second guarded type, used to show that a handle does not resolve to an object of another type.
struct Quest
{
    cScriptObjectGuard guard{this};
};

class ScriptObjectRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    cScriptObjectRegistry* Registry() { return cScriptObjectRegistry::GetInstance(); }
};

TEST_F(ScriptObjectRegistryTest, AnObjectKeepsOneHandleUntilItDies)
{
    auto building = std::make_unique<Building>();
    const int32_t handle = Registry()->Register(building.get());
    EXPECT_GT(handle, 0);
    // Registering the same object again returns its existing handle instead of a new one.
    EXPECT_EQ(Registry()->Register(building.get()), handle);
    EXPECT_EQ(Registry()->GetHandle(building.get()), handle);
    EXPECT_EQ(Registry()->Find<Building>(handle), building.get());
    // Destroying the object runs the guard's destructor, which removes the entry.
    building.reset();
    EXPECT_EQ(Registry()->Size(), 0u) << "the guard unregisters the dying object";
    CaptureStderr();
    EXPECT_EQ(Registry()->Find<Building>(handle), nullptr);
    EXPECT_NE(GetCapturedStderr().find("unknown or gone"), std::string::npos);
}

TEST_F(ScriptObjectRegistryTest, UnknownForgedOrMistypedHandlesFindNothing)
{
    Building building;
    Quest quest;
    const int32_t buildingHandle = Registry()->Register(&building);
    const int32_t questHandle = Registry()->Register(&quest);
    EXPECT_NE(buildingHandle, questHandle);
    // A negative handle, one far past any issued handle, and the largest int32.
    const int32_t cases[] = {-1, questHandle + 1000, 0x7FFFFFFF};
    CaptureStderr();
    for (const int32_t handle : cases)
        EXPECT_EQ(Registry()->Find<Building>(handle), nullptr) << handle;
    EXPECT_EQ(Registry()->Find<Building>(questHandle), nullptr) << "a quest is not a building";
    EXPECT_EQ(Registry()->Find<Quest>(questHandle), &quest);
    const std::string log = GetCapturedStderr();
    // Warnings are logged for the bad handles, but none of them names object 0.
    EXPECT_EQ(log.find("Script object 0"), std::string::npos);
    EXPECT_NE(log.find("Warning"), std::string::npos);
}

TEST_F(ScriptObjectRegistryTest, ZeroAndNullMeanNoObjectWithoutALogLine)
{
    CaptureStderr();
    // Null registers as handle 0, and 0 looks up nothing, both without a warning.
    EXPECT_EQ(Registry()->Register<Building>(nullptr), 0);
    EXPECT_EQ(Registry()->Find<Building>(0), nullptr);
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(ScriptObjectRegistryTest, HandlesAreNeverReused)
{
    int32_t previous = 0;
    // Each round's building dies at the end of its scope, and after round 1 the registry itself is
    // destroyed. The handle from round 2 must still exceed the one from round 1, so the numbering
    // continues across registries.
    for (int round = 0; round < 3; ++round)
    {
        Building building;
        const int32_t handle = Registry()->Register(&building);
        EXPECT_GT(handle, previous) << round;
        previous = handle;
        if (round == 1)
            SingletoneBase::DestroyAll();
    }
}

TEST_F(ScriptObjectRegistryTest, ObjectsMayDieAfterTheRegistry)
{
    auto building = std::make_unique<Building>();
    Registry()->Register(building.get());
    // The registry goes first, so the guard runs with no registry present.
    SingletoneBase::DestroyAll();
    building.reset();
    EXPECT_FALSE(cScriptObjectRegistry::IsCreated()) << "a dying object must not make the registry again";
}

void RaiseRating(cScriptStack* stack)
{
    // Reads argument 1 as a handle and pushes whether it resolved to a Building.
    Building* building = GetScriptObject<Building>(*stack, 1);
    stack->PushBool(building != nullptr);
    if (building)
        ++building->rating;
}

Building* g_offered = nullptr;
void OfferBuilding(cScriptStack* stack)
{
    // Pushes g_offered's handle, registering it if needed, for the script to hold as a number.
    PushScriptObject(*stack, g_offered);
}

TEST_F(ScriptObjectRegistryTest, ScriptsPassObjectsAsNumbers)
{
    cScriptServer::GetInstance()->RegisterFunction("RaiseRating", MakeFunctor(&RaiseRating));
    cScriptServer::GetInstance()->RegisterFunction("OfferBuilding", MakeFunctor(&OfferBuilding));
    ScopedScript script("function OnBuild(b) return type(b) == 'number' and RaiseRating(b) end\n"
                        "function Forged(b) return RaiseRating(b + 12345) end\n"
                        "function Offered() local b = OfferBuilding() return RaiseRating(b) end\n");
    auto building = std::make_unique<Building>();
    // Queues the building's handle as a number argument, which the script checks with type().
    AddScriptObjectArg(*script.Get(), building.get());
    EXPECT_TRUE(script.Call("OnBuild"));
    EXPECT_EQ(building->rating, 1);

    CaptureStderr();
    AddScriptObjectArg(*script.Get(), building.get());
    // b + 12345 is a number no registration produced, so RaiseRating finds nothing and pushes
    // false.
    EXPECT_FALSE(script.Call("Forged")) << "a made-up number reaches no object";
    GetCapturedStderr();

    g_offered = building.get();
    EXPECT_TRUE(script.Call("Offered"));
    EXPECT_EQ(building->rating, 2);

    // The handle is kept before the object dies and later passed as a plain int, as a script
    // holding it would pass it.
    const int32_t stale = Registry()->GetHandle(building.get());
    building.reset();
    CaptureStderr();
    script->AddIntArg(stale);
    EXPECT_FALSE(script.Call("OnBuild")) << "a script keeping the number of a dead object gets nothing";
    GetCapturedStderr();
}

} // namespace
