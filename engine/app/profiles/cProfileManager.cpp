#include "engine/app/profiles/cProfileManager.h"

#include "engine/app/profiles/ProfileFiles.h"
#include "engine/app/profiles/cConfigProfileSettings.h"
#include "engine/app/profiles/ProfileStreamIO.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/app/profiles/cProfile.h"
#include "engine/app/profiles/cProfileRecordList.h"
#include "engine/app/profiles/cProgressTracker.h"
#include "engine/app/analytics/cReportingAPI.h"
#include "engine/app/profiles/cSharedProfileData.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/io/cFileFinder.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr char kListFileName[] = "profiles.data";
constexpr char kDamagedSuffix[] = ".bad";
constexpr char kOrphanSuffix[] = ".orphan";
// Kept-aside copies of one file are numbered up to this many; past it the file stays where it is.
constexpr int kMostKeptCopies = 100;
constexpr uint32_t kListReserve = 10240;
constexpr int kProfileClosedToken = 1000033;

// The edit box gives no player a control character: one in a listed name is damage the checksum was made over
// (a byte zeroed before the list was written), and the file of that player would be taken for an orphan.
bool HoldsControlCharacter(const std::u16string& name)
{
    for (const char16_t unit : name)
        if (unit < u' ')
            return true;
    return false;
}

// A player name as a log line shows it: a control character (damage, never typed) as "\uXXXX", so that the line
// shows where the name went wrong instead of breaking off or hiding it.
std::string NameForLog(const std::u16string& name)
{
    std::u16string shown;
    for (const char16_t unit : name)
    {
        if (unit >= u' ')
        {
            shown += unit;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(unit));
        shown.append(escaped, escaped + std::strlen(escaped));
    }
    return WideToUtf8(shown);
}

// "<path><suffix>", or the first "<path><suffix>.<n>" that is free: a copy kept aside earlier is never replaced.
// Empty when every such name is taken.
std::string FreeAsidePath(const std::string& path, const char* suffix)
{
    const std::string first = path + suffix;
    if (!PlayerFileExists(first))
        return first;
    for (int copy = 2; copy <= kMostKeptCopies; ++copy)
        if (const std::string numbered = first + "." + std::to_string(copy); !PlayerFileExists(numbered))
            return numbered;
    return {};
}
} // namespace

// The current profile goes without being saved: the game saves it itself before the services are destroyed.
cProfileManager::cProfileManager() : m_pSettingsStore(&cConfigProfileSettings::GetDefault())
{
}
cProfileManager::~cProfileManager() = default;

void CreateProfileServices()
{
    // Analytics first: its definitions must exist before the list's blocks are read and reported.
    GetReportingAPI();
    cProfileRecordList::GetInstance();
    GetProgressTracker();
}

void cProfileManager::Init(ProfileFactory factory, cSharedProfileData* shared, int compatibilityVersion,
                           int gameRevision)
{
    m_nCompatibilityVersion = compatibilityVersion;
    m_nGameRevision = gameRevision;
    m_profileFactory = std::move(factory);
    m_pSharedData = shared;
    CreateProfileServices();
    if (m_listenerRegistry.HasListeners() && !m_pSharedData)
        m_pSharedData = &cSharedProfileData::GetDefault();
    LoadProfileList();
    if (m_hooks.isCheatModeEnabled && m_hooks.isCheatModeEnabled() && !m_bSaveSlotListLoaded)
    {
        CreateDirectoryPath(GetSaveSlotFolder());
        m_bSaveSlotListLoaded = LoadSaveSlotList();
    }
}

void cProfileManager::LoadProfileList()
{
    const std::string folder = GetEngineDirectory();
    if (folder.empty())
    {
        LOG_WARNING("No profile folder: the profile list is not read");
        return;
    }
    const std::string path = folder + kListFileName;
    if (!PlayerFileExists(path))
    {
        // Player files without a list: the list was lost, not deleted with its players.
        m_bListLost = !FindProfileFiles(folder).empty();
        if (m_bListLost)
            RebuildListFromFiles(folder, path + " is missing");
        return;
    }
    cMemoryStream bytes;
    std::u16string currentName;
    const eListRead read = ReadPlayerFile(path, bytes) ? ReadProfileList(bytes, currentName) : eListRead::Damaged;
    if (read == eListRead::Discarded)
        return;
    if (read == eListRead::Damaged)
    {
        KeepDamagedList(path);
        RebuildListFromFiles(folder, path + " cannot be read");
    }
    // A list damaged after its current name was read still names the player who played last: when that
    // player's file is among those the rebuilt list offers, they go on without being asked who they are.
    SelectListedCurrent(path, currentName);
}

