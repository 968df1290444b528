/*
 * Exercises cSingleInstanceLock in one process and across a fork: Acquire takes a lock named by a
 * name and a scope directory, a second Acquire of the same pair reports LOCK_HELD_ELSEWHERE and
 * delivers its message to the holder's handler, and the lock is free again after Release or the
 * holder's death. Inbox gathers handler calls so a test can wait for them; each test uses fresh
 * TempDir scopes.
 */
#include "platform/os/cSingleInstanceLock.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Collects the messages the listener thread hands over.
class Inbox
{
public:
    cSingleInstanceLock::MessageHandler Handler()
    {
        // Captures this, so the Inbox must outlive the lock that calls it; tests declare the Inbox
        // first, and locals are destroyed in reverse order.
        return [this](const std::string& message) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_messages.push_back(message);
            m_arrived.notify_all();
        };
    }
    // Returns after 10 seconds even with fewer than count messages, so callers check the whole
    // vector or its size.
    std::vector<std::string> WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_arrived.wait_for(guard, std::chrono::seconds(10), [&] { return m_messages.size() >= count; });
        return m_messages;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::string> m_messages;
};

TEST(SingleInstanceLock, SecondAcquireSendsMessageToHolder)
{
    TempDir scope;
    Inbox inbox;
    cSingleInstanceLock first;
    ASSERT_EQ(first.Acquire("fmb", scope.Str(), "raise", inbox.Handler()), cSingleInstanceLock::LOCK_ACQUIRED)
        << first.GetError();
    EXPECT_TRUE(first.IsHeld());

    cSingleInstanceLock second;
    EXPECT_EQ(second.Acquire("fmb", scope.Str(), "raise", nullptr), cSingleInstanceLock::LOCK_HELD_ELSEWHERE);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"raise"});
}

TEST(SingleInstanceLock, OtherScopeOrNameIsAnotherLock)
{
    TempDir scopeA;
    TempDir scopeB;
    cSingleInstanceLock a;
    cSingleInstanceLock b;
    cSingleInstanceLock c;
    EXPECT_EQ(a.Acquire("fmb", scopeA.Str(), "raise", nullptr), cSingleInstanceLock::LOCK_ACQUIRED);
    EXPECT_EQ(b.Acquire("fmb", scopeB.Str(), "raise", nullptr), cSingleInstanceLock::LOCK_ACQUIRED);
    // Same name in another directory, and another name in the same directory, are separate locks,
    // so all three succeed together.
    EXPECT_EQ(c.Acquire("other", scopeA.Str(), "raise", nullptr), cSingleInstanceLock::LOCK_ACQUIRED);
}

TEST(SingleInstanceLock, ReleasedLockCanBeTakenAgain)
{
    TempDir scope;
    cSingleInstanceLock first;
    ASSERT_EQ(first.Acquire("fmb", scope.Str(), "raise", nullptr), cSingleInstanceLock::LOCK_ACQUIRED);
    first.Release();
    EXPECT_FALSE(first.IsHeld());
    cSingleInstanceLock second;
    EXPECT_EQ(second.Acquire("fmb", scope.Str(), "raise", nullptr), cSingleInstanceLock::LOCK_ACQUIRED);
}

TEST(SingleInstanceLock, LongMessageIsCut)
{
    TempDir scope;
    Inbox inbox;
    cSingleInstanceLock first;
    ASSERT_EQ(first.Acquire("fmb", scope.Str(), "", inbox.Handler()), cSingleInstanceLock::LOCK_ACQUIRED);
    cSingleInstanceLock second;
    // Three times the limit; the holder should get only the first kMaxMessage characters.
    const std::string longMessage(cSingleInstanceLock::kMaxMessage * 3, 'm');
    EXPECT_EQ(second.Acquire("fmb", scope.Str(), longMessage, nullptr), cSingleInstanceLock::LOCK_HELD_ELSEWHERE);
    const auto messages = inbox.WaitFor(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(cSingleInstanceLock::kMaxMessage, 'm'));
}

// A holder that ends without releasing (a crash) leaves no stale lock behind.
TEST(SingleInstanceLock, HolderThatDiesFreesTheLock)
{
    TempDir scope;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        cSingleInstanceLock held;
        // The child sends 1 or 0 through the pipe, so the parent checks LOCK_HELD_ELSEWHERE only
        // once the lock is really held.
        const char result = held.Acquire("fmb", scope.Str(), "raise", nullptr) == cSingleInstanceLock::LOCK_ACQUIRED;
        [[maybe_unused]] const ssize_t written = write(ready[1], &result, 1);
        pause(); // killed below, never released
        _exit(0);
    }
    char acquired = 0;
    ASSERT_EQ(read(ready[0], &acquired, 1), 1);
    ASSERT_EQ(acquired, 1);
    cSingleInstanceLock whileHeld;
    EXPECT_EQ(whileHeld.Acquire("fmb", scope.Str(), "ping", nullptr), cSingleInstanceLock::LOCK_HELD_ELSEWHERE);
    // SIGKILL runs no destructor or Release in the child; waitpid makes sure it is gone before the
    // next Acquire.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    cSingleInstanceLock after;
    EXPECT_EQ(after.Acquire("fmb", scope.Str(), "raise", nullptr), cSingleInstanceLock::LOCK_ACQUIRED);
}

} // namespace
