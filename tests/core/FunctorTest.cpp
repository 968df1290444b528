/*
 * Checks the reference-counted handle cCountedRef and the functors built by MakeFunctor.
 * DeathCounted counts its own destructions, so each handle test can tell exactly when, and how
 * many times, the shared object is deleted. Functors are invoked with one integer argument and
 * give back an integer, with pointers passed as uintptr_t. Their target and method values are what
 * IsSameBinding compares. InvokeFunctor is expected to keep the functor alive through its own call
 * and to give 0 for an empty handle.
 */
#include "engine/core/cFunctor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its own destructions so tests can see exactly when a handle deletes it.
struct DeathCounted
{
    explicit DeathCounted(int* deaths) : m_pDeaths(deaths) {}
    // The virtual destructor lets a handle delete through any pointer type and still reach this
    // counter.
    virtual ~DeathCounted() { ++*m_pDeaths; }
    int* m_pDeaths;
};

TEST(CountedRef, NullPointerGivesEmptyHandleWithoutCounter)
{
    // A null pointer creates no counter, so the count reads 0, and Release and copying leave the
    // handle empty.
    cCountedRef<DeathCounted> ref(nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.GetCount(), 0);
    ref.Release();
    cCountedRef<DeathCounted> copy(ref);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.GetCount(), 0);
}

TEST(CountedRef, LastOfThreeHandlesDeletesOnceInAnyOrder)
{
    // Orders delete the first handle first, the last first, and the middle one first followed by
    // either of the others.
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}};
    for (const auto& order : orders)
    {
        int deaths = 0;
        auto* first = new cCountedRef<DeathCounted>(new DeathCounted(&deaths));
        // Each copy shares one counter, so three handles give a count of 3 whichever is asked.
        cCountedRef<DeathCounted>* handles[3] = {first, new cCountedRef<DeathCounted>(*first), nullptr};
        handles[2] = new cCountedRef<DeathCounted>(*handles[1]);
        EXPECT_EQ(first->GetCount(), 3);
        for (int step = 0; step < 3; ++step)
        {
            EXPECT_EQ(deaths, 0) << "deleted before the last handle went";
            delete handles[order[step]];
        }
        EXPECT_EQ(deaths, 1);
    }
}

TEST(CountedRef, ResetDeletesOldObjectBeforeHoldingNew)
{
    int oldDeaths = 0;
    int newDeaths = 0;
    cCountedRef<DeathCounted> ref(new DeathCounted(&oldDeaths));
    // Reset drops the old object's count from 1 to 0, deleting it, and then holds the new object
    // with a fresh count of 1.
    ref.Reset(new DeathCounted(&newDeaths));
    EXPECT_EQ(oldDeaths, 1);
    EXPECT_EQ(newDeaths, 0);
    EXPECT_EQ(ref->m_pDeaths, &newDeaths);
    EXPECT_EQ(ref.GetCount(), 1);
}

TEST(CountedRef, ResetToTheHeldPointerKeepsIt)
{
    int deaths = 0;
    auto* object = new DeathCounted(&deaths);
    cCountedRef<DeathCounted> ref(object);
    // Resetting to the pointer already held must not delete it, or the handle would keep pointing
    // at a destroyed object.
    ref.Reset(object);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(ref.Get(), object);
    ref.Release();
    EXPECT_EQ(deaths, 1);
}

TEST(CountedRef, SelfAssignmentKeepsTheObject)
{
    int deaths = 0;
    cCountedRef<DeathCounted> ref(new DeathCounted(&deaths));
    auto& alias = ref;
    // The reference hides the self-assignment from the compiler; dropping the old count before
    // taking the new one would delete the object here.
    ref = alias;
    EXPECT_EQ(deaths, 0);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.GetCount(), 1);
}

TEST(CountedRef, AssignmentReleasesPreviousAndShares)
{
    int aDeaths = 0;
    int bDeaths = 0;
    cCountedRef<DeathCounted> a(new DeathCounted(&aDeaths));
    cCountedRef<DeathCounted> b(new DeathCounted(&bDeaths));
    // a held the only reference to its object, so assignment deletes it; b's object is now shared
    // with a count of 2.
    a = b;
    EXPECT_EQ(aDeaths, 1);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(b.GetCount(), 2);
    b.Release();
    EXPECT_FALSE(b);
    EXPECT_EQ(bDeaths, 0);
    // Assigning an empty handle releases the last reference, deleting b's object.
    a = cCountedRef<DeathCounted>();
    EXPECT_EQ(bDeaths, 1);
}

struct Target
{
    int OnValue(int value) { return m_last = value; }
    void OnText(const char* text) { m_text = text; }
    int OnOther(int value) { return value + 1; }
    int m_last = 0;
    std::string m_text;
};

