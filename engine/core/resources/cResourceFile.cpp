/*
 * Turns one source, either an archive file or a folder tree, into resources that it owns and
 * registers by name, and can write those resources back out as an archive. Load chooses the path:
 * a folder is scanned depth-first while the process's current directory follows the scan, and each
 * file becomes a resource by its extension, or a resource list becomes the resources it declares.
 * An archive is checked piece by piece (identifier, size, packed header of method, kind and name
 * lists, entry table) before any resource is made. Archive resources read through entry windows on
 * the kept file stream or its memory mapping. Save writes the layout that ReadArchiveHeader and
 * ReadEntries read.
 */
#include "engine/core/resources/cResourceFile.h"

#include "engine/core/resources/ArchiveFormat.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/resources/cArchiveEntryStream.h"
#include "engine/core/resources/cArchiver.h"
#include "engine/core/io/cFileFinder.h"
#include "engine/core/io/cFilePath.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "platform/os/OsMappedFile.h"
#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

// The source name the log gives for the archive messages (see LOG_AT).
constexpr const char* kResourceFileSource = "source\\Resources\\cResourceFile";
// Files with this extension are resource lists, which may declare several resources instead of
// becoming one.
constexpr const char* kResourceListExtension = "resource";
// Deeper trees than this are a folder link pointing back up, not content.
constexpr int kMaxFolderDepth = 64;
// Entry windows seek with signed 32-bit offsets.
constexpr uint64_t kMaxArchiveBytes = std::numeric_limits<int32_t>::max();

// Clears target, copies up to count bytes and rewinds target so it can be parsed from the start; a
// short stream yields false, e.g. 10 bytes asked for with 6 left.
bool ReadBytes(cStream& stream, uint32_t count, cMemoryStream& target)
{
    target.SetSize(0);
    target.WriteFromStream(stream, count);
    target.Seek(0, cStream::ORIGIN_BEGIN);
    return target.GetSize() == count;
}

// Gives the list's size when the item is absent; Save adds every name, kind and method before it
// looks them up.
uint32_t IndexOf(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<uint32_t>(std::find(list.begin(), list.end(), item) - list.begin());
}

// A linear search, so the lists keep the order in which items were first seen, and that order
// gives the indices.
void AddUnique(std::vector<std::string>& list, const std::string& item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// Encodes every entry into one buffer and writes it in a single call; an empty table writes
// nothing.
void WriteTable(cStream& target, const std::vector<cArchiveEntry>& entries)
{
    std::vector<uint8_t> table(entries.size() * kArchiveEntryBytes);
    for (size_t i = 0; i < entries.size(); ++i)
        EncodeArchiveEntry(entries[i], table.data() + i * kArchiveEntryBytes);
    if (!table.empty())
        target.Write(table.data(), static_cast<uint32_t>(table.size()));
}

// Reads the entry table after the header; every entry is checked against the lists and the file's size.
bool ReadEntries(cStream& file, const std::string& path, const cArchiveLists& lists, uint64_t fileSize,
                 std::vector<cArchiveEntry>& entries)
{
    // The count is checked against what the rest of the file could hold before count *
    // kArchiveEntryBytes bytes are read.
    uint32_t count = 0;
    if (!StreamReadU32(file, count) || count > MaxArchiveEntries(file.Tell(), fileSize))
    {
        LOG_ERROR("Archive %s: entry count out of range", path.c_str());
        return false;
    }
    cMemoryStream table;
    if (!ReadBytes(file, count * kArchiveEntryBytes, table))
        return false;
    // CheckArchiveEntry returns null for a good entry and otherwise the fault text; the first bad
    // entry rejects the whole archive.
    entries.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        entries[i] = DecodeArchiveEntry(table.GetData() + i * kArchiveEntryBytes);
        if (const char* fault = CheckArchiveEntry(entries[i], lists, fileSize))
        {
            LOG_ERROR("Archive %s: entry %u: %s", path.c_str(), i, fault);
            return false;
        }
    }
    return true;
}

