// The save-slot list of cheat mode: prepared profile files in the "SaveSlots" folder of the working folder,
// listed by name in "saveslots.data" (a plain file without the checksummed container).
#include "engine/app/profiles/ProfileFiles.h"
#include "engine/app/profiles/ProfileStreamIO.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/app/profiles/cProfile.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"

#include <algorithm>

namespace
{
constexpr char kSlotListFileName[] = "saveslots.data";

// The list lives beside the slot files in the save-slot folder.
std::string SlotListPath()
{
    return GetSaveSlotFolder() + kSlotListFileName;
}

// Accepts any format version from kOldestListFormatVersion upward, but the compatibility version
// must match exactly; a short read at any step counts as a mismatch.
bool ReadSlotListHeader(cStream& stream, int compatibilityVersion)
{
    uint32_t formatVersion = 0;
    uint32_t fileCompatibility = 0;
    if (!ReadListMagic(stream))
        return false;
    if (!StreamReadU32(stream, formatVersion) || int(formatVersion) < kOldestListFormatVersion)
        return false;
    return StreamReadU32(stream, fileCompatibility) && int(fileCompatibility) == compatibilityVersion;
}
} // namespace

// Does not change m_bSaveSlotListLoaded. A missing file leaves the names held so far untouched and
// still succeeds.
bool cProfileManager::LoadSaveSlotList()
{
    const std::string path = SlotListPath();
    // No list file is an empty list.
    if (!PlayerFileExists(path))
        return true;
    cMemoryStream bytes;
    if (!ReadPlayerFile(path, bytes))
        return false;
    if (!ReadSlotListHeader(bytes, m_nCompatibilityVersion))
    {
        LOG_ERROR("Save-slot list %s is foreign or of another version", path.c_str());
        return false;
    }
    // The names are read into a local vector so that a list that proves damaged partway leaves
    // m_saveSlotNames as it was.
    std::vector<std::u16string> names;
    if (!ReadWideStringList(bytes, names))
    {
        LOG_ERROR("Save-slot list %s is damaged", path.c_str());
        return false;
    }
    m_saveSlotNames = std::move(names);
    return true;
}

// Refuses until the list has been loaded, so an empty in-memory list never replaces the file.
// Writes magic, format version, compatibility version, count and names, the layout that
// ReadSlotListHeader and ReadWideStringList read back.
bool cProfileManager::SaveSaveSlotList()
{
    if (!m_bSaveSlotListLoaded)
        return false;
    cMemoryStream payload;
    WriteListMagic(payload);
    StreamWriteU32(payload, uint32_t(kFormatVersion));
    StreamWriteU32(payload, uint32_t(m_nCompatibilityVersion));
    StreamWriteU32(payload, uint32_t(m_saveSlotNames.size()));
    for (const std::u16string& name : m_saveSlotNames)
        WriteWideString(payload, name);
    return WritePlayerFile(SlotListPath(), payload, false);
}

bool cProfileManager::GetSaveSlotNames(std::vector<std::u16string>& names) const
{
    // The caller's vector is left untouched when the list is not loaded.
    if (m_bSaveSlotListLoaded)
        names = m_saveSlotNames;
    return m_bSaveSlotListLoaded;
}

bool cProfileManager::SaveSlotListed(const std::u16string& name) const
{
    return std::find(m_saveSlotNames.begin(), m_saveSlotNames.end(), name) != m_saveSlotNames.end();
}

// Needs a current profile, a loaded list and a listed name. A listed slot without a file still
// succeeds and only reapplies the current settings.
bool cProfileManager::LoadSaveSlot(const std::u16string& name)
{
    if (!m_pCurrentProfile || !m_bSaveSlotListLoaded || !SaveSlotListed(name))
        return false;
    const std::string path = GetProfileFilePath(name, true);
    if (PlayerFileExists(path))
    {
        // The slot is read into a scratch profile first: a damaged slot must not touch the player's profile.
        cMemoryStream bytes;
        std::unique_ptr<cProfile> scratch = m_profileFactory ? m_profileFactory() : nullptr;
        if (!scratch || !ReadPlayerFile(path, bytes))
            return false;
        // The scratch copy carries the current player's name while it checks the slot.
        scratch->SetName(m_pCurrentProfile->GetName());
        if (!scratch->LoadFromBytes(bytes, path))
        {
            LOG_ERROR("Save slot %s is damaged; the current profile is unchanged", path.c_str());
            return false;
        }
        // Reached only after the scratch profile accepted these bytes.
        m_pCurrentProfile->LoadFromBytes(bytes, path);
    }
    m_pCurrentProfile->ApplySettings(false);
    return true;
}

// The file is removed before the name leaves the list; the result reports only whether the list
// could be written.
bool cProfileManager::DeleteSaveSlot(const std::u16string& name)
{
    if (!m_bSaveSlotListLoaded || !SaveSlotListed(name))
        return false;
    RemoveFile(GetProfileFilePath(name, true));
    std::erase(m_saveSlotNames, name);
    return SaveSaveSlotList();
}

// Fails when the new name is already a slot or the old one is not, so the list never holds a name
// twice. Renaming "A" to "C" in {"A","B"} gives {"C","B"}, keeping the order.
bool cProfileManager::RenameSaveSlot(const std::u16string& oldName, const std::u16string& newName)
{
    if (!m_bSaveSlotListLoaded || SaveSlotListed(newName) || !SaveSlotListed(oldName))
        return false;
    *std::find(m_saveSlotNames.begin(), m_saveSlotNames.end(), oldName) = newName;
    MoveFileByCopy(GetProfileFilePath(oldName, true), GetProfileFilePath(newName, true));
    return SaveSaveSlotList();
}
