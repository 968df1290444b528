#include "engine/core/io/cWin32File.h"

#include "engine/core/io/cFileStream.h"
#include "engine/core/cLogger.h"

#include <cstring>

// Sharing bits have no counterpart here: POSIX files are never locked against other openers.
cWin32File::cWin32File(const std::string& path, int mode, int access, int /*sharing*/)
{
    const bool read = (access & cFileStream::ACCESS_READ) != 0;
    const bool write = (access & cFileStream::ACCESS_WRITE) != 0;
    const int disposition = mode >= cOsFile::CREATE_ALWAYS && mode <= cOsFile::OPEN_EXISTING
                                ? mode
                                : static_cast<int>(cOsFile::OPEN_EXISTING);
    if (!m_file.Open(path, disposition, read, write))
    {
        // The number alone ("error: d") reads like a message cut short: the system's words follow it.
        const int error = m_file.LastError();
        LOG_ERROR("Could not open file: %s error: %x (%s)", path.c_str(), static_cast<unsigned>(error),
                  std::strerror(error));
    }
}
