#include "tests/support/XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kStartTimeoutMs = 10000;

pid_t Spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions)
{
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the display number that Xvfb writes to the pipe once it accepts connections.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    pollfd waiter{fd, POLLIN, 0};
    while (poll(&waiter, 1, kStartTimeoutMs) > 0)
    {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n')
            break;
        number.push_back(c);
    }
    return number;
}

} // namespace

XvfbServer::~XvfbServer()
{
    Stop();
}

void XvfbServer::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    WaitFor(m_pid);
    m_pid = -1;
}

bool XvfbServer::Start()
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        m_error = "pipe failed";
        return false;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // -noreset: without it the server resets whenever its last client leaves, and a test's own probes (xdotool)
    // are often the only client; a program connecting during such a reset is refused and finds no display.
    m_pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "-noreset"},
                  &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (m_pid <= 0)
    {
        close(fds[0]);
        m_error = "Xvfb could not be started";
        return false;
    }
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty())
    {
        m_error = "Xvfb reported no display";
        return false;
    }
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
    return true;
}

int RunProgram(const std::vector<std::string>& args)
{
    const pid_t pid = Spawn(args, nullptr);
    return pid <= 0 ? -1 : WaitFor(pid);
}
