#pragma once

#include "game/progress/quests/cQuestHost.h"

// The quests' way to the game's screens: speech bubbles are quest message forms, portraits are the global
// panel's, the map is the level map under the scene root, the hint pop-up and the placement cursor are the game
// panel's.
class cGameQuestHost : public cQuestHost
{
public:
    cGameForm* CreateDialogForm(const std::string& name) override;
    void SetDialogText(cGameForm& form, const std::string& textId, cScriptInterface* script,
                       const std::vector<std::string>& callbacks) override;
    bool IsLevelMapVisible() const override;
    bool IsLevelMapWorking() const override;
    std::string GetCharacterSide(const std::string& character) const override;
    void ShowCharacterForm(cGameForm& form, const std::string& character) override;
    void ArrangeCharacters() override;
    void HideHint() override;
    void ReleaseBuild() override;
};
