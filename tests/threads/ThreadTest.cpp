#include "engine/core/cEvent.h"
#include "engine/core/cSingleton.h"
#include "engine/core/cThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// Generous limit for waits that must succeed; they return as soon as the event arrives.
constexpr uint32_t kPatience = 10000;
// Short wait for things that must not happen.
constexpr uint32_t kBriefly = 30;

// Counts its calls; Step returns `m_stepsWanted` times true, then false.
class cCountingThread : public cThread
{
public:
    explicit cCountingThread(int stepsWanted = -1) : m_stepsWanted(stepsWanted) {}
    ~cCountingThread() override { Stop(); }

    std::atomic<int> m_steps{0};
    std::atomic<int> m_exits{0};
    std::atomic<int> m_stopRequests{0};
    std::thread::id m_stopRequestThread;
    cEvent m_stepped{false, true};
    cEvent m_exited{false, false};

protected:
    bool Step() override
    {
        const int step = ++m_steps;
        m_stepped.Set();
        std::this_thread::yield();
        return m_stepsWanted < 0 || step < m_stepsWanted;
    }
    void OnExit() override
    {
        ++m_exits;
        m_exited.Set();
    }
    void OnStopRequest() override
    {
        ++m_stopRequests;
        m_stopRequestThread = std::this_thread::get_id();
    }

private:
    const int m_stepsWanted;
};

TEST(Thread, CreatedSuspended)
{
    cCountingThread thread;
    EXPECT_FALSE(thread.m_stepped.Wait(kBriefly));
    EXPECT_EQ(thread.m_steps, 0);
    EXPECT_FALSE(thread.IsRunning());
    thread.Resume();
    EXPECT_TRUE(thread.m_stepped.Wait(kPatience));
}

TEST(Thread, StepReturningFalseEndsLoop)
{
    cCountingThread thread(3);
    thread.Resume();
    ASSERT_TRUE(thread.m_exited.Wait(kPatience));
    thread.Stop(); // returns at once: the worker has ended
    EXPECT_EQ(thread.m_steps, 3);
    EXPECT_EQ(thread.m_exits, 1);
    EXPECT_FALSE(thread.IsRunning());
    thread.Stop();
    EXPECT_EQ(thread.m_stopRequests, 1); // the second call does nothing
}

TEST(Thread, StopFromOutsideWaitsForWorker)
{
    cCountingThread thread;
    thread.Resume();
    ASSERT_TRUE(thread.m_stepped.Wait(kPatience));
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.IsStopRequested());
    EXPECT_EQ(thread.m_exits, 1);
    EXPECT_EQ(thread.m_stopRequests, 1);
    EXPECT_EQ(thread.m_stopRequestThread, std::this_thread::get_id());
    const int steps = thread.m_steps;
    thread.m_stepped.Reset(); // signalled by the steps before the stop
    EXPECT_FALSE(thread.m_stepped.Wait(kBriefly));
    EXPECT_EQ(thread.m_steps, steps);
}

TEST(Thread, StopNeverResumedThreadRunsNoStep)
{
    cCountingThread thread;
    thread.Stop();
    EXPECT_EQ(thread.m_steps, 0);
    EXPECT_EQ(thread.m_exits, 1);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, DestroyingNeverResumedThreadRunsNothing)
{
    std::atomic<int> steps{0};
    class cProbe : public cThread
    {
    public:
        explicit cProbe(std::atomic<int>& steps) : m_count(steps) {}

    protected:
        bool Step() override { return ++m_count < 0; }
        void OnExit() override { ++m_count; }

    private:
        std::atomic<int>& m_count;
    };
    {
        cProbe probe(steps);
    }
    EXPECT_EQ(steps, 0);
}

// Asks for its own stop in its second step, then must not step again.
class cSelfStoppingThread : public cThread
{
public:
    ~cSelfStoppingThread() override { Stop(); }

    std::atomic<int> m_steps{0};
    std::atomic<bool> m_sawRequest{false};
    cEvent m_exited{false, false};

protected:
    bool Step() override
    {
        if (++m_steps == 2)
        {
            Stop(); // only sets the flag; this step still finishes
            m_sawRequest = IsStopRequested();
        }
        return true;
    }
    void OnExit() override { m_exited.Set(); }
};

