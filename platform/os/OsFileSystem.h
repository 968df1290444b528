#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

// Folders, masks and whole-file operations over POSIX. Paths may use "\" between folders (OsPath turns it into
// "/"). Failures return false with errno set; nothing here logs.

struct OsFolderEntry
{
    std::string name;
    bool isFolder = false;
};

// Windows wild-card rules: "*" any run, "?" one character, letters compared without case (ASCII), and a mask
// that matches the name with a dot appended also matches a name without a dot ("*.*" lists "readme").
bool OsMaskMatches(const std::string& mask, const std::string& name);
// Entries of `folder` (empty: the current folder) whose names match `mask`; never "." or "..". An unreadable or
// missing folder gives none.
std::vector<OsFolderEntry> OsListFolder(const std::string& folder, const std::string& mask);

std::string OsGetCurrentFolder();
bool OsSetCurrentFolder(const std::string& path);
bool OsIsFolder(const std::string& path);
// A regular file (links followed).
bool OsIsFile(const std::string& path);
bool OsMakeFolder(const std::string& path);
bool OsRemoveFile(const std::string& path);
bool OsRenameFile(const std::string& from, const std::string& to);

// Replaces the file at `path` so that a reader sees either all of the old bytes or all of the new ones: a
// temporary file in the same folder is written and synced, renamed over the target, and the folder synced. On
// failure the temporary is removed and the old file is untouched.
bool OsReplaceFile(const std::string& path, const void* bytes, size_t size);
// Copies `from` over `to` the same way.
bool OsCopyFile(const std::string& from, const std::string& to);

// $HOME, else the password database's home folder; empty when neither gives one.
std::string OsHomeFolder();
// Absolute path of the running program; empty when the system does not tell.
std::string OsExecutablePath();
// `when` as local time in the fixed ctime form ("Sat Dec 12 06:51:35 2026\n"); empty when it cannot be formatted.
std::string OsTimeString(std::time_t when);
// Starts `program` with exactly one argument, without a shell, and reaps it in the background.
bool OsSpawnDetached(const std::string& program, const std::string& argument);
