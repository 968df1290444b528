/*
 * Opens the file read-only, maps its whole length privately and keeps only the address and size.
 * Unmap gives them back and the destructor calls it, so one object holds at most one mapping.
 */
#include "platform/os/OsMappedFile.h"

#include "platform/os/OsFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

cOsMappedFile::~cOsMappedFile()
{
    Unmap();
}

bool cOsMappedFile::Map(const std::string& path)
{
    Unmap();
    const int fd = ::open(OsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status{};
    void* mapped = MAP_FAILED;
    // A zero-size file is never mapped: mapped stays MAP_FAILED and Map returns false.
    if (::fstat(fd, &status) == 0 && status.st_size > 0)
        mapped = ::mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping keeps the file; the descriptor is not needed past this point.
    ::close(fd);
    if (mapped == MAP_FAILED)
        return false;
    m_data = static_cast<const uint8_t*>(mapped);
    m_size = static_cast<size_t>(status.st_size);
    return true;
}

void cOsMappedFile::Unmap()
{
    if (m_data)
        ::munmap(const_cast<uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}