void cProfileManager::SelectListedCurrent(const std::string& path, const std::u16string& name)
{
    if (name.empty())
        return;
    if (HoldsControlCharacter(name))
    {
        LOG_ERROR("Profile list %s: the current player name \"%s\" holds a control character; no player is made "
                  "current",
                  path.c_str(), NameForLog(name).c_str());
        return;
    }
    if (!ProfileExists(name))
    {
        LOG_ERROR("Profile list %s: the current player name \"%s\" is none of the players offered; no player is "
                  "made current",
                  path.c_str(), NameForLog(name).c_str());
        return;
    }
    SelectProfile(name);
}

void cProfileManager::RebuildListFromFiles(const std::string& folder, const std::string& reason)
{
    // A list that was only partly read is not trusted: the names come from the files alone.
    m_names.clear();
    size_t unnamed = 0;
    for (const std::string& baseName : FindProfileFiles(folder))
    {
        std::u16string name;
        if (DecodeProfileFileName(baseName, name) && IsStorableProfileName(name))
            m_names.insert(name);
        else
            ++unnamed;
    }
    LOG_ERROR("Profile list %s; rebuilt from the player files found: %zu players offered again, %zu files "
              "without a player name kept, not deleted",
              reason.c_str(), m_names.size(), unnamed);
}

cProfileManager::eListRead cProfileManager::ReadProfileList(cMemoryStream& fileBytes, std::u16string& currentName)
{
    cMemoryStream payload;
    const bool legacy = !ReadChecksummedBlock(fileBytes, payload);
    cStream& stream = legacy ? static_cast<cStream&>(fileBytes) : payload;
    if (legacy)
        fileBytes.Seek(0, cStream::ORIGIN_BEGIN);
    if (!ReadListMagic(stream))
        return eListRead::Damaged;
    m_names.clear();
    bool hasSharedData = m_bLegacySharedData;
    uint32_t compatibilityVersion = 0;
    if (legacy)
    {
        if (!StreamReadU32(stream, compatibilityVersion))
            return eListRead::Damaged;
    }
    else
    {
        uint32_t formatVersion = 0;
        uint32_t gameRevision = 0;
        uint8_t sharedByte = 0;
        if (!StreamReadU32(stream, formatVersion))
            return eListRead::Damaged;
        if (int(formatVersion) < kOldestListFormatVersion)
        {
            DiscardAllProfiles();
            return eListRead::Discarded;
        }
        if (!StreamReadU32(stream, compatibilityVersion) || !StreamReadU32(stream, gameRevision) ||
            !StreamReadU8(stream, sharedByte))
            return eListRead::Damaged;
        hasSharedData = sharedByte != 0;
    }
    if (int(compatibilityVersion) != m_nCompatibilityVersion)
    {
        DiscardAllProfiles();
        return eListRead::Discarded;
    }
    m_bLegacyList = legacy;
    if (hasSharedData && m_pSharedData && !m_pSharedData->Deserialize(stream, legacy))
        return eListRead::Damaged;
    std::vector<std::u16string> names;
    if (!ReadWideStringList(stream, names) || !ReadWideString(stream, currentName))
    {
        currentName.clear();
        return eListRead::Damaged;
    }
    for (size_t index = 0; index < names.size(); ++index)
        if (HoldsControlCharacter(names[index]))
        {
            LOG_ERROR("Profile list: player name %zu of %zu holds a control character; the list is taken as damaged",
                      index + 1, names.size());
            return eListRead::Damaged;
        }
    // Every name is listed before the first selection: each selection saves the list, and that save keeps aside
    // the files of names that are not listed yet. An empty name belongs to the shared data, never to a player.
    for (const std::u16string& name : names)
        if (!name.empty())
            m_names.insert(name);
    if (legacy)
        for (const std::u16string& name : names)
            if (!name.empty())
                SelectProfile(name);
    return eListRead::Loaded;
}

