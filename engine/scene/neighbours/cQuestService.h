#pragma once

#include <string>

class cGameObject;

// The screens whose input the quests may hold (cQuestService::HoldsInput). The research lab stands for its scene too.
enum class eQuestScreen
{
    LevelMap,
    GlobalPanel,
    ResearchLab,
    GamePanel,
    LevelField,
};

// What the scene, the forms and the game flow ask of the quest manager, until it implements this. The scene
// manager holds the installed service; a silent one (no quests: control allowed, nothing to click, no form) stands
// in while none is installed.
class cQuestService
{
public:
    virtual ~cQuestService() = default;

    // Once per frame while the game allows quests to run.
    virtual void Update(float dt) = 0;
    // Hides every quest form and scene and forgets the current form.
    virtual void HideAll() = 0;
    // Clears the quests and reloads the active ones from the current saved game.
    virtual void Reset() = 0;
    // True when a quest handled the start of the location's level (the map then does not start it).
    virtual bool OnLevelStart(const std::string& location) = 0;
    // Tells the quests bound to the character that it was clicked.
    virtual void OnCharacterClick(const std::string& character) = 0;
    // Places the named quest scene at the object and plays it; HideSuperWorking stops it.
    virtual void ShowSuperWorking(const std::string& scene, cGameObject* object) = 0;
    virtual void HideSuperWorking(const std::string& scene) = 0;

    // Whether the player may use the game's controls (a quest script can withhold them).
    virtual bool IsControlAllowed() const = 0;
    // The object a quest currently asks the player to click while it shows, or null.
    virtual cGameObject* GetClickTarget() const = 0;
    // Whether a quest message form that the player closes (by a click or an answer) shows.
    virtual bool HasCurrentForm() const = 0;
    // Whether the quests hold the player's input on the screen: the one rule every screen asks, so that a mend of it
    // holds on all of them at once. A story window of the dialogs (storyWindowOpen, which only the game knows of)
    // holds every screen as the quests do. Built on the three answers above alone.
    bool HoldsInput(eQuestScreen screen, bool storyWindowOpen) const;
    // Whether the quests close their message forms themselves: clicks then answer a form without closing it.
    virtual bool IsManualStop() const { return false; }
    // A quest message form has closed: answered, clicked away or closed by its quest. The quest whose question stood
    // in it no longer holds the others back.
    virtual void OnDialogClosed(const std::string&) {}
};
