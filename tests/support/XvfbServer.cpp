#include "tests/support/XvfbServer.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Xvfb answers in a few seconds alone; many servers starting at once on a loaded machine take much longer.
constexpr int kStartTimeoutMs = 60000;
constexpr double kStopSeconds = 10.0;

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
    if (m_server)
        m_server->Terminate(kStopSeconds);
    m_server.reset();
}

bool XvfbServer::Start()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
    {
        m_error = "pipe failed";
        return false;
    }
    ChildProcess::Options options;
    // -noreset: without it the server resets whenever its last client leaves, and a test's own probes (xdotool)
    // are often the only client; a program connecting during such a reset is refused and finds no display.
    options.args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", m_screen + "x24", "-nolisten", "tcp",
                    "-noreset"};
    options.inheritedFd = fds[1];
    m_server = std::make_unique<ChildProcess>(options);
    close(fds[1]);
    const std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty())
    {
        m_error = m_server->HasEnded() ? "Xvfb could not be started" : "Xvfb reported no display";
        Stop();
        return false;
    }
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
    return true;
}
