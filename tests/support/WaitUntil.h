#pragma once

#include <chrono>
#include <thread>

// Polls a condition until it holds or the time is up; true when it held (it is checked once more at the end).
// Tests wait for a state this way (a file, a log line, a window, a pixel condition), never for a fixed time.
template <class Condition>
bool WaitUntil(double seconds, Condition condition,
               std::chrono::milliseconds interval = std::chrono::milliseconds(100))
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        const bool late = std::chrono::steady_clock::now() >= deadline;
        if (condition())
            return true;
        if (late)
            return false;
        std::this_thread::sleep_for(interval);
    }
}
