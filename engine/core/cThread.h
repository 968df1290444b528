#pragma once

#include <atomic>
#include <memory>
#include <mutex>

class cOsThread;

// A worker thread that calls Step in a loop until Step returns false or a stop is requested. It is created
// suspended (Resume starts it) and listed, so that StopAll can end every worker when the program loop ends.
//
// A derived class whose Step uses its own members calls Stop() in its own destructor: by the time the base
// destructor runs, those members (and its OnStopRequest) are gone.
class cThread
{
public:
    cThread();
    virtual ~cThread();
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    // Starts the thread (the first call); later calls do nothing.
    void Resume();
    // From another thread: requests the stop, wakes the worker through OnStopRequest and waits until it has
    // ended (a never-resumed thread is started so it can see the request). From inside Step: only requests it;
    // the loop ends after that step.
    void Stop();
    // Stops every listed thread in creation order and empties the list.
    static void StopAll();

    bool IsRunning() const;
    bool IsStopRequested() const;

protected:
    // Runs on the stopping thread before it waits: wake a worker that blocks in Step here.
    virtual void OnStopRequest() {}
    // Runs on the worker after its loop has ended.
    virtual void OnExit() {}
    virtual bool Step() = 0;

private:
    // Shared with the worker, so that a thread object deleted from inside its own Step never leaves the worker
    // reading freed flags.
    struct State
    {
        std::atomic<bool> stopRequested{false};
        std::atomic<bool> running{false};
        std::atomic<bool> destroyed{false};
    };

    static void ThreadProc(cThread* self, const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
    std::unique_ptr<cOsThread> m_thread;
    std::mutex m_stopLock;
    bool m_joined = false;
};