void cProfileManager::KeepDamagedList(const std::string& path)
{
    m_bListDamaged = true;
    // A list kept aside in an earlier run may name players this one lost: it is never written over.
    const std::string keptPath = FreeAsidePath(path, kDamagedSuffix);
    if (!keptPath.empty() && MoveFileByCopy(path, keptPath))
        LOG_ERROR("Profile list %s cannot be read; kept as %s", path.c_str(), keptPath.c_str());
    else
        LOG_ERROR("Profile list %s cannot be read and could not be kept aside", path.c_str());
}

bool cProfileManager::SaveProfileList()
{
    const std::string folder = GetEngineDirectory();
    if (folder.empty())
    {
        // Nothing is kept on disk without a folder, so nothing on disk can disagree with the list.
        LOG_WARNING("No profile folder: the profile list is not written");
        return true;
    }
    cMemoryStream payload;
    payload.SetCapacity(kListReserve);
    WriteListMagic(payload);
    StreamWriteU32(payload, uint32_t(m_nFormatVersion));
    StreamWriteU32(payload, uint32_t(m_nCompatibilityVersion));
    StreamWriteU32(payload, uint32_t(m_nGameRevision));
    StreamWriteU8(payload, m_pSharedData ? 1 : 0);
    if (m_pSharedData)
        m_pSharedData->Serialize(payload);
    StreamWriteU32(payload, uint32_t(m_names.size()));
    for (const std::u16string& name : m_names)
        WriteWideString(payload, name);
    std::u16string currentName = GetCurrentProfileName();
    if (!m_pCurrentProfile && !m_names.empty())
        currentName = *m_names.begin();
    WriteWideString(payload, currentName);
    // Without the new list on disk the old one still names the files; none of them may go.
    if (!WritePlayerFile(folder + kListFileName, payload, true))
        return false;
    DeleteOrphanProfileFiles();
    return true;
}

std::vector<std::string> cProfileManager::FindProfileFiles(const std::string& folder) const
{
    std::vector<std::string> files;
    cFileFinder finder(folder + "*.profile");
    for (const cFilePath& file : finder.GetFiles())
        files.push_back(file.GetBaseName());
    return files;
}

void cProfileManager::DiscardAllProfiles()
{
    const std::string folder = GetEngineDirectory();
    if (folder.empty())
        return;
    LOG_WARNING("Profiles of another version are discarded");
    RemoveFile(folder + kListFileName);
    for (const std::string& baseName : FindProfileFiles(folder))
        RemoveFile(folder + baseName + ".profile");
}

// A list that names a player wrongly (one damaged byte in a name whose checksum still holds) makes that player's
// file look like an orphan: deleting orphans would lose a whole game for it. Orphans go aside instead; a player
// deleted from the menu has lost the file already.
void cProfileManager::DeleteOrphanProfileFiles()
{
    const std::string folder = GetEngineDirectory();
    if (folder.empty() || IsDamagedListKept())
        return;
    std::set<std::string> listed;
    for (const std::u16string& name : m_names)
        listed.insert(EncodeProfileFileName(name, false));
    for (const std::string& baseName : FindProfileFiles(folder))
        if (!listed.contains(baseName))
            KeepProfileFileAside(folder + baseName + ".profile", kOrphanSuffix);
}

bool cProfileManager::IsDamagedListKept() const
{
    const std::string folder = GetEngineDirectory();
    return m_bListDamaged || (!folder.empty() && PlayerFileExists(folder + kListFileName + kDamagedSuffix));
}

void cProfileManager::RemoveStaleProfileFile(const std::string& path)
{
    if (!PlayerFileExists(path))
        return;
    if (!IsDamagedListKept() && !m_bListLost && !IsFileHeld(path))
    {
        RemoveFile(path);
        return;
    }
    // The file may be the game of a player whom a damaged or lost list forgot and who comes back under the same
    // name, or damaged bytes held in this run: it is kept for rescue, never deleted.
    KeepProfileFileAside(path, kDamagedSuffix);
}

void cProfileManager::KeepProfileFileAside(const std::string& path, const char* suffix)
{
    const std::string kept = FreeAsidePath(path, suffix);
    if (kept.empty() || !MoveFileByCopy(path, kept))
    {
        LOG_ERROR("Profile file %s names no listed player and could not be kept aside; it stays", path.c_str());
        return;
    }
    LOG_WARNING("Profile file %s names no listed player; kept as %s, not deleted", path.c_str(), kept.c_str());
    // Its bytes are safe under the new name: the player's name is free to be saved under again.
    m_heldFiles.erase(path);
}

