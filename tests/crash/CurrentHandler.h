#pragma once

#include <csignal>

// The handler now installed for the signal, whichever of the two forms it was installed with.
inline void* CurrentSignalHandler(int signal)
{
    struct sigaction current{};
    ::sigaction(signal, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(current.sa_sigaction)
                                           : reinterpret_cast<void*>(current.sa_handler);
}
