#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// File-system services over the platform layer. Paths are UTF-8; "/" and "\" both separate folders. Only
// WriteFileAtomically and ShellOpen log: the log's own rotation moves files through these functions.

// The current folder, read anew at every call into one process-wide copy.
const std::string& GetCurrentDirectoryPath();
void SetCurrentDirectoryPath(const std::string& path);
// Remembers the current folder on the folder stack and changes to `path`; pair with PopCurrentDirectory.
void PushCurrentDirectory(const std::string& path);
// Returns to the folder on top of the stack; with an empty stack nothing happens.
void PopCurrentDirectory();

// `folder` + "/" + `name`, without a second separator when the folder already ends in one (or is empty).
std::string JoinPath(const std::string& folder, const std::string& name);
// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateDirectoryPath(const std::string& path);
void RemoveFile(const std::string& path);
// Moves `from` onto `to`, replacing it: a rename where possible, else a complete copy followed by the deletion
// of the source. The source is never deleted unless the copy completed. Returns whether the source is gone.
bool MoveFileByCopy(const std::string& from, const std::string& to);
// Replaces `path` with `bytes` so that a crash or failure leaves either the old or the new file, never a mix;
// a failure keeps the old file, is logged and returns false.
bool WriteFileAtomically(const std::string& path, const void* bytes, size_t size);
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// $XDG_DATA_HOME, else ~/.local/share; created when missing; empty when there is none or it cannot be made.
std::string GetAppDataFolder();
// Folder of the running program, without a trailing separator.
std::string GetExecutableFolder();
// Local time in the fixed ctime form with its line feed; empty when it cannot be formatted.
std::string CurrentTimeString();

// Opens an http(s) address or an existing file with the desktop's opener (never through a shell). Anything
// else is refused with a log line.
bool ShellOpen(const std::string& target);
// The opener program ("xdg-open"); tests put a recorder in its place.
void SetShellOpenProgram(const std::string& program);
// How many openers ShellOpen has started in this process. The opener runs detached, so whether a call started one is
// known at the call, never by waiting for the opener to show itself: a test that asks "did nothing open?" compares
// this count before and after.
uint64_t CountShellOpens();
