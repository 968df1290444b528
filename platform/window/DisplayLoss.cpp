#include "platform/window/DisplayLoss.h"

#include <X11/Xlib.h>

#include <atomic>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<DisplayLostRescue> s_rescue{nullptr};
std::atomic<int> s_exitCode{1};
// The thread running the rescue; 0 while none does.
std::atomic<long> s_rescuingThread{0};

// Xlib calls this with the connection already broken; returning would let Xlib call exit().
[[noreturn]] int OnDisplayIoError(Display*)
{
    const long self = ::syscall(SYS_gettid);
    long expected = 0;
    if (!s_rescuingThread.compare_exchange_strong(expected, self))
    {
        // The rescue itself touched the display: end now. Another thread: its rescue ends the process.
        if (expected == self)
            ::_exit(s_exitCode.load());
        for (;;)
            ::pause();
    }
    // SIGALRM's default action ends the process should the rescue never return.
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(kDisplayLostRescueSeconds);
    if (const DisplayLostRescue rescue = s_rescue.load())
        rescue();
    ::_exit(s_exitCode.load());
}

} // namespace

void SetDisplayLostRescue(DisplayLostRescue rescue, int exitCode)
{
    s_rescue = rescue;
    s_exitCode = exitCode;
    XSetIOErrorHandler(OnDisplayIoError);
}
