/*
 * Helpers the research screens share: an input gate built from the quest service and the story
 * window's state, plus setters for an object's text and a named child's visibility that do nothing
 * on null.
 */
#include "game/flow/research/ResearchScreens.h"

#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "game/flow/dialogs/cDialogManager.h"

bool IsResearchInputBlocked()
{
    return GetSceneManager()->GetQuests().HoldsInput(eQuestScreen::ResearchLab, cDialogManager::IsStoryWindowOpen());
}

void SetObjectText(cGameObject* object, const std::string& text)
{
    if (object)
        object->SetProperty("text", text);
}

void SetChildVisible(cGameObject* parent, const char* child, bool visible)
{
    if (cGameObject* object = parent ? parent->FindChild(child) : nullptr)
        object->SetVisible(visible);
}
