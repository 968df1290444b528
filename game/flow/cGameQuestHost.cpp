/*
 * Serves the quests with the game's own screens: dialogs are quest message forms, the level map is
 * looked up by name under the scene root on each call, and portraits and their placement go
 * through the current global panel when one exists. The hint pop-up and the placement cursor come
 * from the game panel service.
 */
#include "game/flow/cGameQuestHost.h"

#include "engine/forms/popups/cHintController.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cPlacementCursorPart.h"
#include "game/flow/dialogs/cQuestMessageForm.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/panels/cGlobalPanel.h"

cGameForm* cGameQuestHost::CreateDialogForm(const std::string& name)
{
    return new cQuestMessageForm(name);
}

void cGameQuestHost::SetDialogText(cGameForm& form, const std::string& textId, cScriptInterface* script,
                                   const std::vector<std::string>& callbacks)
{
    // A form that is not a quest message form is left as it is; callbacks are added in the order
    // given.
    auto* message = dynamic_cast<cQuestMessageForm*>(&form);
    if (!message)
        return;
    message->SetText(textId, script);
    for (const std::string& callback : callbacks)
        message->AddFunction(callback);
}

bool cGameQuestHost::IsLevelMapVisible() const
{
    // The map is looked up afresh on each call, so a map not yet under the root reads as not
    // visible.
    const cGameObject* map = GetSceneManager()->GetRoot().FindChild(cLevelMap::kName);
    return map && map->IsVisible();
}

bool cGameQuestHost::IsLevelMapWorking() const
{
    const auto* map = dynamic_cast<const cGameForm*>(GetSceneManager()->GetRoot().FindChild(cLevelMap::kName));
    // A map that zooms to the location the player chose is disabled: the player has left it.
    return map && map->IsVisible() && map->IsEnabled() && map->GetState() == cGameForm::STATE_WORKING;
}

std::string cGameQuestHost::GetCharacterSide(const std::string& character) const
{
    const cGlobalPanel* panel = cGlobalPanel::GetCurrent();
    // With no current global panel the side is an empty string.
    return panel ? panel->GetCharacterSide(character) : std::string();
}

void cGameQuestHost::ShowCharacterForm(cGameForm& form, const std::string& character)
{
    if (cGlobalPanel* panel = cGlobalPanel::GetCurrent())
        return panel->ShowCharacter(&form, character);
    // With no global panel the form is simply shown, with no character placement.
    form.Show();
}

void cGameQuestHost::ArrangeCharacters()
{
    if (cGlobalPanel* panel = cGlobalPanel::GetCurrent())
        panel->ArrangeCharacters();
}

void cGameQuestHost::HideHint()
{
    if (cHintController* hints = GetGamePanelService().GetHintManager())
        hints->HideHint();
}

void cGameQuestHost::ReleaseBuild()
{
    GetGamePanelService().GetPlacementCursor().End();
}
