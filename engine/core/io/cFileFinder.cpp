/*
 * Splits the mask at its last separator and lists that folder with the name part. Each entry goes
 * into the folder list or the file list, and only files get the current folder in front, ending in
 * '/'.
 */
#include "engine/core/io/cFileFinder.h"

#include "platform/os/OsFileSystem.h"

cFileFinder::cFileFinder(const std::string& mask, bool fullPaths) : m_mask(mask), m_fullPaths(fullPaths)
{
    Find();
}

void cFileFinder::Find()
{
    m_folders.clear();
    m_files.clear();
    std::string prefix;
    if (m_fullPaths)
    {
        prefix = OsGetCurrentFolder();
        if (prefix.empty() || prefix.back() != '/')
            prefix += '/';
    }
    const size_t separator = m_mask.find_last_of("/\\");
    std::string folder;
    std::string nameMask = m_mask;
    if (separator != std::string::npos)
    {
        // A mask like "/x*" has its separator at index 0, so the folder is "/" rather than an
        // empty string.
        folder = separator == 0 ? "/" : m_mask.substr(0, separator);
        nameMask = m_mask.substr(separator + 1);
    }
    for (const auto& entry : OsListFolder(folder, nameMask))
    {
        if (entry.isFolder)
            m_folders.push_back(entry.name);
        else
            m_files.emplace_back(prefix + entry.name);
    }
}
