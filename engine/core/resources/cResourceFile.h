#pragma once

#include <memory>
#include <string>
#include <vector>

class cFilePath;
class cOsMappedFile;
class cResource;
class cStream;
struct cArchiveLists;

// One resource source: a folder tree scanned at once, or an "RDFZ" archive whose entries are read lazily.
// Owns the resources it made; its destruction unregisters and deletes them.
class cResourceFile
{
public:
    explicit cResourceFile(const std::string& path);
    ~cResourceFile();
    cResourceFile(const cResourceFile&) = delete;
    cResourceFile& operator=(const cResourceFile&) = delete;

    // Opens the path: a file is read as an archive, a folder is scanned; anything else leaves the source empty.
    void Load(const std::string& path);
    // Scans one folder level below the current folder ("" = the current folder itself), subfolders first.
    void ScanFolder(const std::string& folder);
    // Appends the resource (taking ownership) and registers it by name.
    void AddResource(cResource* resource);
    // Writes the source as an archive: mode 0 default method, 1 smallest, 2 stored. The target is cut to
    // size 0 first; false (with a log line) when the archive would pass 4 GiB.
    bool Save(cStream& target, int mode);

    const std::vector<std::unique_ptr<cResource>>& GetResources() const { return m_resources; }

private:
    bool OpenArchive(const std::string& path);
    bool ReadArchiveHeader(cStream& archive, cArchiveLists& lists);
    void MakeFileResources(const cFilePath& file);

    std::vector<std::unique_ptr<cResource>> m_resources;
    std::string m_currentFolder;
    int m_scanDepth = 0;
    std::unique_ptr<cStream> m_archiveStream;
    // The archive's bytes in memory when it could be mapped (the entries then read from there).
    std::unique_ptr<cOsMappedFile> m_archiveMapping;
};
