#pragma once

#include <functional>
#include <string>
#include <thread>

// A per-user lock that only one process can hold: a listening Unix socket in the abstract namespace, named from
// the user id, the lock name and a scope folder (so programs run with a different data folder never meet). The
// kernel drops it when the holder ends, even by a crash. A process that finds the lock held sends one short
// message to the holder instead, which hears it on a listener thread.
class cSingleInstanceLock
{
public:
    enum eResult
    {
        LOCK_ACQUIRED,
        LOCK_HELD_ELSEWHERE, // the message went to the holder
        LOCK_FAILED,         // see GetError
    };
    // Called on the listener thread with each message a later process sent.
    using MessageHandler = std::function<void(const std::string& message)>;

    static constexpr size_t kMaxMessage = 64;

    cSingleInstanceLock() = default;
    ~cSingleInstanceLock();
    cSingleInstanceLock(const cSingleInstanceLock&) = delete;
    cSingleInstanceLock& operator=(const cSingleInstanceLock&) = delete;

    eResult Acquire(const std::string& name, const std::string& scope, const std::string& messageToHolder,
                    MessageHandler onMessage);
    // Stops the listener and gives the lock up; nothing when not held.
    void Release();
    bool IsHeld() const { return m_socket >= 0; }
    const std::string& GetError() const { return m_error; }

private:
    eResult TryOnce(const std::string& address, const std::string& messageToHolder);
    bool StartListener();
    void Listen();
    void ServeOne();
    void Fail(const char* what);

    int m_socket = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_listener;
    MessageHandler m_onMessage;
    std::string m_error;
};
