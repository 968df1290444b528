#pragma once

#include <string>
#include <vector>

class cGameForm;
class cScriptInterface;

// What the quest manager needs of the screens above it: the quests' speech bubbles, the global panel's character
// portraits, the level map, the hint pop-up and the placement cursor all belong to the game flow, which installs
// its host once those screens exist (cQuestManager::SetHost). This base is the silent host a game without those
// screens has: no speech bubble can be made, no portrait or map shows, and a form shows on its own.
class cQuestHost
{
public:
    virtual ~cQuestHost() = default;

    // A new speech bubble form of that name, detached (the quest manager attaches it); null when none can be made.
    virtual cGameForm* CreateDialogForm(const std::string&) { return nullptr; }
    // Gives a speech bubble made by CreateDialogForm its text and the answers that call back into the script.
    virtual void SetDialogText(cGameForm&, const std::string&, cScriptInterface*, const std::vector<std::string>&) {}
    virtual bool IsLevelMapVisible() const { return false; }
    // The map shows and takes the player's clicks (neither appearing nor on its way out).
    virtual bool IsLevelMapWorking() const { return false; }
    // "_r" or "_l" for a character the global panel shows, else empty.
    virtual std::string GetCharacterSide(const std::string&) const { return {}; }
    // Shows the form beside the character's portrait.
    virtual void ShowCharacterForm(cGameForm& form, const std::string&);
    // The global panel lays its portraits out again from the saved game's characters.
    virtual void ArrangeCharacters() {}
    virtual void HideHint() {}
    // Ends the construction panel's placement mode.
    virtual void ReleaseBuild() {}
};