TEST(Thread, StopFromInsideStepEndsAfterThatStep)
{
    cSelfStoppingThread thread;
    thread.Resume();
    ASSERT_TRUE(thread.m_exited.Wait(kPatience));
    EXPECT_EQ(thread.m_steps, 2);
    EXPECT_TRUE(thread.m_sawRequest);
    thread.Stop(); // waits for the worker to finish clearing its running flag
    EXPECT_FALSE(thread.IsRunning());
}

// Blocks on its wake-up event in every step, as the mouse thread does.
class cBlockedThread : public cThread
{
public:
    ~cBlockedThread() override { Stop(); }

    cEvent m_wakeUp{false, true};
    cEvent m_waiting{false, false};
    std::atomic<bool> m_exited{false};

protected:
    bool Step() override
    {
        m_waiting.Set();
        m_wakeUp.Wait();
        return true;
    }
    void OnStopRequest() override { m_wakeUp.Set(); }
    void OnExit() override { m_exited = true; }
};

TEST(Thread, StopAllWakesBlockedWorkers)
{
    cBlockedThread blocked;
    cCountingThread busy;
    cCountingThread neverStarted;
    blocked.Resume();
    busy.Resume();
    ASSERT_TRUE(blocked.m_waiting.Wait(kPatience));
    cThread::StopAll();
    EXPECT_TRUE(blocked.m_exited);
    EXPECT_FALSE(blocked.IsRunning());
    EXPECT_EQ(busy.m_exits, 1);
    EXPECT_FALSE(busy.IsRunning());
    EXPECT_EQ(neverStarted.m_steps, 0);
    EXPECT_EQ(neverStarted.m_exits, 1);
    cThread::StopAll(); // the list is empty now
    EXPECT_EQ(busy.m_stopRequests, 1);
}

TEST(Thread, DeletedFromInsideItsOwnStep)
{
    cEvent deleted(false, false);
    class cSelfDeleting : public cThread
    {
    public:
        explicit cSelfDeleting(cEvent& done) : m_done(done) {}

    protected:
        bool Step() override
        {
            cEvent& done = m_done;
            delete this;
            done.Set();
            return true;
        }

    private:
        cEvent& m_done;
    };
    auto* thread = new cSelfDeleting(deleted);
    thread->Resume();
    ASSERT_TRUE(deleted.Wait(kPatience));
    cThread::StopAll(); // the deleted thread left the list
}

TEST(Event, AutoResetReleasesOneWaitAndResets)
{
    cEvent event(false, true);
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
    cEvent initially(true, true);
    EXPECT_TRUE(initially.Wait(0));
    EXPECT_FALSE(initially.Wait(0));
}

TEST(Event, ManualResetStaysSignalled)
{
    cEvent event(true, false, "named");
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(kBriefly));
}

TEST(Event, SetFromAnotherThreadWakesTimedWait)
{
    cEvent event(false, true);
    std::thread setter([&] { event.Set(); });
    EXPECT_TRUE(event.Wait(kPatience));
    setter.join();
}

TEST(Event, AutoResetReleasesExactlyOneOfTwoWaiters)
{
    cEvent event(false, true);
    std::atomic<int> released{0};
    std::thread a([&] { released += event.Wait(kPatience) ? 1 : 0; });
    std::thread b([&] { released += event.Wait(kPatience) ? 1 : 0; });
    event.Set();
    while (released == 0)
        std::this_thread::yield();
    EXPECT_FALSE(event.Wait(kBriefly)); // the set was consumed by one waiter
    EXPECT_EQ(released, 1);
    event.Set();
    a.join();
    b.join();
    EXPECT_EQ(released, 2);
}

// A service that owns a running worker, as the input manager owns the mouse thread.
class cWorkerService : public cSingleton<cWorkerService>
{
    friend class cSingleton<cWorkerService>;

public:
    cCountingThread worker;

private:
    cWorkerService() { worker.Resume(); }
};

TEST(ThreadAtExit, ServiceDestroyedByTheExitPassStopsItsWorkerCleanly)
{
    // In the child the registry exists before the thread list: the list's statics die first at exit, and the
    // registry's pass then destroys the service and its worker.
    EXPECT_EXIT(
        {
            cWorkerService::GetInstance()->worker.m_stepped.Wait(kPatience);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
