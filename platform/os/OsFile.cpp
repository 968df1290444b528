/*
 * Wraps one POSIX descriptor with reads and writes that retry interrupted calls. It tracks the
 * descriptor's offset in m_position so that Seek can skip a system call when the file is already
 * at the target. Open turns a disposition into open flags through OpenFlags, and Read and Write
 * advance the tracked offset. Any failure sets the offset to -1 until the next successful Seek or
 * Open. OsWriteAll is shared with the crash path and reports failures only through errno.
 */
#include "platform/os/OsFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// OPEN_EXISTING and any unknown disposition fall to the default, which adds no O_CREAT. For
// example, CREATE_NEW with write only gives O_WRONLY | O_CREAT | O_EXCL.
int OpenFlags(int disposition, bool read, bool write)
{
    int flags = O_CLOEXEC;
    if (read && write)
        flags |= O_RDWR;
    else if (write)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (disposition)
    {
    case cOsFile::CREATE_ALWAYS:
        return flags | O_CREAT | O_TRUNC;
    case cOsFile::CREATE_NEW:
        return flags | O_CREAT | O_EXCL;
    case cOsFile::OPEN_ALWAYS:
        return flags | O_CREAT;
    default:
        return flags;
    }
}

} // namespace

size_t OsWriteAll(int fd, const void* bytes, size_t size)
{
    const auto* p = static_cast<const char*>(bytes);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t put = ::write(fd, p + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that takes zero bytes would otherwise loop forever, so it is reported as ENOSPC
        // and callers always find a reason in errno.
        if (put <= 0)
        {
            if (put == 0)
                errno = ENOSPC;
            break;
        }
        done += static_cast<size_t>(put);
    }
    return done;
}

std::string OsPath(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

cOsFile::~cOsFile()
{
    Close();
}

bool cOsFile::Open(const std::string& path, int disposition, bool read, bool write)
{
    Close();
    const int flags = OpenFlags(disposition, read, write);
    do
        m_fd = ::open(OsPath(path).c_str(), flags, 0644);
    while (m_fd < 0 && errno == EINTR);
    m_error = m_fd < 0 ? errno : 0;
    m_position = 0;
    if (m_fd >= 0)
    {
        // Opening a folder read-only succeeds on POSIX, so fstat rejects it here and reports
        // EISDIR.
        struct stat info {};
        if (::fstat(m_fd, &info) == 0 && S_ISDIR(info.st_mode))
        {
            Close();
            m_error = EISDIR;
        }
    }
    return m_fd >= 0;
}

void cOsFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_position = -1;
}

int64_t cOsFile::Read(void* buffer, size_t count)
{
    auto* p = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count)
    {
        const ssize_t got = ::read(m_fd, p + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            m_error = errno;
            m_position = -1;
            // Bytes already read are still returned, but the offset is no longer tracked.
            return done > 0 ? static_cast<int64_t>(done) : -1;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    if (m_position >= 0)
        m_position += static_cast<int64_t>(done);
    return static_cast<int64_t>(done);
}

int64_t cOsFile::Write(const void* buffer, size_t count)
{
    const size_t done = OsWriteAll(m_fd, buffer, count);
    if (done < count)
    {
        m_error = errno;
        m_position = -1;
        return done > 0 ? static_cast<int64_t>(done) : -1;
    }
    if (m_position >= 0)
        m_position += static_cast<int64_t>(done);
    return static_cast<int64_t>(done);
}

int64_t cOsFile::Seek(int64_t offset, int whence)
{
    // This shortcut applies only to an absolute seek to the tracked offset. An unknown offset (-1)
    // always reaches lseek.
    if (whence == 0 && m_position >= 0 && offset == m_position && m_fd >= 0)
        return m_position;
    // Any whence other than 0 or 1 is taken as the end.
    const int how = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(m_fd, static_cast<off_t>(offset), how);
    if (position < 0)
        m_error = errno;
    // A failed lseek returns -1, which also marks the offset as unknown.
    m_position = position;
    return position;
}

int64_t cOsFile::Size() const
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
    {
        m_error = errno;
        return -1;
    }
    return info.st_size;
}

bool cOsFile::Truncate(int64_t size)
{
    if (::ftruncate(m_fd, static_cast<off_t>(size)) == 0)
        return true;
    m_error = errno;
    return false;
}

bool cOsFile::Sync()
{
    if (::fsync(m_fd) == 0)
        return true;
    m_error = errno;
    return false;
}