// Only the identifier is written raw. The three lists are packed by the same mode as the entries
// and written after the method used and their packed size, in the order ReadArchiveHeader reads
// them back.
void WriteHeader(cStream& target, const cArchiveLists& lists, int mode)
{
    StreamWriteU32(target, kArchiveIdentifier);
    cMemoryStream header;
    SaveWriteStringVector(header, lists.methods);
    SaveWriteStringVector(header, lists.kinds);
    SaveWriteStringVector(header, lists.names);
    cMemoryStream packedHeader;
    std::string headerMethod;
    cArchiver::GetInstance()->Pack(header, packedHeader, mode, headerMethod);
    SaveWriteString(target, headerMethod);
    StreamWriteU32(target, packedHeader.GetSize());
    target.WriteFromStream(packedHeader, cStream::kWholeStream);
}

// Resources from a list, and kinds that cannot give their bytes unloaded, are loaded for the copy.
void ReadBytesToSave(cResource& resource, cMemoryStream& raw)
{
    // Any other resource is acquired for the copy and then released, so one that was unloaded is
    // loaded and unloaded again.
    if (!resource.GetResourceInfo().declaredInList && resource.CanSaveUnloaded())
    {
        resource.ReadRawData(raw);
        return;
    }
    resource.Acquire();
    resource.ReadRawData(raw);
    ReleaseResource(&resource);
}

} // namespace

cResourceFile::cResourceFile(const std::string& path)
{
    Load(path);
}

// Names leave the registries before the resources are destroyed, and the resources go before the
// archive stream that their entry windows read from.
cResourceFile::~cResourceFile()
{
    for (auto& resource : m_resources)
        resource->UnregisterName();
    m_resources.clear();
    m_archiveStream.reset();
}

// The error_code overloads never throw: a path that does not exist is neither a file nor a folder
// and leaves the source without resources.
void cResourceFile::Load(const std::string& path)
{
    m_currentFolder.clear();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_regular_file(status))
    {
        OpenArchive(path);
        return;
    }
    if (!std::filesystem::is_directory(status))
        return;
    // The absolute path is taken before the directory changes, so that it can later be compared
    // with where the scan actually stands.
    const auto folder = std::filesystem::absolute(path, error);
    PushCurrentDirectory(path);
    // A folder that cannot be entered leaves us where we were, and scanning there would read the wrong tree.
    if (!error && std::filesystem::equivalent(GetCurrentDirectoryPath(), folder, error))
        ScanFolder("");
    else
        LOG_WARNING("Resource folder cannot be entered: %s", path.c_str());
    // Each push is matched by a pop, even when the folder could not be entered.
    PopCurrentDirectory();
}

// m_currentFolder holds the slash-joined path of the scanned folder relative to the root, e.g.
// "a/b". It is restored on every return so that sibling folders start from their parent.
void cResourceFile::ScanFolder(const std::string& folder)
{
    if (folder == ".svn")
        return;
    const std::string savedFolder = m_currentFolder;
    if (!folder.empty())
    {
        const std::string parent = GetCurrentDirectoryPath();
        PushCurrentDirectory(folder);
        if (GetCurrentDirectoryPath() == parent || m_scanDepth >= kMaxFolderDepth)
        {
            // A folder we cannot enter, or a link loop: scanning on would list the same folder again.
            LOG_WARNING("Resource folder skipped: %s/%s", parent.c_str(), folder.c_str());
            PopCurrentDirectory();
            return;
        }
        // Joins the folder onto the saved path: "" and "ui" give "ui", and "ui" and "icons" give
        // "ui/icons".
        m_currentFolder = savedFolder.empty() ? folder : savedFolder + "/" + folder;
    }
    ++m_scanDepth;

    // Subfolders are scanned before the files of this folder, and both are taken in sorted order.
    cFileFinder finder("*.*");
    // The file system's listing order is arbitrary here; sorting keeps which duplicate wins reproducible.
    std::vector<std::string> folders = finder.GetFolders();
    std::vector<cFilePath> files = finder.GetFiles();
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end(),
              [](const cFilePath& a, const cFilePath& b) { return a.GetFullPath() < b.GetFullPath(); });
    for (const auto& subfolder : folders)
        ScanFolder(subfolder);
    for (const auto& file : files)
        MakeFileResources(file);

    // Undoes the depth count and directory push made above, so the caller's folder is current
    // again.
    --m_scanDepth;
    if (!folder.empty())
        PopCurrentDirectory();
    m_currentFolder = savedFolder;
}

