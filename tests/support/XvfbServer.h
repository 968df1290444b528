#pragma once

#include "tests/support/ChildProcess.h"

#include <memory>
#include <string>

// A private X server for tests that need a real window: started on a free display number (Xvfb picks it and
// reports it through -displayfd) and stopped when the object dies. Start sets DISPLAY for this process.
class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The screen's size for the next Start ("1024x768" unless set): the game fits its window to it.
    void SetScreenSize(int width, int height) { m_screen = std::to_string(width) + "x" + std::to_string(height); }
    // False (with the reason in Error) when the server could not be started within a minute.
    bool Start();
    // Ends the server now, as the end of a desktop session does (SIGTERM: it drops every client and removes its
    // lock, so its display number is free again), and waits until it is gone.
    void Stop();
    const std::string& Display() const { return m_display; }
    const std::string& Error() const { return m_error; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
    std::string m_screen = "1024x768";
    std::string m_error;
};
