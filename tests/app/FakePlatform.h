#pragma once

#include "platform/os/cClock.h"
#include "platform/window/cWindowBackend.h"

#include <deque>
#include <mutex>
#include <vector>

// A clock the test sets by hand.
class FakeClock : public cClock
{
public:
    // The double is not owned and must outlive the clock; the test moves time by writing to it.
    explicit FakeClock(double* now) : m_pNow(now) {}
    double Now() override { return *m_pNow; }

private:
    double* m_pNow;
};

// A scripted window: events waiting now, and batches that arrive each time the loop blocks in WaitEvent.
class FakeWindow : public cWindowBackend
{
public:
    struct Record
    {
        bool created = false;
        bool destroyed = false;
        bool hidden = false;
        int raised = 0;
        int waits = 0;
        // Counts the WaitEvent calls that found no scripted batch left.
        int unexpectedWaits = 0;
        std::string title;
        // The last SetMode call, with full screen as 1 or 0; empty until SetMode is called.
        std::vector<int> mode; // x, y, width, height, full screen
        SDL_Cursor* cursor = nullptr;
    };

    explicit FakeWindow(Record* record) : m_pRecord(record) {}

    // Locked because the interface allows PostQuit and PostRaise from any thread, and both end up
    // here.
    void Queue(const sWindowEvent& event)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_queue.push_back(event);
    }
    // Not locked; the batches are released one per WaitEvent, in the order they were queued.
    void QueueAfterWait(std::vector<sWindowEvent> batch) { m_afterWait.push_back(std::move(batch)); }

    bool Create(const std::string& title, std::string& error) override
    {
        // Leaves Record.created false, so a test can check that a failed Create recorded nothing.
        if (m_bFailCreate)
        {
            error = "no display";
            return false;
        }
        m_pRecord->created = true;
        m_pRecord->title = title;
        return true;
    }
    bool PollEvent(sWindowEvent& event) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_queue.empty())
            return false;
        event = m_queue.front();
        m_queue.pop_front();
        return true;
    }
    // A wait with nothing scripted would block forever in a real window; here it records the mistake and quits.
    void WaitEvent() override
    {
        ++m_pRecord->waits;
        if (m_afterWait.empty())
        {
            ++m_pRecord->unexpectedWaits;
            // The queued quit reaches the next PollEvent, so a test that under-scripts its waits
            // still sees a quit event.
            Queue(Event(sWindowEvent::EVENT_QUIT));
            return;
        }
        // The batch goes in behind any events already waiting.
        for (const auto& event : m_afterWait.front())
            Queue(event);
        m_afterWait.pop_front();
    }
    void PostQuit() override { Queue(Event(sWindowEvent::EVENT_QUIT)); }
    void PostRaise() override { Queue(Event(sWindowEvent::EVENT_RAISE)); }
    void SetTitle(const std::string& title) override { m_pRecord->title = title; }
    void SetMode(int x, int y, int width, int height, bool fullScreen) override
    {
        m_pRecord->mode = {x, y, width, height, fullScreen ? 1 : 0};
    }
    void Hide() override { m_pRecord->hidden = true; }
    void Raise() override { ++m_pRecord->raised; }
    void Destroy() override { m_pRecord->destroyed = true; }
    bool HasFocus() const override { return m_bFocus; }
    std::string GetClipboardText() override { return m_clipboard; }
    void SetCursor(SDL_Cursor* cursor) override { m_pRecord->cursor = cursor; }
    SDL_Cursor* GetArrowCursor() override { return nullptr; }
    SDL_Window* GetSdlWindow() const override { return nullptr; }

    static sWindowEvent Event(sWindowEvent::eKind kind)
    {
        sWindowEvent event;
        event.kind = kind;
        return event;
    }
    static sWindowEvent Active(bool active)
    {
        sWindowEvent event = Event(sWindowEvent::EVENT_ACTIVE_CHANGED);
        event.active = active;
        return event;
    }

    // Public so a test can set them directly: a failing Create, the focus answer and the clipboard
    // text.
    bool m_bFailCreate = false;
    bool m_bFocus = true;
    std::string m_clipboard;

private:
    Record* m_pRecord;
    std::mutex m_lock;
    std::deque<sWindowEvent> m_queue;
    std::deque<std::vector<sWindowEvent>> m_afterWait;
};
