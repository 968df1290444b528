/*
 * Implements the folder, mask and whole-file helpers over POSIX calls, passing each path through
 * OsPath first. Mask matching splits both mask and name into characters by UTF-8 lead byte, folds
 * ASCII case, and runs a greedy wild-card match. Whole-file writes go through cReplacement: a
 * hidden temporary in the target's folder is written, synced, closed and renamed over the target.
 * OsReplaceFile and OsCopyFile therefore differ only in where the bytes come from. Failures leave
 * errno describing the cause, and cReplacement's destructor preserves it.
 */
#include "platform/os/OsFileSystem.h"

#include "platform/os/OsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t kCopyChunk = 1048576;

char32_t FoldAscii(char32_t c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

// Characters by UTF-8 lead bytes, so that "?" stands for one character, not one byte. Malformed bytes pass
// as single characters: names are matched, never decoded for display.
std::u32string Characters(const std::string& text)
{
    std::u32string chars;
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Lead bytes below 0xC0, which are ASCII or stray continuation bytes, count as one byte. A
        // sequence cut off by the end of the text also counts as one.
        size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length > text.size())
            length = 1;
        char32_t c = 0;
        // The bytes are packed, not decoded. Only single-byte values can fall in 'A'..'Z', so
        // folding touches only ASCII letters.
        for (size_t k = 0; k < length; ++k)
            c = (c << 8) | static_cast<unsigned char>(text[i + k]);
        chars.push_back(FoldAscii(c));
        i += length;
    }
    return chars;
}

// Greedy match with one backtrack point: the last "*" seen.
bool Matches(const std::u32string& mask, const std::u32string& name)
{
    size_t m = 0;
    size_t n = 0;
    size_t starMask = std::u32string::npos;
    size_t starName = 0;
    while (n < name.size())
    {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n]))
        {
            ++m;
            ++n;
        }
        else if (m < mask.size() && mask[m] == U'*')
        {
            // The star is recorded and first tried as matching nothing; a later mismatch comes
            // back to it.
            starMask = m++;
            starName = n;
        }
        else if (starMask != std::u32string::npos)
        {
            // On backtrack, the last star swallows one more name character. For mask "*.txt" and
            // name "a.txt", '.' fails against 'a', so the star takes "a" and the rest matches.
            m = starMask + 1;
            n = ++starName;
        }
        else
        {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (m < mask.size() && mask[m] == U'*')
        ++m;
    return m == mask.size();
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the rename itself has already happened.
    ::fsync(fd);
    ::close(fd);
}

// A temporary file next to the target that becomes the target on Commit and disappears otherwise.
class cReplacement
{
public:
    explicit cReplacement(const std::string& target) : m_target(OsPath(target))
    {
        // The temporary sits in the target's own folder so that rename stays on one file system.
        // The leading dot hides it from listings.
        m_temp = FolderOf(m_target) + "/." + NameOf(m_target) + ".XXXXXX";
        m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
        if (m_fd < 0)
            return;
        m_pending = true;
        // mkostemp creates the file with mode 0600, so an existing target's permission bits are
        // carried over, and 0644 is used otherwise.
        struct stat old {};
        ::fchmod(m_fd, ::stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    }

    ~cReplacement()
    {
        // Closing and unlinking may change errno, and the failure reason the caller reads must
        // survive the cleanup.
        const int error = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_pending)
            ::unlink(m_temp.c_str());
        errno = error;
    }

    cReplacement(const cReplacement&) = delete;
    cReplacement& operator=(const cReplacement&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    bool Write(const void* bytes, size_t size) { return OsWriteAll(m_fd, bytes, size) == size; }

    bool Commit()
    {
        // Syncing before the rename puts the new bytes on disk before the name can point to them.
        if (::fsync(m_fd) != 0)
            return false;
        const int fd = m_fd;
        // The descriptor is cleared before closing so the destructor never closes it a second
        // time, even when close fails.
        m_fd = -1;
        if (::close(fd) != 0)
            return false;
        // On failure m_pending stays set, so the destructor removes the temporary and the target
        // keeps its old bytes.
        if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
            return false;
        m_pending = false;
        SyncFolder(FolderOf(m_target));
        return true;
    }

private:
    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    bool m_pending = false; // the temporary exists and must go unless it became the target
};

} // namespace

