#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program started by a test, with its own arguments, extra environment, working folder and output files.
// Killed (and reaped) when the object dies, so a failing test leaves no process behind; the system kills it too
// when the test program ends in any other way (a crash, an exit from inside a library), so that no X server or
// game outlives its test and keeps CTest waiting on the test's output.
class ChildProcess
{
public:
    struct Options
    {
        std::vector<std::string> args;        // args[0] is the program (searched in PATH)
        std::vector<std::string> environment; // "NAME=value" entries added to (or replacing) the test's own
        std::string workingFolder;            // empty: the test's current folder
        std::string stdoutFile;               // empty: /dev/null
        std::string stderrFile;               // empty: /dev/null
        int inheritedFd = -1;                 // a descriptor of the test's that stays open in the program
    };

    explicit ChildProcess(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // Waits up to the given seconds; true with the exit code (128 + signal when killed) when it ended (also on
    // later calls).
    bool Wait(double seconds, int& exitCode);
    // True once the program has ended (it is reaped; Wait then gives its exit code).
    bool HasEnded();
    void Kill();
    // Asks the program to end (SIGTERM) and waits for it; killed when it has not ended within the given seconds.
    void Terminate(double seconds);

    // Runs a program to its end (at most the given seconds) and returns its standard output; exitCode is -1 on
    // a time-out.
    static std::string Capture(const Options& options, double seconds, int& exitCode);

private:
    pid_t m_pid = -1;
    bool m_bReaped = false;
    int m_exitCode = -1;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Polls a file until it contains the text (at most the given seconds).
bool WaitForFileText(const std::string& path, const std::string& text, double seconds);
