/*
 * Starts a test's helper program with fork and exec, then polls, signals and reaps it. The
 * constructor copies the arguments and a merged environment into null-terminated pointer arrays
 * before fork, so the child only makes system calls before exec; a child that cannot set up its
 * files, its folder or its program exits with 127. Wait, HasEnded, Terminate and Kill share m_pid,
 * m_bReaped and m_exitCode: the first reap stores the exit code, and later calls return it without
 * touching the process again. Capture runs a child into a temporary file and returns what it
 * wrote.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

// An inherited entry is dropped when an extra entry starts with its "NAME=", and the extras are
// appended after the rest; for example, PATH=/bin and HOME=/h with extra HOME=/t give PATH=/bin,
// HOME=/t.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string current = *entry;
        const std::string name = current.substr(0, current.find('='));
        bool replaced = false;
        for (const auto& e : extra)
            replaced = replaced || e.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            merged.push_back(current);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers point into the strings' own buffers, so texts must stay alive and unchanged until
// exec; the trailing nullptr ends the list as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Between fork and exec only system calls run: the test program may have threads holding locks.
[[noreturn]] void ExecChild(const ChildProcess::Options& options, pid_t parent, char** argv, char** envp)
{
    // The parent may have died between fork and prctl, in which case no death signal would ever
    // come, so the child checks its parent and exits.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    const std::pair<int, const char*> files[] = {
        {STDIN_FILENO, "/dev/null"},
        {STDOUT_FILENO, options.stdoutFile.empty() ? "/dev/null" : options.stdoutFile.c_str()},
        {STDERR_FILENO, options.stderrFile.empty() ? "/dev/null" : options.stderrFile.c_str()}};
    for (const auto& [target, path] : files)
    {
        const int fd = target == STDIN_FILENO ? open(path, O_RDONLY) : open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, target) < 0)
            _exit(127);
        close(fd);
    }
    // Clearing the descriptor flags drops close-on-exec, so this descriptor stays open in the new
    // program.
    if (options.inheritedFd >= 0)
        fcntl(options.inheritedFd, F_SETFD, 0);
    if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0)
        _exit(127);
    execvpe(argv[0], argv, envp);
    _exit(127);
}

} // namespace

ChildProcess::ChildProcess(const Options& options)
{
    // With no arguments nothing is forked: m_pid stays -1, Started is false, and Wait, Terminate
    // and Kill do nothing.
    if (options.args.empty())
        return;
    std::vector<std::string> args = options.args;
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    auto argv = Pointers(args);
    auto envp = Pointers(environment);
    const pid_t parent = getpid();
    // A failed fork returns -1, which is stored and leaves Started false.
    const pid_t pid = fork();
    if (pid == 0)
        ExecChild(options, parent, argv.data(), envp.data());
    m_pid = pid;
}

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Wait(double seconds, int& exitCode)
{
    if (m_pid <= 0)
        return false;
    if (m_bReaped)
    {
        exitCode = m_exitCode;
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
        {
            m_bReaped = true;
            // A killed child reports 128 plus the signal; for example, SIGTERM (15) gives 143.
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            exitCode = m_exitCode;
            return true;
        }
        // A waitpid error, such as the child already reaped elsewhere, ends the wait as if it had
        // timed out.
        if (done < 0 || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool ChildProcess::HasEnded()
{
    int exitCode = -1;
    return Wait(0.0, exitCode);
}

void ChildProcess::Terminate(double seconds)
{
    if (m_pid <= 0 || m_bReaped)
        return;
    kill(m_pid, SIGTERM);
    int exitCode = -1;
    if (!Wait(seconds, exitCode))
        Kill();
}

void ChildProcess::Kill()
{
    if (m_pid <= 0 || m_bReaped)
        return;
    kill(m_pid, SIGKILL);
    // The blocking wait follows SIGKILL, and the code is recorded as 137 whatever status the reap
    // returned.
    waitpid(m_pid, nullptr, 0);
    m_bReaped = true;
    m_exitCode = 128 + SIGKILL;
}

std::string ChildProcess::Capture(const Options& options, double seconds, int& exitCode)
{
    char pattern[] = "/tmp/fmtest-capture-XXXXXX";
    // mkstemp fills in the X's of pattern in place, so pattern then names the real file that the
    // child reopens with truncation.
    const int fd = mkstemp(pattern);
    if (fd < 0)
    {
        exitCode = -1;
        return {};
    }
    close(fd);
    Options withOutput = options;
    withOutput.stdoutFile = pattern;
    std::string output;
    {
        ChildProcess child(withOutput);
        if (!child.Wait(seconds, exitCode))
            exitCode = -1;
        // The output is read inside the block, while a timed-out child is still alive; its
        // destructor then kills and reaps it before the file is removed.
        output = ReadWholeFile(pattern);
    }
    unlink(pattern);
    return output;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitForFileText(const std::string& path, const std::string& text, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The whole file is reread on each 20 ms poll, so text appended in pieces is still found.
    while (ReadWholeFile(path).find(text) == std::string::npos)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}
