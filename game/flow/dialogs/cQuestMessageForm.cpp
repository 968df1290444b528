/*
 * Quest speech bubble. Construction binds every numbered button under "back" to OnButtonClick and
 * finds the message object. SetText and AddFunction refill the function list before each use. A
 * click either picks an answer by button index or, with no buttons, closes the form and calls the
 * first function. Under manual stop the quests close the form themselves, and OnClosed reports the
 * form's name to the quest service.
 */
#include "game/flow/dialogs/cQuestMessageForm.h"

#include "engine/core/cLogger.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/flow/dialogs/FormScene.h"

#include <algorithm>

cQuestMessageForm::cQuestMessageForm(const std::string& name) : cGameForm(name)
{
    LoadFormScene(*this, name);
    cGameObject* back = FindChild("back");
    // Without "back" there are no buttons and no message, so any accepted click closes the form.
    if (!back)
        return;
    back->FindNumberedChildren("b_", m_buttons);
    for (cGameObject* button : m_buttons)
        button->SetEventHandler("on_click", MakeFunctor(this, &cQuestMessageForm::OnButtonClick));
    m_pMessage = back->FindChild("message");
}

void cQuestMessageForm::SetText(const std::string& textId, cScriptInterface* script)
{
    // Clearing here lets the AddFunction calls that follow start again at index 0.
    m_functions.clear();
    if (m_pMessage)
        m_pMessage->SetProperty("text_id", textId);
    m_script.SetScript(script);
}

void cQuestMessageForm::Show()
{
    cGameForm::Show();
    GetSceneManager()->GetSound().PlaySound(kShowSound, false, 0.0f, 1.0f);
    m_bJustShown = true;
}

void cQuestMessageForm::CloseUnlessManual()
{
    if (!GetSceneManager()->GetQuests().IsManualStop())
        Hide();
}

void cQuestMessageForm::PrepareInput()
{
    // Returning here also skips clearing m_bJustShown, so the first-frame skip carries over to the
    // first frame after the menu closes.
    if (s_menuOpenTest && s_menuOpenTest())
        return;
    if (!m_bJustShown && m_buttons.empty() && InputEdges::WasMousePressed(0) && !IsMotionPlayingByName("appear"))
    {
        CloseUnlessManual();
        CallFirstFunction();
    }
    m_bJustShown = false;
}

// Logged once the form works, not on its first frame: a form shown again beside another character has not yet
// moved there then, and the line would name where the last question stood.
void cQuestMessageForm::OnStateChanged(uint32_t state)
{
    if (state == STATE_WORKING)
        LogButtons();
}

void cQuestMessageForm::OnClosed()
{
    GetSceneManager()->GetQuests().OnDialogClosed(GetName());
}

void cQuestMessageForm::LogButtons() const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
    {
        const cVector3 at = m_buttons[i]->GetNode().GetWorldPosition();
        LOG_INFO("The quest's message \"%s\" offers its answer %zu at (%.0f, %.0f)", GetName().c_str(), i + 1, at.x,
                 at.y);
    }
}

void cQuestMessageForm::OnButtonClick(cGameObject* button)
{
    CloseUnlessManual();
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    // A button not in the list gives index == size. For example, with three buttons it is logged
    // as answer 4 and calls nothing.
    const size_t index = static_cast<size_t>(found - m_buttons.begin());
    LOG_INFO("The quest's message \"%s\" is answered with %zu", GetName().c_str(), index + 1);
    // With buttons b_1 to b_3, clicking the second gives index 1, which calls m_functions[1] only
    // if at least two functions were added.
    if (found != m_buttons.end() && index < m_functions.size())
        m_script.Call(m_functions[index]);
}

void cQuestMessageForm::CallFirstFunction()
{
    // With no function added, a click only closes the form.
    if (!m_functions.empty())
        m_script.Call(m_functions.front());
}
