/*
 * A thin file-system layer over the Os platform calls. It covers a process-wide folder stack for
 * changing and restoring the current directory, joining paths, creating folders with their
 * parents, moves and atomic writes, the XDG data folder and the executable folder, and starting a
 * detached opener for web addresses or existing files. The folder stack, the opener name and the
 * current-directory copy are function-local objects made with new and never deleted, so they can
 * still be used while static objects are destroyed.
 */
#include "engine/core/io/FileSystem.h"

#include "engine/core/text/StringEncoding.h"
#include "engine/core/io/cFilePath.h"
#include "engine/core/cLogger.h"
#include "platform/os/OsFile.h"
#include "platform/os/OsFileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

std::vector<std::string>& FolderStack()
{
    static auto* stack = new std::vector<std::string>();
    return *stack;
}

std::string& ShellOpenProgram()
{
    static auto* program = new std::string("xdg-open");
    return *program;
}

// Constant-initialised and trivially destroyed: a link opened on the way out still counts.
constinit std::atomic<uint64_t> g_shellOpens{0};

std::string WithoutTrailingSeparators(std::string path)
{
    // Stops at one character, so "/" stays the root instead of becoming empty. Example: "a/b//"
    // becomes "a/b".
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

bool IsWebAddress(const std::string& target)
{
    // rfind from position 0 only matches at the start, so this is a prefix test that ignores case.
    const std::string lower = ToLower(target);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

} // namespace

const std::string& GetCurrentDirectoryPath()
{
    // The same string is overwritten at each call, so a reference kept from an earlier call sees
    // the newest value.
    static auto* current = new std::string();
    *current = OsGetCurrentFolder();
    return *current;
}

void SetCurrentDirectoryPath(const std::string& path)
{
    OsSetCurrentFolder(path);
}

void PushCurrentDirectory(const std::string& path)
{
    // The current folder is saved before the change, so that PopCurrentDirectory can return to it.
    FolderStack().push_back(OsGetCurrentFolder());
    OsSetCurrentFolder(path);
}

void PopCurrentDirectory()
{
    auto& stack = FolderStack();
    if (stack.empty())
        return;
    // The folder is restored before its entry is popped.
    OsSetCurrentFolder(stack.back());
    stack.pop_back();
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // Examples: ("a", "b") gives "a/b", ("a/", "b") gives "a/b", and ("", "b") gives "b".
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

bool CreateDirectoryPath(const std::string& path)
{
    const std::string folder = WithoutTrailingSeparators(path);
    if (folder.empty() || OsIsFolder(folder))
        return true;
    // Missing parents are created first by recursion. The recursive result is ignored, because the
    // final check below decides the answer.
    const std::string parent = cFilePath(folder).GetFolder();
    if (!parent.empty() && !OsIsFolder(parent))
        CreateDirectoryPath(parent);
    // Another process may have made it in the meantime; what counts is that it exists.
    return OsMakeFolder(folder) || OsIsFolder(folder);
}

void RemoveFile(const std::string& path)
{
    OsRemoveFile(path);
}

bool MoveFileByCopy(const std::string& from, const std::string& to)
{
    if (OsRenameFile(from, to))
        return true;
    if (!OsCopyFile(from, to))
        return false;
    // The result reflects whether the source was removed after the copy.
    return OsRemoveFile(from);
}

bool WriteFileAtomically(const std::string& path, const void* bytes, size_t size)
{
    if (OsReplaceFile(path, bytes, size))
        return true;
    LOG_ERROR("Could not write file: %s error: %s", path.c_str(), std::strerror(errno));
    return false;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

std::string GetAppDataFolder()
{
    std::string folder;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the base-directory rules and must be ignored.
    if (dataHome && dataHome[0] == '/')
    {
        folder = dataHome;
    }
    else
    {
        const std::string home = OsHomeFolder();
        if (home.empty())
            return {};
        // Example: a home folder "/home/u" gives "/home/u/.local/share".
        folder = home + "/.local/share";
    }
    // Trailing separators are removed before the folder is created, so the returned string matches
    // the folder that was checked.
    folder = WithoutTrailingSeparators(folder);
    return CreateDirectoryPath(folder) ? folder : std::string();
}

std::string GetExecutableFolder()
{
    const std::string path = OsExecutablePath();
    // Example: "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and a name without "/" comes
    // back unchanged.
    const size_t separator = path.rfind('/');
    if (separator == std::string::npos)
        return path;
    return separator == 0 ? "/" : path.substr(0, separator);
}

std::string CurrentTimeString()
{
    return OsTimeString(std::time(nullptr));
}

bool ShellOpen(const std::string& target)
{
    std::string argument;
    // Web addresses are checked first and passed on as they are. Only other targets are checked
    // against the file system.
    if (IsWebAddress(target))
        argument = target;
    else if (OsIsFile(target))
        // A name starting with "-" would otherwise be read as an option of the opener.
        argument = target[0] == '-' ? "./" + OsPath(target) : OsPath(target);
    if (argument.empty())
    {
        LOG_WARNING("Refusing to open \"%s\": neither a web address nor an existing file", target.c_str());
        return false;
    }
    // The counter only grows when the spawn succeeded.
    if (OsSpawnDetached(ShellOpenProgram(), argument))
    {
        ++g_shellOpens;
        return true;
    }
    LOG_ERROR("Could not start %s: %s", ShellOpenProgram().c_str(), std::strerror(errno));
    return false;
}

void SetShellOpenProgram(const std::string& program)
{
    ShellOpenProgram() = program;
}

uint64_t CountShellOpens()
{
    return g_shellOpens;
}