void cProfileManager::SetCurrentProfile(std::unique_ptr<cProfile> profile, bool saveOld)
{
    if (profile && profile.get() == m_pCurrentProfile.get())
    {
        (void)profile.release();
        return;
    }
    if (m_pCurrentProfile)
    {
        m_pCurrentProfile->Close(saveOld);
        if (m_hooks.report)
            m_hooks.report(kProfileClosedToken);
        m_pCurrentProfile.reset();
    }
    m_pCurrentProfile = std::move(profile);
    if (!m_pCurrentProfile)
        return;
    m_pCurrentProfile->ApplySettings(true);
    SaveProfileList();
}

const std::u16string* cProfileManager::FindListedName(const std::u16string& name) const
{
    if (!m_bCaseInsensitiveNames)
    {
        const auto found = m_names.find(name);
        return found == m_names.end() ? nullptr : &*found;
    }
    const std::u16string lowered = ToLowerWide(name);
    for (const std::u16string& listed : m_names)
        if (ToLowerWide(listed) == lowered)
            return &listed;
    return nullptr;
}

bool cProfileManager::ProfileExists(const std::u16string& name) const
{
    return FindListedName(name) != nullptr;
}

std::u16string cProfileManager::GetCurrentProfileName() const
{
    return m_pCurrentProfile ? m_pCurrentProfile->GetName() : std::u16string();
}

bool cProfileManager::GetProfileNames(std::vector<std::u16string>& names) const
{
    names.assign(m_names.begin(), m_names.end());
    return !names.empty();
}

bool cProfileManager::IsStorableName(const std::u16string& name)
{
    // The list's next reading would take such a name for damage and rebuild the list without it.
    if (HoldsControlCharacter(name))
    {
        LOG_ERROR("Player name \"%s\" holds a control character, which no player file list keeps; refused",
                  NameForLog(name).c_str());
        return false;
    }
    if (IsStorableProfileName(name))
        return true;
    LOG_ERROR("Player name of %zu characters is too long for a player file; refused", name.size());
    return false;
}

bool cProfileManager::CreateProfile(const std::u16string& name)
{
    if (name.empty() || !m_profileFactory || ProfileExists(name) || !IsStorableName(name))
        return false;
    RemoveStaleProfileFile(GetProfileFilePath(name, false));
    m_names.insert(name);
    m_newNames.insert(name);
    if (m_pSharedData)
        m_pSharedData->OnProfileCreated(name);
    m_listenerRegistry.ClearAll(name);
    if (m_profileCreatedHandler)
    {
        // A copy keeps the callback alive even when the handler replaces itself.
        const cCountedRef<cFunctor> handler = m_profileCreatedHandler;
        handler->Invoke(reinterpret_cast<uintptr_t>(&name));
        SaveProfileList();
    }
    StartNewPlayerStory(name);
    return true;
}

void cProfileManager::StartNewPlayerStory(const std::u16string& name)
{
    if (!m_hooks.onNewProfile)
        return;
    // A copy: the hook may replace itself.
    const std::function<void(const std::u16string&)> hook = m_hooks.onNewProfile;
    hook(name);
}

bool cProfileManager::SelectProfile(const std::u16string& name)
{
    // The listed spelling is selected, so the current name is always one the list (and its files) know.
    const std::u16string* listed = FindListedName(name);
    if (!listed || !m_profileFactory || (m_pCurrentProfile && *listed == m_pCurrentProfile->GetName()))
        return false;
    std::unique_ptr<cProfile> profile = m_profileFactory();
    if (!profile)
        return false;
    profile->SetName(*listed);
    SetCurrentProfile(std::move(profile), true);
    return true;
}

bool cProfileManager::RenameProfile(const std::u16string& oldName, const std::u16string& newName)
{
    const std::u16string* found = FindListedName(oldName);
    // An empty name is the shared data's; no player may take it.
    if (!found || newName.empty() || ProfileExists(newName) || !IsStorableName(newName))
        return false;
    const std::u16string listed = *found;
    RemoveStaleProfileFile(GetProfileFilePath(newName, false));
    MoveProfile(listed, newName);
    if (m_pSharedData)
        m_pSharedData->OnProfileRenamed(listed, newName);
    if (SaveProfileList())
        return true;
    // The list on disk still names the player the old way; left under the new name, the file would be set aside
    // as an orphan by the next list save.
    LOG_ERROR("Profile list not written; the rename is undone");
    MoveProfile(newName, listed);
    if (m_pSharedData)
        m_pSharedData->OnProfileRenamed(newName, listed);
    return false;
}

