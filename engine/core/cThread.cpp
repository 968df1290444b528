/*
 * Runs a Step loop on an OS thread and lists each worker created successfully under a process-wide
 * mutex, so StopAll can stop them. The flags sit in a State shared with the worker's lambda, so
 * they outlive an object deleted from inside its own Step. Stop, which the destructor also uses,
 * joins only once, guarded by m_stopLock and m_joined.
 */
#include "engine/core/cThread.h"

#include "engine/core/cLogger.h"
#include "platform/os/OsThread.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed (see README): a service that owns a worker may be destroyed by the registry's pass at exit.
std::mutex& ListLock()
{
    static auto* lock = new std::mutex();
    return *lock;
}

std::vector<cThread*>& ThreadList()
{
    static auto* list = new std::vector<cThread*>();
    return *list;
}

void Unlist(cThread* thread)
{
    std::lock_guard<std::mutex> guard(ListLock());
    auto& list = ThreadList();
    list.erase(std::remove(list.begin(), list.end(), thread), list.end());
}

} // namespace

cThread::cThread() : m_state(std::make_shared<State>()), m_thread(std::make_unique<cOsThread>())
{
    // The lambda holds its own reference to the shared State, so the worker's flags stay alive
    // whatever happens to this object.
    if (!m_thread->Create([this, state = m_state] { ThreadProc(this, state); }))
    {
        LOG_ERROR("Could not create a worker thread");
        // Without an OS thread the object is never listed, and Resume, Stop and the destructor
        // skip all thread work.
        m_thread.reset();
        return;
    }
    std::lock_guard<std::mutex> guard(ListLock());
    auto& list = ThreadList();
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

cThread::~cThread()
{
    Unlist(this);
    if (!m_thread)
        return;
    // A thread cannot join itself, so on the worker the object only tells the loop to leave
    // without touching it again.
    if (m_thread->IsCurrent())
    {
        // Deleted from inside its own Step: the worker must not touch this object again.
        m_state->destroyed = true;
        m_state->stopRequested = true;
        return;
    }
    // A worker that never started has nothing to run on a half-destroyed object.
    if (m_thread->Cancel())
        return;
    Stop();
}

void cThread::ThreadProc(cThread* self, const std::shared_ptr<State>& state)
{
    state->running = true;
    for (;;)
    {
        if (state->stopRequested)
            break;
        const bool more = self->Step();
        // Checked before self is used again: a Step that deleted its own object returns here,
        // skipping OnExit.
        if (state->destroyed)
            return;
        if (!more)
            break;
    }
    self->OnExit();
    state->running = false;
}

void cThread::Resume()
{
    if (m_thread)
        m_thread->Resume();
}

void cThread::Stop()
{
    m_state->stopRequested = true;
    if (!m_thread || m_thread->IsCurrent())
        return;
    std::lock_guard<std::mutex> guard(m_stopLock);
    if (m_joined)
        return;
    OnStopRequest();
    m_thread->Resume();
    m_thread->Join();
    m_joined = true;
}

void cThread::StopAll()
{
    std::vector<cThread*> threads;
    {
        std::lock_guard<std::mutex> guard(ListLock());
        // Swapping empties the global list so each thread is stopped once, and the lock is not
        // held while Stop joins.
        threads.swap(ThreadList());
    }
    for (cThread* thread : threads)
        thread->Stop();
}

bool cThread::IsRunning() const
{
    return m_state->running;
}

bool cThread::IsStopRequested() const
{
    return m_state->stopRequested;
}
