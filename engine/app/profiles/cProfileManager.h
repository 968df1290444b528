#pragma once

#include "engine/app/profiles/cProfileHooks.h"
#include "engine/app/profiles/cProfileListenerRegistry.h"
#include "engine/core/cCountedRef.h"
#include "engine/core/cFunctor.h"
#include "engine/core/cSingleton.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class cGameObject;
class cMemoryStream;
class cProfile;
class cProfileSettingsStore;
class cSharedProfileData;

// Knows every player: the ordered list of names in "profiles.data" (engine directory), the current profile, the
// listener registry and the shared profile data whose listener blocks live in the list file; in cheat mode also
// the save-slot list.
class cProfileManager : public cSingleton<cProfileManager>
{
    friend class cSingleton<cProfileManager>;

public:
    using ProfileFactory = std::function<std::unique_ptr<cProfile>()>;
    static constexpr int kFormatVersion = 104;

    void Init(ProfileFactory factory, cSharedProfileData* shared, int compatibilityVersion, int gameRevision);

    bool CreateProfile(const std::u16string& name);
    bool SelectProfile(const std::u16string& name);
    bool RenameProfile(const std::u16string& oldName, const std::u16string& newName);
    bool DeleteProfile(const std::u16string& name);
    // False when the current profile was damaged and has been re-created. A damaged file that cannot be kept
    // aside stays where it is, held (IsFileHeld); its player plays on from the start without saving.
    bool RepairDamagedProfile();
    // A damaged player file that could not be kept aside in this run: nothing writes over it or deletes it, and
    // it moves only with its player's rename or aside as an orphan.
    bool IsFileHeld(const std::string& path) const { return m_heldFiles.contains(path); }

    void SetCurrentProfile(std::unique_ptr<cProfile> profile, bool saveOld);
    bool ProfileExists(const std::u16string& name) const;
    // Made by CreateProfile in this run (or renamed from such a one): its file may not exist yet.
    bool IsNewProfile(const std::u16string& name) const { return m_newNames.contains(name); }
    cProfile* GetCurrentProfile() const { return m_pCurrentProfile.get(); }
    std::u16string GetCurrentProfileName() const;
    bool GetProfileNames(std::vector<std::u16string>& names) const;
    void ShowProfileInfo(const std::u16string& name, cGameObject* target);
    bool IsLegacyList() const { return m_bLegacyList; }

    void LoadProfileList();
    // False when the list could not be written (the old file stays).
    bool SaveProfileList();
    void DiscardAllProfiles();
    // Every ".profile" the list does not name goes aside as "<file>.orphan" (numbered when taken), never away.
    void DeleteOrphanProfileFiles();

    bool LoadSaveSlotList();
    bool SaveSaveSlotList();
    bool GetSaveSlotNames(std::vector<std::u16string>& names) const;
    bool LoadSaveSlot(const std::u16string& name);
    bool DeleteSaveSlot(const std::u16string& name);
    bool RenameSaveSlot(const std::u16string& oldName, const std::u16string& newName);

    cProfileListenerRegistry& GetListenerRegistry() { return m_listenerRegistry; }
    cProfileHooks& GetHooks() { return m_hooks; }
    // The settings (and the "engine_directory" folder) come from this store, the configuration unless replaced;
    // none means no profile folder and profiles keep the settings they hold.
    void SetSettingsStore(cProfileSettingsStore* store) { m_pSettingsStore = store; }
    cProfileSettingsStore* GetSettingsStore() const { return m_pSettingsStore; }
    int GetFormatVersion() const { return m_nFormatVersion; }
    int GetCompatibilityVersion() const { return m_nCompatibilityVersion; }
    int GetGameRevision() const { return m_nGameRevision; }
    // True once a list file could not be read in this run: it was kept aside and no profile file is deleted.
    bool IsListDamaged() const { return m_bListDamaged; }

    // Invoked with the address of the new name (a const std::u16string).
    void SetProfileCreatedHandler(const cCountedRef<cFunctor>& handler) { m_profileCreatedHandler = handler; }
    // Invoked with the target scene object.
    void SetProfileInfoHandler(const cCountedRef<cFunctor>& handler) { m_profileInfoHandler = handler; }

private:
    cProfileManager();
    ~cProfileManager() override;

    enum class eListRead
    {
        Loaded,
        Discarded,
        Damaged,
    };
    // Reads the names into the list; `currentName` is the list's current player as far as it could be read (also
    // from a list that then proves damaged), for SelectListedCurrent.
    eListRead ReadProfileList(cMemoryStream& fileBytes, std::u16string& currentName);
    // Makes the named player current when the list offers them; a name it cannot offer is logged with the list's
    // path.
    void SelectListedCurrent(const std::string& path, const std::u16string& name);
    void KeepDamagedList(const std::string& path);
    // Lists the players whose files are in the folder, when the list is missing or damaged (`reason` says which).
    void RebuildListFromFiles(const std::string& folder, const std::string& reason);
    // True while a list that could not be read is kept aside: then the files it named cannot be told from
    // orphans.
    bool IsDamagedListKept() const;
    // Deletes a file left under a name that a player is about to take (or keeps it aside while a damaged list
    // is kept).
    void RemoveStaleProfileFile(const std::string& path);
    // Moves the file to the first free "<path><suffix>[.n]", or logs that it stays where it is.
    void KeepProfileFileAside(const std::string& path, const char* suffix);
    // Moves a damaged player file to the first free "<path>.bad[.n]"; false, with a line naming it, when it
    // could not.
    static bool KeepDamagedProfileAside(const std::string& path);
    // The player whose damaged file stays at `path` plays on from the start, as after a repair, but unsaved.
    void PlayOnWithoutSaving(const std::u16string& name, const std::string& path);
    void StartNewPlayerStory(const std::u16string& name);
    // The listed spelling of a name that ProfileExists accepts, or none.
    const std::u16string* FindListedName(const std::u16string& name) const;
    // Logs a name that no player file could be named after, or that the list would read back as damage.
    static bool IsStorableName(const std::u16string& name);
    std::vector<std::string> FindProfileFiles(const std::string& folder) const;
    bool SaveSlotListed(const std::u16string& name) const;
    // Renames the player in the list, the current profile and the file.
    void MoveProfile(const std::u16string& from, const std::u16string& to);

    cProfileListenerRegistry m_listenerRegistry;
    std::unique_ptr<cProfile> m_pCurrentProfile;
    bool m_bLegacyList = false;
    bool m_bLegacySharedData = true;
    bool m_bCaseInsensitiveNames = true;
    ProfileFactory m_profileFactory;
    std::set<std::u16string> m_names;
    std::set<std::u16string> m_newNames;
    std::set<std::string> m_heldFiles;
    std::vector<std::u16string> m_saveSlotNames;
    bool m_bSaveSlotListLoaded = false;
    cSharedProfileData* m_pSharedData = nullptr;
    int m_nFormatVersion = kFormatVersion;
    int m_nCompatibilityVersion = 0;
    int m_nGameRevision = 0;
    cCountedRef<cFunctor> m_profileCreatedHandler;
    cCountedRef<cFunctor> m_profileInfoHandler;
    bool m_bListDamaged = false;
    bool m_bListLost = false; // no list file at load, but player files were there
    cProfileHooks m_hooks;
    cProfileSettingsStore* m_pSettingsStore = nullptr;
};

// Creates the services that keep shared listener blocks; each registers itself with the registry.
void CreateProfileServices();