void cProfileManager::MoveProfile(const std::u16string& from, const std::u16string& to)
{
    if (m_pCurrentProfile && m_pCurrentProfile->GetName() == from)
        m_pCurrentProfile->SetName(to);
    m_names.erase(from);
    m_names.insert(to);
    if (m_newNames.erase(from))
        m_newNames.insert(to);
    const std::string fromPath = GetProfileFilePath(from, false);
    if (!PlayerFileExists(fromPath))
        return;
    // Held damaged bytes go with their player, and stay held under the new name.
    const std::string toPath = GetProfileFilePath(to, false);
    if (MoveFileByCopy(fromPath, toPath) && m_heldFiles.erase(fromPath))
        m_heldFiles.insert(toPath);
}

bool cProfileManager::DeleteProfile(const std::u16string& name)
{
    const std::u16string* found = FindListedName(name);
    if (!found)
        return false;
    const std::u16string listed = *found;
    if (m_pSharedData)
        m_pSharedData->OnProfileDeleted(listed);
    m_names.erase(listed);
    if (m_pCurrentProfile && m_pCurrentProfile->GetName() == listed)
        SetCurrentProfile(nullptr, false);
    // Held damaged bytes are not deleted with their player: the list save sets the file aside as an orphan.
    const std::string path = GetProfileFilePath(listed, false);
    if (!path.empty() && !IsFileHeld(path))
        RemoveFile(path);
    SaveProfileList();
    return true;
}

bool cProfileManager::RepairDamagedProfile()
{
    if (!m_pCurrentProfile || m_pCurrentProfile->IsLoaded())
        return true;
    if (m_hooks.showMessage)
        m_hooks.showMessage("profile_damaged_title", "profile_damaged_text");
    const std::u16string name = m_pCurrentProfile->GetName();
    // The damaged file is kept aside for whoever can still rescue it; the player goes on with a fresh profile.
    // Bytes that could not be kept aside are the only copy of that game: they stay where they are.
    const std::string path = m_pCurrentProfile->GetFilePath();
    if (PlayerFileExists(path) && !KeepDamagedProfileAside(path))
    {
        PlayOnWithoutSaving(name, path);
        return false;
    }
    DeleteProfile(name);
    CreateProfile(name);
    SelectProfile(name);
    return false;
}

bool cProfileManager::KeepDamagedProfileAside(const std::string& path)
{
    const std::string kept = FreeAsidePath(path, kDamagedSuffix);
    if (!kept.empty() && MoveFileByCopy(path, kept))
    {
        LOG_ERROR("Damaged profile file kept as %s", kept.c_str());
        return true;
    }
    const std::string why = kept.empty() ? std::string("its copies ") + kDamagedSuffix + " to " + kDamagedSuffix +
                                               "." + std::to_string(kMostKeptCopies) + " are all taken"
                                         : "it could not be moved to " + kept;
    LOG_ERROR("Damaged profile file %s could not be kept aside (%s); it stays as it is and nothing is saved over "
              "it: the player plays this run from the start, unsaved",
              path.c_str(), why.c_str());
    return false;
}

void cProfileManager::PlayOnWithoutSaving(const std::u16string& name, const std::string& path)
{
    m_heldFiles.insert(path);
    // Closed unsaved; the new profile of the same name loads nothing from the held file (cProfile::LoadFromFile),
    // and the blocks the damaged bytes filled in part start afresh.
    SetCurrentProfile(nullptr, false);
    m_listenerRegistry.ClearAll(name);
    SelectProfile(name);
    StartNewPlayerStory(name);
}

void cProfileManager::ShowProfileInfo(const std::u16string& name, cGameObject* target)
{
    if (!name.empty() && m_pCurrentProfile && name == m_pCurrentProfile->GetName())
    {
        m_pCurrentProfile->ShowInfo(target);
        return;
    }
    if (m_profileInfoHandler)
    {
        const cCountedRef<cFunctor> handler = m_profileInfoHandler;
        handler->Invoke(reinterpret_cast<uintptr_t>(target));
    }
}
