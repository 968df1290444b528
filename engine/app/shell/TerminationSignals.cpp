#include "engine/app/shell/TerminationSignals.h"

#include "engine/core/script/cScriptBudget.h"

#include <csignal>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

// Async-signal-safe: an atomic store and the previous handler, which is itself a signal handler.
void OnTermination(int signal)
{
    cScriptBudget::RequestStop();
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    {
        if (kSignals[i] != signal)
            continue;
        const struct sigaction& previous = g_previous[i];
        if (previous.sa_handler == SIG_DFL)
        {
            // Nobody else listens: the signal's own end, as without this handler.
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        }
        else if (previous.sa_handler != SIG_IGN)
            previous.sa_handler(signal);
    }
}

} // namespace

void ForwardTerminationToScripts()
{
    struct sigaction action = {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    {
        struct sigaction current = {};
        sigaction(kSignals[i], nullptr, &current);
        // Installed once: a second call would make this handler its own previous one.
        if (current.sa_handler == OnTermination)
            continue;
        g_previous[i] = current;
        sigaction(kSignals[i], &action, nullptr);
    }
}
