#include "platform/crash/LoadedModules.h"

#include "platform/crash/cCrashText.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kReadBufferSize = 8192;
constexpr size_t kMaxTableModules = 512;
constexpr size_t kMaxTableMappings = 4096;

struct cMapping
{
    uint64_t start;
    uint64_t end;
    uint32_t module;
};

// The table the fault path searches; static because the fault path may not allocate.
cLoadedModule s_tableModules[kMaxTableModules];
size_t s_tableModuleCount = 0;
cMapping s_tableMappings[kMaxTableMappings];
size_t s_tableMappingCount = 0;
char s_mainModule[kModulePathMax];

bool TextEquals(const char* a, const char* b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

const char* ParseHex(const char* p, const char* end, uint64_t& value)
{
    value = 0;
    for (; p < end; ++p)
    {
        const char c = *p;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return p;
}

// One line of the map: "start-end perms offset dev inode   path". Only mappings of files are of interest.
bool ParseMapLine(const char* line, const char* end, uint64_t& start, uint64_t& stop, const char*& path)
{
    const char* p = ParseHex(line, end, start);
    if (p >= end || *p != '-')
        return false;
    p = ParseHex(p + 1, end, stop);
    // Skip permissions, offset, device and inode.
    for (int field = 0; field < 4; ++field)
    {
        while (p < end && *p == ' ')
            ++p;
        while (p < end && *p != ' ')
            ++p;
    }
    while (p < end && *p == ' ')
        ++p;
    if (p >= end || *p != '/')
        return false;
    path = p;
    return true;
}

// Opens "/proc/<pid>/maps" (the own process's for 0); -1 when it cannot be read.
int OpenMaps(pid_t processId)
{
    char name[64] = "/proc/self/maps";
    if (processId != 0)
    {
        cCrashText text;
        text.Append("/proc/");
        text.AppendDec(processId, 1);
        text.Append("/maps");
        CrashTextCopy(name, sizeof(name), text.Get());
    }
    return ::open(name, O_RDONLY | O_CLOEXEC);
}

// Visits the file mappings among the complete lines of the buffer and returns where the unfinished rest starts.
// `skipping` drops the first line: it is the tail of one too long for the buffer.
template <class Visit>
size_t VisitCompleteLines(char* buffer, size_t filled, bool& skipping, Visit& visit)
{
    size_t lineStart = 0;
    for (size_t i = 0; i < filled; ++i)
    {
        if (buffer[i] != '\n')
            continue;
        buffer[i] = '\0';
        uint64_t start = 0, stop = 0;
        const char* path = nullptr;
        if (!skipping && ParseMapLine(buffer + lineStart, buffer + i, start, stop, path))
            visit(start, stop, path);
        skipping = false;
        lineStart = i + 1;
    }
    return lineStart;
}

// Calls visit(start, end, path) for every file mapping of the process, in address order. The path is
// terminated in place; lines too long for the buffer are skipped.
template <class Visit>
bool ForEachFileMapping(pid_t processId, Visit visit)
{
    const int fd = OpenMaps(processId);
    if (fd < 0)
        return false;

    static char buffer[kReadBufferSize];
    size_t filled = 0;
    bool skipping = false;
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer + filled, sizeof(buffer) - 1 - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
        const size_t lineStart = VisitCompleteLines(buffer, filled, skipping, visit);
        // Keep the unfinished line; a line that fills the whole buffer is dropped up to its end.
        if (lineStart == 0 && filled == sizeof(buffer) - 1)
        {
            skipping = true;
            filled = 0;
            continue;
        }
        for (size_t i = lineStart; i < filled; ++i)
            buffer[i - lineStart] = buffer[i];
        filled -= lineStart;
    }
    ::close(fd);
    return true;
}

} // namespace

const char* ModuleBaseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; p && *p; ++p)
    {
        if (*p == '/' || *p == '\\')
            base = p + 1;
    }
    return base ? base : "";
}

bool ListLoadedModules(pid_t processId, size_t capacity, cLoadedModule* modules, size_t& count)
{
    count = 0;
    // Mappings of one file follow each other in the map; comparing with the previous path alone keeps the count
    // the same whatever the capacity.
    static char lastPath[kModulePathMax];
    lastPath[0] = '\0';
    size_t found = 0;
    const bool read = ForEachFileMapping(processId, [&](uint64_t start, uint64_t, const char* path) {
        if (TextEquals(lastPath, path))
            return;
        CrashTextCopy(lastPath, sizeof(lastPath), path);
        if (modules && found < capacity)
        {
            modules[found].base = start;
            CrashTextCopy(modules[found].path, sizeof(modules[found].path), path);
        }
        ++found;
    });
    if (!read)
        return false;
    count = found;
    if (capacity != 0 && found > capacity)
    {
        errno = ENOBUFS;
        return false;
    }
    return true;
}

bool RefreshModuleTable()
{
    s_tableModuleCount = 0;
    s_tableMappingCount = 0;
    const ssize_t length = ::readlink("/proc/self/exe", s_mainModule, sizeof(s_mainModule) - 1);
    s_mainModule[length > 0 ? length : 0] = '\0';

    return ForEachFileMapping(0, [](uint64_t start, uint64_t stop, const char* path) {
        uint32_t module = 0;
        while (module < s_tableModuleCount && !TextEquals(s_tableModules[module].path, path))
            ++module;
        if (module == s_tableModuleCount)
        {
            if (s_tableModuleCount == kMaxTableModules)
                return;
            s_tableModules[module].base = start;
            CrashTextCopy(s_tableModules[module].path, kModulePathMax, path);
            ++s_tableModuleCount;
        }
        if (s_tableMappingCount < kMaxTableMappings)
            s_tableMappings[s_tableMappingCount++] = {start, stop, module};
    });
}

const cLoadedModule* FindModuleByAddress(uint64_t address)
{
    for (size_t i = 0; i < s_tableMappingCount; ++i)
    {
        if (address >= s_tableMappings[i].start && address < s_tableMappings[i].end)
            return &s_tableModules[s_tableMappings[i].module];
    }
    return nullptr;
}

const char* MainModulePath()
{
    return s_mainModule;
}
