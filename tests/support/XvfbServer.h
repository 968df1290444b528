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

    // False (with the reason in Error) when the server could not be started within a minute. The screen is 1024 by
    // 768 unless a test asks for another size.
    bool Start() { return Start(1024, 768); }
    bool Start(int width, int height);
    // Ends the server now, as the end of a desktop session does (SIGTERM: it drops every client and removes its
    // lock, so its display number is free again), and waits until it is gone.
    void Stop();
    const std::string& Display() const { return m_display; }
    const std::string& Error() const { return m_error; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
    std::string m_error;
};