// The resource name is the lower-cased base name, so "Logo.PNG" and "logo.png" in different
// folders give the same name. The path is absolute, built from the current directory.
void cResourceFile::MakeFileResources(const cFilePath& file)
{
    cResourceManager* manager = cResourceManager::GetInstance();
    const std::string fullPath = GetCurrentDirectoryPath() + "/" + file.GetFullPath();
    const std::string resourceName = ToLower(file.GetBaseName());
    cResourceInfo info;
    info.path = fullPath;
    if (file.GetExtension() != kResourceListExtension)
    {
        AddResource(manager->CreateResourceByExtension(file.GetExtension(), resourceName, info));
        return;
    }
    // The manager fills this list with the resources that the file declares; release hands each
    // one to m_resources.
    std::vector<std::unique_ptr<cResource>> declared;
    manager->LoadResourceList(file, declared);
    if (declared.empty())
    {
        // A list that declares nothing is kept as its raw bytes under kind "data".
        AddResource(manager->CreateResource("data", resourceName, info));
        return;
    }
    for (auto& resource : declared)
        AddResource(resource.release());
}

// A null resource, e.g. from a kind that cannot be made, is skipped. Ownership is taken before the
// name is registered.
void cResourceFile::AddResource(cResource* resource)
{
    if (!resource)
        return;
    m_resources.emplace_back(resource);
    resource->RegisterName();
}

// The file stream is kept only after every check has passed, so a rejected archive leaves no
// stream and no resources behind.
bool cResourceFile::OpenArchive(const std::string& path)
{
    auto file = std::make_unique<cFileStream>(path, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ,
                                              cFileStream::SHARE_READ);
    if (!file->IsOpen())
    {
        LOG_AT(cLogger::LEVEL_ERROR, kResourceFileSource, 369, "cResourceFile::Load: Failed to create cStream");
        return false;
    }
    uint32_t identifier = 0;
    if (!StreamReadU32(*file, identifier) || identifier != kArchiveIdentifier)
    {
        LOG_AT(cLogger::LEVEL_ERROR, kResourceFileSource, 375, "cResourceFile::Load MAKE_ID dont match");
        return false;
    }
    const uint64_t fileSize = file->GetSize();
    // The limit makes every offset that passes the entry checks fit the signed 32-bit seeks of the
    // entry windows.
    if (fileSize > kMaxArchiveBytes)
    {
        LOG_ERROR("Archive %s is too large", path.c_str());
        return false;
    }
    cArchiveLists lists;
    if (!ReadArchiveHeader(*file, lists))
    {
        LOG_ERROR("Archive %s: damaged header", path.c_str());
        return false;
    }
    std::vector<cArchiveEntry> entries;
    if (!ReadEntries(*file, path, lists, fileSize, entries))
        return false;

    m_archiveStream = std::move(file);
    // Resources unpack straight from the mapping; an archive that cannot be mapped (or no longer has the size it
    // was checked at) is read through the file.
    m_archiveMapping = std::make_unique<cOsMappedFile>();
    // The mapping is dropped when its size differs from the size checked above, because entry
    // offsets were validated against that size.
    if (!m_archiveMapping->Map(path) || m_archiveMapping->Size() != fileSize)
        m_archiveMapping.reset();
    cResourceManager* manager = cResourceManager::GetInstance();
    for (const auto& entry : entries)
    {
        cResourceInfo info;
        // Each entry points at its own offset in the shared mapping, or reads through the shared
        // file stream when there is no mapping.
        const uint8_t* mapped = m_archiveMapping ? m_archiveMapping->Data() + entry.offset : nullptr;
        info.SetStream(new cArchiveEntryStream(*m_archiveStream, entry.offset, entry.size, mapped));
        // The list indices were checked by ReadEntries, so these lookups stay in range.
        info.method = lists.methods[entry.methodIndex];
        AddResource(manager->CreateResource(lists.kinds[entry.kindIndex], lists.names[entry.nameIndex], info));
    }
    return true;
}

