#include "platform/window/MessageBox.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its templates.
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Keeps the environment variable's value and puts it back.
class SavedEnvironment
{
public:
    explicit SavedEnvironment(const char* name) : m_name(name)
    {
        const char* value = std::getenv(name);
        m_bHad = value != nullptr;
        m_value = value ? value : "";
    }
    ~SavedEnvironment()
    {
        if (m_bHad)
            setenv(m_name, m_value.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_value;
    bool m_bHad = false;
};

// The top-level window whose UTF-8 name (_NET_WM_NAME) is the title; 0 when none shows within a few seconds.
// SDL names its message boxes only in UTF-8, which xdotool's search does not read.
Window FindUtf8NamedWindow(const std::string& display, const std::string& title)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return 0;
    const Atom nameAtom = XInternAtom(connection, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(connection, "UTF8_STRING", False);
    Window found = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!found && std::chrono::steady_clock::now() < deadline)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count);
        for (unsigned int i = 0; i < count && !found; ++i)
        {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* name = nullptr;
            if (XGetWindowProperty(connection, children[i], nameAtom, 0, 256, False, utf8, &type, &format, &items,
                                   &after, &name) == Success && name)
            {
                if (title == reinterpret_cast<const char*>(name))
                    found = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(connection);
    return found;
}

TEST(MessageBox, WithoutADisplayTheMessageGoesToStderr)
{
    SavedEnvironment display("DISPLAY");
    SavedEnvironment wayland("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    ShowErrorMessageBox("Error", "Can not create profile folder: /x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Can not create profile folder: /x\n");
}

TEST(MessageBox, WithADisplayTheBoxWaitsForThePlayer)
{
    SavedEnvironment display("DISPLAY");
    SavedEnvironment driver("SDL_VIDEODRIVER");
    XvfbServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    unsetenv("SDL_VIDEODRIVER");
    TempDir dir;
    const std::string errors = dir.Str() + "/stderr.txt";

    // The box blocks its caller, so it is shown by a child process while this one plays the player. (A thread
    // would not do: SDL forks to show the box, and a fork beside a running thread can deadlock.)
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        ShowErrorMessageBox("Error box", "Can not create profile folder: /x");
        _exit(0);
    }
    const Window window = FindUtf8NamedWindow(server.Display(), "Error box");
    EXPECT_NE(window, 0u);
    // The box's one button answers Return, pressed as a player would with the box under the pointer. A box that
    // is named but not yet ready for keys misses the first press, so the player presses again until it closes.
    ChildProcess::Options options;
    options.environment = {"DISPLAY=" + server.Display()};
    options.args = {"xdotool", "mousemove", "--window", std::to_string(window), "20", "20", "key", "Return"};
    int status = 0;
    bool closed = false;
    for (int press = 0; press < 20 && !closed; ++press)
    {
        // xdotool's own result is not checked: a press that races the box closing may find no window.
        int exitCode = -1;
        ChildProcess::Capture(options, 10.0, exitCode);
        for (int i = 0; i < 10 && !closed; ++i)
        {
            closed = waitpid(child, &status, WNOHANG) == child;
            if (!closed)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (!closed)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the box did not close";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadWholeFile(errors), "") << "the message went to stderr instead of a box";
}

} // namespace
