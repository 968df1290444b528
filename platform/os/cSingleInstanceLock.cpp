/*
 * Hashes the lock name and scope into an abstract Unix-socket address under the user id, then
 * tries to bind it. A successful bind makes this process the holder, which serves each connection
 * on a listener thread. EADDRINUSE means another process holds the lock, so the message is sent
 * there instead. Release wakes the listener through a pipe, joins it, and closes the pipe and the
 * socket; IsHeld reads the socket descriptor that TryOnce sets.
 */
#include "platform/os/cSingleInstanceLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kAttempts = 3;          // a holder that ends between our bind and connect frees the name: try again
constexpr int kReadTimeoutMs = 1000;  // a sender that connects and stays silent must not hold the listener

// The 64-bit FNV-1a hash of the bytes, which fits any name and scope into an address of fixed
// length.
uint64_t Fnv1a(const std::string& text)
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Abstract names start with a zero byte and never touch the file system.
std::string AbstractAddress(const std::string& name, const std::string& scope)
{
    char text[96];
    // The zero byte between name and scope keeps name "ab" with scope "c" apart from name "a" with
    // scope "bc".
    std::snprintf(text, sizeof(text), "fmb-instance/%u/%016llx", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(Fnv1a(name + '\0' + scope)));
    return std::string(1, '\0') + text;
}

socklen_t FillAddress(sockaddr_un& addr, const std::string& address)
{
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, address.data(), address.size());
    // The length counts only the bytes used, because an abstract address is matched by its exact
    // length, not up to a terminator.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
}

bool SendTo(const std::string& address, const std::string& message, int& error)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        error = errno;
        return false;
    }
    sockaddr_un addr;
    const socklen_t length = FillAddress(addr, address);
    bool sent = connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0;
    // MSG_NOSIGNAL turns a holder that closed early into an error return instead of SIGPIPE.
    if (sent)
        sent = send(fd, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
    error = sent ? 0 : errno;
    close(fd);
    return sent;
}

bool SameUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

std::string ReadMessage(int fd)
{
    std::string message;
    char buffer[cSingleInstanceLock::kMaxMessage];
    // Stops at kMaxMessage bytes, when the sender closes, on an error, or after a second with no
    // data. A short or empty message is still handed on.
    while (message.size() < cSingleInstanceLock::kMaxMessage)
    {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, kReadTimeoutMs) <= 0)
            break;
        const ssize_t got = recv(fd, buffer, cSingleInstanceLock::kMaxMessage - message.size(), 0);
        if (got <= 0)
            break;
        message.append(buffer, static_cast<size_t>(got));
    }
    return message;
}

} // namespace

cSingleInstanceLock::~cSingleInstanceLock()
{
    Release();
}

cSingleInstanceLock::eResult cSingleInstanceLock::Acquire(const std::string& name, const std::string& scope,
                                                          const std::string& messageToHolder,
                                                          MessageHandler onMessage)
{
    if (IsHeld())
        return LOCK_ACQUIRED;
    m_onMessage = std::move(onMessage);
    const std::string address = AbstractAddress(name, scope);
    eResult result = LOCK_FAILED;
    // Every LOCK_FAILED is retried, not only the race with an ending holder, up to kAttempts
    // times.
    for (int attempt = 0; attempt < kAttempts && result == LOCK_FAILED; ++attempt)
        result = TryOnce(address, messageToHolder);
    return result;
}

cSingleInstanceLock::eResult cSingleInstanceLock::TryOnce(const std::string& address,
                                                          const std::string& messageToHolder)
{
    // Non-blocking, so accept4 in ServeOne returns at once when a pending connection has already
    // gone.
    m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0)
    {
        Fail("socket");
        return LOCK_FAILED;
    }
    sockaddr_un addr;
    const socklen_t length = FillAddress(addr, address);
    if (bind(m_socket, reinterpret_cast<const sockaddr*>(&addr), length) == 0)
    {
        if (listen(m_socket, 8) == 0 && StartListener())
            return LOCK_ACQUIRED;
        Fail("listen");
        // Closes the socket, and the pipe if one was made, so IsHeld is false again.
        Release();
        return LOCK_FAILED;
    }
    const int bindError = errno;
    close(m_socket);
    m_socket = -1;
    // Only EADDRINUSE means a holder exists; any other bind error is a failure.
    if (bindError != EADDRINUSE)
    {
        errno = bindError;
        Fail("bind");
        return LOCK_FAILED;
    }
    int sendError = 0;
    if (SendTo(address, messageToHolder, sendError))
        return LOCK_HELD_ELSEWHERE;
    errno = sendError;
    Fail("send to the holder");
    return LOCK_FAILED;
}

bool cSingleInstanceLock::StartListener()
{
    if (pipe2(m_wake, O_CLOEXEC) != 0)
        return false;
    m_listener = std::thread([this] { Listen(); });
    return true;
}

void cSingleInstanceLock::Release()
{
    if (m_listener.joinable())
    {
        // One byte in the pipe makes the listener's poll report the wake end, and Listen returns.
        [[maybe_unused]] const ssize_t written = write(m_wake[1], "x", 1);
        m_listener.join();
    }
    for (int* fd : {&m_wake[0], &m_wake[1], &m_socket})
    {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void cSingleInstanceLock::Listen()
{
    for (;;)
    {
        pollfd waits[2] = {{m_socket, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        if (waits[1].revents)
            return;
        if (waits[0].revents & POLLIN)
            ServeOne();
    }
}

void cSingleInstanceLock::ServeOne()
{
    const int fd = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return; // the sender gave up before we took it
    // A connection from another user is accepted and closed unread, and the handler is not called
    // for it.
    const bool trusted = SameUser(fd);
    const std::string message = trusted ? ReadMessage(fd) : std::string();
    close(fd);
    if (trusted && m_onMessage)
        m_onMessage(message);
}

void cSingleInstanceLock::Fail(const char* what)
{
    m_error = std::string(what) + ": " + std::strerror(errno);
}