// Every length and count below is bounded by the bytes left in its stream.
bool cResourceFile::ReadArchiveHeader(cStream& archive, cArchiveLists& lists)
{
    // The packed size may not exceed the bytes left, so a damaged size cannot make the read run
    // past the end of the file.
    std::string headerMethod;
    uint32_t packedSize = 0;
    if (!SaveReadString(archive, headerMethod) || !StreamReadU32(archive, packedSize) ||
        packedSize > archive.BytesLeft())
        return false;
    cMemoryStream packed;
    if (!ReadBytes(archive, packedSize, packed))
        return false;
    cMemoryStream header;
    if (!cArchiver::GetInstance()->Decompress(packed, header, headerMethod))
        return false;
    // Decompress leaves the position at the end of what it wrote, so the header is rewound before
    // the lists are read.
    header.Seek(0, cStream::ORIGIN_BEGIN);
    return SaveReadStringVector(header, lists.methods) && SaveReadStringVector(header, lists.kinds) &&
           SaveReadStringVector(header, lists.names);
}

// target is emptied first, so an existing longer file keeps no trailing bytes.
bool cResourceFile::Save(cStream& target, int mode)
{
    target.SetSize(0);
    target.Seek(0, cStream::ORIGIN_BEGIN);

    cArchiveLists lists;
    cArchiver* archiver = cArchiver::GetInstance();
    // The method list starts with "", so a stored entry has method index 0.
    archiver->GetMethodNames(lists.methods);
    for (const auto& resource : m_resources)
    {
        AddUnique(lists.names, resource->GetName());
        AddUnique(lists.kinds, resource->GetTypeName());
    }
    WriteHeader(target, lists, mode);

    // The table is written once as zeroed entries to reserve its space, then filled in after the
    // data is known. The first entry starts right after the table, e.g. at tablePos + 3 *
    // kArchiveEntryBytes for three resources.
    std::vector<cArchiveEntry> entries(m_resources.size());
    StreamWriteU32(target, static_cast<uint32_t>(entries.size()));
    const uint32_t tablePos = target.Tell();
    WriteTable(target, entries);
    uint64_t position = static_cast<uint64_t>(tablePos) + entries.size() * kArchiveEntryBytes;

    for (size_t i = 0; i < m_resources.size(); ++i)
    {
        cResource* resource = m_resources[i].get();
        cMemoryStream raw;
        ReadBytesToSave(*resource, raw);
        cMemoryStream packed;
        std::string method;
        // Resources that refuse compression are always stored, whatever mode the caller asked for.
        archiver->Pack(raw, packed, resource->CanCompress() ? mode : cResourceManager::SAVE_STORED, method);
        // Entry offsets and sizes are 32-bit, so the archive stops before an entry would end
        // beyond that range.
        if (position + packed.GetSize() > std::numeric_limits<uint32_t>::max())
        {
            LOG_ERROR("Archive too large: %s does not fit", resource->GetName().c_str());
            return false;
        }
        entries[i] = {static_cast<uint32_t>(position), packed.GetSize(), IndexOf(lists.kinds, resource->GetTypeName()),
                      IndexOf(lists.names, resource->GetName()), IndexOf(lists.methods, method)};
        target.WriteFromStream(packed, cStream::kWholeStream);
        position += packed.GetSize();
    }
    // Goes back over the reserved table with the real entries, then returns to the end so later
    // writes append.
    target.Seek(static_cast<int32_t>(tablePos), cStream::ORIGIN_BEGIN);
    WriteTable(target, entries);
    target.Seek(0, cStream::ORIGIN_END);
    return true;
}
