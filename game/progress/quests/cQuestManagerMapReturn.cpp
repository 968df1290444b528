// cQuestManager's part that brings back what the quests showed on the level map once a screen change has hidden it
// and the map works again (the class's header says when it is forgotten instead).
#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/cGameForm.h"
#include "game/progress/quests/cQuestHost.h"
#include "game/progress/quests/cQuestManager.h"

#include <algorithm>

// Only a map the player was on: a level that hides as the map appears behind it hides forms that showed over the
// level, which must not follow the player onto the map.
void cQuestManager::RememberMapScreen()
{
    if (!m_pHost->IsLevelMapWorking())
        return;
    sMapScreen shown;
    for (const auto& [name, form] : m_dialogForms)
        if (form->IsVisible())
            shown.dialogForms.push_back(name);
    for (const auto& [name, form] : m_sceneForms)
        if (form->IsVisible() && m_sceneFormMarkers.count(name))
            shown.sceneForms.push_back(name);
    if (shown.dialogForms.empty() && shown.sceneForms.empty() && m_clickMarker.empty())
        return;
    const auto& holder = m_questions.GetHolder();
    if (holder && std::ranges::count(shown.dialogForms, holder->form) != 0)
        shown.question = holder;
    shown.manualStop = m_bManualStop;
    shown.clickMarker = m_clickMarker;
    shown.clickFunction = m_clickFunction;
    shown.clickScript = m_pClickScript;
    m_hiddenMap = std::move(shown);
}

void cQuestManager::ShowMapScreenAgain()
{
    const sMapScreen shown = std::move(*m_hiddenMap);
    m_hiddenMap.reset();
    std::string names;
    for (const std::string& name : shown.dialogForms)
    {
        ShowDialogFormAgain(name);
        names += " \"" + name + "\"";
    }
    for (const std::string& name : shown.sceneForms)
    {
        ShowSceneFormAgain(name);
        names += " \"" + name + "\"";
    }
    m_bManualStop = shown.manualStop;
    if (shown.question)
        m_questions.Shown(shown.question->quest, shown.question->form, true);
    if (!shown.clickMarker.empty())
    {
        m_clickMarker = shown.clickMarker;
        m_clickFunction = shown.clickFunction;
        m_pClickScript = shown.clickScript;
        m_pClickTarget = FindMarked(shown.clickMarker);
    }
    LOG_INFO("The map shows again: the quests' forms%s show again", names.c_str());
}

void cQuestManager::ShowDialogFormAgain(const std::string& name)
{
    cGameForm* form = GetDialogForm(name);
    if (!form)
        return;
    const auto at = m_dialogCharacters.find(name);
    if (at != m_dialogCharacters.end() && !at->second.empty())
        m_pHost->ShowCharacterForm(*form, at->second);
    else
        form->Show();
}

// At the object its marker names now: an arrow never points where nothing is.
void cQuestManager::ShowSceneFormAgain(const std::string& name)
{
    cGameForm* form = GetSceneForm(name);
    cGameObject* marked = FindMarked(m_sceneFormMarkers[name]);
    if (!form || !marked)
        return;
    const cVector3 at = marked->GetNode().GetWorldPosition();
    form->GetNode().SetWorldMatrix(MakeTranslationMatrix(cVector3(at.x, at.y, 0.0f)));
    form->Show();
}
