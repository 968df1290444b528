#pragma once

#include "engine/core/io/cFilePath.h"

#include <string>
#include <vector>

// Lists the folders and files that match a wild-card mask, without recursion and in the file system's order.
// Masks follow the Windows rules (case-insensitive, "*" and "?", "*.*" also matches names without a dot) and may
// carry a folder part ("data\*.xml"); that folder is searched, but its path is not put in front of the names.
class cFileFinder
{
public:
    // With `fullPaths`, the files get the current folder in front of their names.
    explicit cFileFinder(const std::string& mask, bool fullPaths = false);

    // Empties both lists and searches again.
    void Find();

    const std::vector<std::string>& GetFolders() const { return m_folders; }
    const std::vector<cFilePath>& GetFiles() const { return m_files; }
    // Whether anything matched, file or folder.
    bool HasFound() const { return !m_folders.empty() || !m_files.empty(); }

private:
    std::string m_mask;
    std::vector<std::string> m_folders;
    std::vector<cFilePath> m_files;
    bool m_fullPaths;
};
