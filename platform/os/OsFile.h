#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One open file descriptor. Failures return -1 (or false) and keep errno in LastError().
class cOsFile
{
public:
    enum eDisposition
    {
        CREATE_ALWAYS = 0, // create, replacing an existing file
        CREATE_NEW = 1,    // create, failing when the file exists
        OPEN_ALWAYS = 2,   // open, creating the file when missing
        OPEN_EXISTING = 3, // open an existing file only
    };

    cOsFile() = default;
    ~cOsFile();
    cOsFile(const cOsFile&) = delete;
    cOsFile& operator=(const cOsFile&) = delete;

    // Paths may use "\" as well as "/" between folders. Returns whether the file is open.
    bool Open(const std::string& path, int disposition, bool read, bool write);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int LastError() const { return m_error; }

    // Reads until `count` bytes or the end; -1 on failure.
    int64_t Read(void* buffer, size_t count);
    // Writes all bytes unless the system refuses; returns the count written, -1 when none could be.
    int64_t Write(const void* buffer, size_t count);
    // whence: 0 begin, 1 current, 2 end. Returns the new position or -1. A seek to where the file already is
    // costs no system call: archives are read entry after entry, each entry a seek and a read.
    int64_t Seek(int64_t offset, int whence);
    int64_t Size() const;
    bool Truncate(int64_t size);
    bool Sync();

private:
    int m_fd = -1;
    mutable int m_error = 0;
    // The descriptor's offset as the last call left it; -1 when not known (after a failure).
    int64_t m_position = -1;
};

// Writes every byte to the descriptor, going on after interruptions and partial writes. Returns how many were
// written; when that is fewer, errno tells why (ENOSPC when the descriptor took nothing). No allocation and no
// locks: the crash path uses it too.
size_t OsWriteAll(int fd, const void* bytes, size_t size);

// Path with every "\" turned into "/": content names folders the Windows way.
std::string OsPath(const std::string& path);
