#pragma once

#include "engine/app/profiles/cProfile.h"
#include "game/progress/GameStateRecords.h"
#include "game/progress/cLedger.h"
#include "game/progress/cPurse.h"
#include "game/services/cServiceSlot.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The game's part of a player profile: progress across the locations, research, quests, goals, characters,
// bonuses, awards and their counters, the player's gender and logo, and the counters of the running level: the
// level time, and the money, materials and workers of its ledger, which are not saved.
//
// The profile manager makes one per selected profile through CreateGameState; the profile file stores it as its
// last block (Save / Load). Exactly one game state is current (MakeCurrent, GetCurrent); the level, the
// buildings, the panels and the scripts read and write its members directly, on the main thread, except the
// running level's money, materials and workers (its ledger's) and the player's wealth and research points (its
// purse's).
class cGameState : public cProfile
{
public:
    // The game-data version the profile manager compares: profiles of another version are discarded.
    static constexpr int kGameDataVersion = 10;
    // Locations are numbered 1 to 40.
    static constexpr int kLastLocation = 40;

    cGameState();
    ~cGameState() override;

    // The current game state, or null before one became current.
    static cGameState* GetCurrent() { return s_current.Find(); }
    // The current game state's ledger, or null before one became current.
    static cLedger* GetCurrentLedger()
    {
        cGameState* current = GetCurrent();
        return current ? &current->m_ledger : nullptr;
    }
    // An item of the current game state's ledger; 0 before one became current.
    static int32_t GetCurrentLedgerValue(cLedger::eItem item)
    {
        const cLedger* ledger = GetCurrentLedger();
        return ledger ? ledger->Get(item) : 0;
    }

    using cProfile::Load;
    using cProfile::Save;
    // Writes the saved block: 24 fields, no version or length of its own (the game-data version guards it).
    void Save(cStream& stream);
    // Reads the saved block. A block that runs past the data is logged, leaves the whole state as a new player's
    // and returns false, so the profile counts as damaged. A block read whole has its numbers checked against what
    // the game serves (cGameStateChecks.cpp): times 0 to 10^6 s (wealth and research points are saturating
    // counters: any 32-bit value), the research tier 0 to 1,000, saved tourists and build counts 0 to 10^6, the logo 0 to 1,000,
    // locations "location1" to "location40" with results 0 to 4 and tourists 0 to 100,000, research levels -1 to
    // 3, award ids 1 to 11 once each, goal kinds 1 to 3. A refused number gets a new player's value (a refused
    // entry goes), logged with the file and the field; the rest is kept.
    bool Load(cStream& stream, int gameRevision);
    void WriteGameData(cStream& stream) override { Save(stream); }
    bool ReadGameData(cStream& stream, int gameRevision) override { return Load(stream, gameRevision); }

    // Empties the progress and zeroes the numbers; the gender, logo, bonuses and characters stay.
    void Reset();
    // Makes this the current game state, seeds the research levels, forgets the new-location report and turns
    // the profile's cursor flags on.
    void MakeCurrent();
    void OnBecameCurrent() override { MakeCurrent(); }
    // Shows the player's logo in the form's child "logo", loading the profile file first when needed.
    void ShowInfo(cGameObject* form) override;
    // Takes the logo off a form that shows another player or none: a list reuses its rows, and a row that showed
    // the current player before must not keep that player's badge.
    static void HideInfo(cGameObject* form);

    // The number of a key "location1", "location2", ... written in plain decimal; 0 for any other key.
    static int64_t LocationKeyNumber(const std::string& key);
    // The highest location number with a result; 0 when none.
    int GetLastPassedLocation() const;
    // "location" and the number after the last passed one, never beyond the last location.
    std::string GetNextLocationName() const;
    // Opens the research names available after the last passed location (-1 or absent become 0).
    void InitResearchLevels();

    // Counts a placed building for the awards; the id of an award it newly grants, else 0.
    int CountBuiltBuilding(const std::string& type);
    // Counts a saved tourist; the saved-tourist award's id when it is newly granted, else 0.
    int CountSavedTourist();
    // False when the id is held already; the tenth award held brings the last one with it.
    bool AddAward(int id);
    bool HasAward(int id) const;
    // The award was the tenth held and brought the last one with it: that one is shown after it.
    bool BroughtAllCups(int id) const;

    void EnableResearch(const std::string& name);
    // The stored level: -1 not yet available, 0 to 3 stars bought; 3 for a name without an entry.
    int GetResearchLevel(const std::string& name) const;
    bool IsResearchComplete(const std::string& name) const;
    // True when every name is complete (so for an empty list).
    bool AreAllResearched(const std::vector<std::string>& names) const;

    bool IsGameDataLoaded() const { return m_bGameDataLoaded; }

    // The running level's money, materials and workers; the ledger is their only writer.
    cLedger& GetLedger() { return m_ledger; }
    const cLedger& GetLedger() const { return m_ledger; }
    // The player's wealth and research points; the purse is their only writer.
    cPurse& GetPurse() { return m_purse; }
    const cPurse& GetPurse() const { return m_purse; }

    // Members in the game's declaration order (the saved order is in Save); those marked "not saved" live only
    // while the game runs.
    std::map<std::string, cGoalRecord> m_goals;
    std::map<std::string, std::string> m_questProgress;
    std::map<std::string, std::string> m_questStartup;
    std::map<std::string, std::vector<std::string>> m_characterQuests;
    std::vector<std::string> m_characters;
    std::vector<std::string> m_activeQuests;
    std::vector<std::string> m_bonuses;
    std::map<std::string, int32_t> m_buildCounts;
    int32_t m_nSavedTourists = 0;
    std::vector<int32_t> m_awards;
    std::map<std::string, int32_t> m_researchLevels;
    int32_t m_nResearchTier = 0;
    int32_t m_nMaxPeople = 0;   // not saved
    int32_t m_nPeople = 0;      // not saved
    float m_fLevelTime = 0.0f;
    float m_fIncomeTimer = 0.0f;
    int32_t m_nPeopleTotal = 0; // not saved
    int32_t m_nIncomeTotal = 0; // not saved
    int32_t m_nReserved = 0;
    bool m_bMale = true;
    int32_t m_nLogo = 0;
    std::string m_lastLocation; // not saved
    std::map<std::string, cLocationRecord> m_locations;
    std::map<std::string, bool> m_blueprints;
    bool m_bResearching = false;
    std::string m_researchName;
    float m_fResearchTime = 0.0f;
    // A location just completed for the first time, read once by the level map.
    int32_t m_nNewLocation = 0;

private:
    // Every saved field back to a new player's value.
    void ResetSavedFields();
    // Reads the 24 fields in their saved order; false at the first that runs past the data.
    bool ReadFields(cStream& stream);
    // Refuses the numbers of a block read whole that the game cannot serve; `file` names it in the log lines.
    void CheckLoadedFields(const std::string& file);

    // The running level's money, materials and workers; not saved.
    cLedger m_ledger;
    // The player's wealth and research points; saved.
    cPurse m_purse;
    // The game data was read from the profile file (the profile's own loaded flag tells damage instead).
    bool m_bGameDataLoaded = false;

    static constinit inline cServiceSlot<cGameState> s_current{"current game state"};
};

// The profile factory the game hands to the profile manager.
std::unique_ptr<cProfile> CreateGameState();

// Whether the research of the current game state unlocks a building type: "name#N" needs research level N of
// name; a special building's "name_N" needs level N of name; every other type is unlocked.
bool IsBuildingUnlocked(const std::string& type);
