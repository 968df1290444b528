#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class cGameForm;
class cGameObject;

// The character portraits of the global panel, beside which the quest dialogs show: the portraits (children of the
// scene "characters"), the panel's numbered character slots, the characters arranged on them in the game state's
// order, and the dialogs asked for before the panel works, which wait their turn. Main thread only.
class cPanelCharacters
{
public:
    // The slots ("character_1", ...) under the holder, and the portraits, the children of theirs; either may be null
    // (logged by the panel), which leaves no character shown.
    void Attach(cGameObject* slotHolder, cGameObject* portraits);
    // Places the portraits of the game state's characters in its order on the character slots.
    void Arrange();
    // "_r" for one of the first three arranged characters, "_l" for a later one, "" for one not arranged.
    std::string GetSide(const std::string& character) const;
    // Shows the quest dialog beside the character's portrait; while the panel does not work the request waits.
    void Show(cGameForm* form, const std::string& character, bool panelWorking);
    // The requests that waited, handed over once; the panel shows them when it works.
    std::vector<std::pair<cGameForm*, std::string>> TakePending();
    // The quests hear a click on the portrait under the pointer: on any shown part of it (its picture, its name),
    // since a portrait is a plain holder whose parts carry what can be hit.
    void ReportClick() const;
    // Logs where each arranged portrait stands on the screen, as the screen's buttons are logged.
    void LogPlaces(const cGameObject& screen) const;

    const std::vector<cGameObject*>& GetArranged() const { return m_arranged; }
    size_t GetPendingCount() const { return m_pending.size(); }

private:
    std::vector<cGameObject*> m_portraits;
    std::vector<cGameObject*> m_slots;
    std::vector<std::pair<cGameForm*, std::string>> m_pending;
    std::vector<cGameObject*> m_arranged;
};