int g_freeCalls = 0;
int FreeCallback(int value)
{
    g_freeCalls += value;
    return -value;
}

TEST(Functor, MemberFunctorCallsTargetWithArgument)
{
    Target target;
    cFunctorRef functor = MakeFunctor(&target, &Target::OnValue);
    EXPECT_EQ(functor->Invoke(42), 42);
    EXPECT_EQ(target.m_last, 42);
    // The target is reported as the object's address as an integer, and a member binding has a
    // non-zero method value.
    EXPECT_EQ(functor->GetTarget(), reinterpret_cast<uintptr_t>(&target));
    EXPECT_NE(functor->GetMethod(), 0u);

    const char* text = "hello";
    cFunctorRef textFunctor = MakeFunctor(&target, &Target::OnText);
    // The text pointer travels as an integer, and a void member gives 0 as its result.
    EXPECT_EQ(textFunctor->Invoke(reinterpret_cast<uintptr_t>(text)), 0);
    EXPECT_EQ(target.m_text, "hello");
}

TEST(Functor, FunctionFunctorHasMethodZero)
{
    g_freeCalls = 0;
    cFunctorRef functor = MakeFunctor(&FreeCallback);
    EXPECT_EQ(functor->Invoke(5), -5);
    EXPECT_EQ(g_freeCalls, 5);
    EXPECT_EQ(functor->GetMethod(), 0u);
    EXPECT_EQ(functor->GetTarget(), reinterpret_cast<uintptr_t>(&FreeCallback));
}

TEST(Functor, BindingIdentity)
{
    Target a;
    Target b;
    struct Case
    {
        cFunctorRef left;
        cFunctorRef right;
        bool same;
        const char* what;
    };
    // Each pair is compared in both directions below, so IsSameBinding must give the same answer
    // either way.
    const Case cases[] = {
        {MakeFunctor(&a, &Target::OnValue), MakeFunctor(&a, &Target::OnValue), true, "separate functors, same binding"},
        {MakeFunctor(&a, &Target::OnValue), MakeFunctor(&b, &Target::OnValue), false, "other target"},
        {MakeFunctor(&a, &Target::OnValue), MakeFunctor(&a, &Target::OnOther), false, "other method"},
        {MakeFunctor(&a, &Target::OnValue), MakeFunctor(&FreeCallback), false, "member against function"},
        {MakeFunctor(&FreeCallback), MakeFunctor(&FreeCallback), true, "same function"},
        {cFunctorRef(), cFunctorRef(), true, "both empty"},
        {cFunctorRef(), MakeFunctor(&FreeCallback), false, "one empty"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsSameBinding(c.left, c.right), c.same) << c.what;
        EXPECT_EQ(IsSameBinding(c.right, c.left), c.same) << c.what;
    }
}

// Two bases give member-function pointers a this adjustment; the call must still land on the right sub-object.
struct BaseA
{
    virtual ~BaseA() = default;
    int m_a = 1;
};
struct BaseB
{
    virtual ~BaseB() = default;
    int OnB(int value) { return m_b += value; }
    int m_b = 100;
};
struct Both : BaseA, BaseB
{
};

TEST(Functor, MemberOfSecondBaseIsAdjusted)
{
    Both both;
    // The cast moves the pointer to the BaseB sub-object; the call must add 5 to m_b (100 to 105)
    // and leave m_a at 1.
    cFunctorRef functor = MakeFunctor(static_cast<BaseB*>(&both), &BaseB::OnB);
    EXPECT_EQ(functor->Invoke(5), 105);
    EXPECT_EQ(both.m_b, 105);
    EXPECT_EQ(both.m_a, 1);
}

TEST(Functor, EmptyHandleInvokesNothing)
{
    EXPECT_EQ(InvokeFunctor(cFunctorRef(), 7), 0);
}

// A callback that drops the only handle it was called through must survive its own call.
struct SelfReleasing
{
    // Fire releases the only handle before writing its members and returning, so the functor must
    // outlive the handle during the call.
    int Fire(int value)
    {
        m_pHolder->Release();
        m_seen = value;
        return value * 2;
    }
    cFunctorRef* m_pHolder = nullptr;
    int m_seen = 0;
};

TEST(Functor, HolderKeepsCallbackAliveWhileInvoking)
{
    SelfReleasing target;
    cFunctorRef holder = MakeFunctor(&target, &SelfReleasing::Fire);
    target.m_pHolder = &holder;
    EXPECT_EQ(InvokeFunctor(holder, 21), 42);
    EXPECT_EQ(target.m_seen, 21);
    // The call returns 42 and then the holder is found empty.
    EXPECT_FALSE(holder);
}

} // namespace
