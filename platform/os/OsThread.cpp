/*
 * Each thread starts behind a gate shared with its lambda and waits there before running its body.
 * There is also an event object built on a mutex and condition variable. Resume opens the gate;
 * Cancel marks it cancelled, so the thread returns without running the body. Both decide under the
 * gate's lock, so whichever comes first wins. Because the lambda holds its own share of the gate,
 * the gate outlives a detached thread.
 */
#include "platform/os/OsThread.h"

#include <chrono>
#include <csignal>
#include <sys/mman.h>
#include <system_error>

namespace {

// Every thread we start gets its own alternate signal stack, so a fault handler still has a stack to run on
// when the thread overflows its own (the main thread's is set up by the crash handler).
class cAlternateSignalStack
{
public:
    cAlternateSignalStack()
    {
        // When this anonymous mapping fails, the thread runs without an alternate stack and the
        // destructor does nothing.
        void* memory = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = kSize;
        // sigaltstack acts on the calling thread only, which is why the object is built inside the
        // thread's lambda. The previous setting is kept so the destructor can restore it.
        if (::sigaltstack(&stack, &m_previous) != 0)
        {
            ::munmap(memory, kSize);
            return;
        }
        m_memory = memory;
    }
    ~cAlternateSignalStack()
    {
        if (!m_memory)
            return;
        ::sigaltstack(&m_previous, nullptr);
        ::munmap(m_memory, kSize);
    }
    cAlternateSignalStack(const cAlternateSignalStack&) = delete;
    cAlternateSignalStack& operator=(const cAlternateSignalStack&) = delete;

private:
    static constexpr size_t kSize = 256 * 1024; // pages are only committed when a handler touches them
    void* m_memory = nullptr;
    stack_t m_previous{};
};

} // namespace

cOsThread::~cOsThread()
{
    if (!m_thread.joinable())
        return;
    if (IsCurrent())
    {
        m_thread.detach();
        return;
    }
    // Cancel releases a thread still at the gate. For one already resumed it returns false, and
    // join waits for the body to end.
    Cancel();
    m_thread.join();
}

bool cOsThread::Create(std::function<void()> body)
{
    auto gate = std::make_shared<Gate>();
    try
    {
        m_thread = std::thread([gate, body = std::move(body)] {
            {
                std::unique_lock<std::mutex> guard(gate->lock);
                gate->opened.wait(guard, [&] { return gate->open || gate->cancelled; });
                if (gate->cancelled)
                    return;
            }
            const cAlternateSignalStack signalStack;
            body();
        });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    m_gate = std::move(gate);
    return true;
}

void cOsThread::Resume()
{
    if (!m_gate)
        return;
    std::lock_guard<std::mutex> guard(m_gate->lock);
    if (m_gate->cancelled)
        return;
    m_gate->open = true;
    m_gate->opened.notify_all();
}

bool cOsThread::Cancel()
{
    if (!m_gate)
        return false;
    std::lock_guard<std::mutex> guard(m_gate->lock);
    if (m_gate->open)
        return false;
    m_gate->cancelled = true;
    m_gate->opened.notify_all();
    return true;
}

void cOsThread::Join()
{
    if (m_thread.joinable() && !IsCurrent())
        m_thread.join();
}

bool cOsThread::IsCurrent() const
{
    return m_thread.get_id() == std::this_thread::get_id();
}

cOsEvent::cOsEvent(bool initiallySignalled, bool autoReset) : m_signalled(initiallySignalled), m_autoReset(autoReset)
{
}

void cOsEvent::Set()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_signalled = true;
    if (m_autoReset)
        m_changed.notify_one();
    else
        m_changed.notify_all();
}

void cOsEvent::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_signalled = false;
}

bool cOsEvent::Wait(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> guard(m_lock);
    const auto signalled = [this] { return m_signalled; };
    if (milliseconds == kInfinite)
        m_changed.wait(guard, signalled);
    else if (!m_changed.wait_for(guard, std::chrono::milliseconds(milliseconds), signalled))
        return false;
    // Clearing the signal under the lock lets only one waiter of an auto-reset event return true
    // for each Set.
    if (m_autoReset)
        m_signalled = false;
    return true;
}