bool OsMaskMatches(const std::string& mask, const std::string& name)
{
    const std::u32string m = Characters(mask);
    if (Matches(m, Characters(name)))
        return true;
    // A name without a dot gets a second try with one appended, which is how a mask ending in ".*"
    // reaches dotless names.
    return name.find('.') == std::string::npos && Matches(m, Characters(name + "."));
}

std::vector<OsFolderEntry> OsListFolder(const std::string& folder, const std::string& mask)
{
    std::vector<OsFolderEntry> entries;
    const std::string where = folder.empty() ? "." : OsPath(folder);
    DIR* dir = ::opendir(where.c_str());
    if (!dir)
        return entries;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !OsMaskMatches(mask, name))
            continue;
        // OsIsFolder uses stat, so a link to a folder counts as a folder.
        entries.push_back({name, OsIsFolder(where + "/" + name)});
    }
    ::closedir(dir);
    return entries;
}

std::string OsGetCurrentFolder()
{
    // getcwd with a null buffer allocates one of the needed size, which std::free releases here.
    std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    return path ? std::string(path.get()) : std::string();
}

bool OsSetCurrentFolder(const std::string& path)
{
    return ::chdir(OsPath(path).c_str()) == 0;
}

bool OsIsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(OsPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool OsIsFile(const std::string& path)
{
    struct stat info {};
    return ::stat(OsPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool OsMakeFolder(const std::string& path)
{
    return ::mkdir(OsPath(path).c_str(), 0755) == 0;
}

bool OsRemoveFile(const std::string& path)
{
    return ::unlink(OsPath(path).c_str()) == 0;
}

bool OsRenameFile(const std::string& from, const std::string& to)
{
    return ::rename(OsPath(from).c_str(), OsPath(to).c_str()) == 0;
}

bool OsReplaceFile(const std::string& path, const void* bytes, size_t size)
{
    cReplacement replacement(path);
    return replacement.IsOpen() && replacement.Write(bytes, size) && replacement.Commit();
}

bool OsCopyFile(const std::string& from, const std::string& to)
{
    cOsFile source;
    if (!source.Open(from, cOsFile::OPEN_EXISTING, true, false))
    {
        // cOsFile keeps the failure in LastError, which is copied back to errno for this
        // function's callers.
        errno = source.LastError();
        return false;
    }
    cReplacement replacement(to);
    if (!replacement.IsOpen())
        return false;
    const std::unique_ptr<char[]> buffer(new char[kCopyChunk]);
    for (;;)
    {
        // Read fills the whole chunk unless it reaches the end, so 0 means the source is
        // exhausted.
        const int64_t got = source.Read(buffer.get(), kCopyChunk);
        if (got < 0)
        {
            errno = source.LastError();
            return false;
        }
        if (got == 0)
            break;
        if (!replacement.Write(buffer.get(), static_cast<size_t>(got)))
            return false;
    }
    return replacement.Commit();
}

std::string OsHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    passwd entry {};
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r returns 0 with found left null when the user has no entry.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string OsExecutablePath()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink does not terminate the text, and a length that fills the buffer may have been cut
    // short, so that case gives an empty result.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer))
        return {};
    return std::string(buffer, static_cast<size_t>(length));
}

std::string OsTimeString(std::time_t when)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local {};
    if (!::localtime_r(&when, &local))
        return {};
    const long year = 1900L + local.tm_year;
    // This keeps both table indices in range and the year at four digits, so the text fits the
    // 32-byte buffer.
    if (year < 0 || year > 9999 || local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 || local.tm_mon > 11)
        return {};
    char text[32];
    std::snprintf(text, sizeof(text), "%s %s %2d %02d:%02d:%02d %ld\n", kDays[local.tm_wday], kMonths[local.tm_mon],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, year);
    return text;
}

bool OsSpawnDetached(const std::string& program, const std::string& argument)
{
    // argv needs writable strings, so copies are made.
    std::string programCopy = program;
    std::string argumentCopy = argument;
    char* argv[] = {programCopy.data(), argumentCopy.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error instead of setting errno.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0)
    {
        errno = error;
        return false;
    }
    // The child outlives the call; a waiter keeps it from lingering as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
    return true;
}
