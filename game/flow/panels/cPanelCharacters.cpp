/*
 * Keeps the global panel's character portraits on its numbered slots and places quest dialogs
 * beside them. Attach collects the slots and portraits; Arrange maps the current game state's
 * character list onto the slots by index into m_arranged, which GetSide, Show and LogPlaces then
 * read, so dialogs land beside portraits only after an Arrange. Show queues requests while the
 * panel does not work, and TakePending hands that queue back for the panel to replay. ReportClick
 * passes a click on the first shown, enabled, picked portrait to the quest service.
 */
#include "game/flow/panels/cPanelCharacters.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/ButtonPositions.h"
#include "engine/forms/cGameForm.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/progress/cGameState.h"

#include <algorithm>

namespace {

// Portraits of the characters after the first three speak from the left.
constexpr size_t kRightSideCharacters = 3;

} // namespace

void cPanelCharacters::Attach(cGameObject* slotHolder, cGameObject* portraits)
{
    if (slotHolder)
        slotHolder->FindNumberedChildren("character_", m_slots, 1);
    if (!portraits)
        return;
    for (cGameObject* portrait : portraits->GetChildren())
        m_portraits.push_back(portrait);
}

void cPanelCharacters::Arrange()
{
    const cGameState* state = cGameState::GetCurrent();
    // Without a game state the list is empty: no slot is filled and every portrait is hidden.
    const std::vector<std::string> none;
    const std::vector<std::string>& characters = state ? state->m_characters : none;
    if (characters.size() > m_slots.size())
        LOG_WARNING("The player has %zu characters and the global panel %zu places: the later ones are not shown",
                    characters.size(), m_slots.size());
    // One entry per shown character, indexed like the character list and capped at the slot count:
    // 5 characters on 4 slots give 4 entries, and the fifth character's portrait is hidden below.
    m_arranged.assign(std::min(characters.size(), m_slots.size()), nullptr);
    for (cGameObject* portrait : m_portraits)
    {
        const auto found = std::find(characters.begin(), characters.end(), portrait->GetName());
        // A portrait whose name is not in the list gives characters.size(), never below
        // m_arranged.size(), so it is hidden like one past the slots; of two portraits with the
        // same name the later one wins.
        const size_t index = size_t(found - characters.begin());
        if (index < m_arranged.size())
            m_arranged[index] = portrait;
        else
            portrait->SetVisible(false);
    }
    for (size_t i = m_arranged.size(); i-- > 0;)
    {
        // An index still null here means no portrait carries that character's name.
        if (!m_arranged[i])
        {
            LOG_ERROR("The global panel has no portrait of the character \"%s\"", characters[i].c_str());
            continue;
        }
        // The slot's world matrix is brought up to date before it is read.
        GetSceneManager()->UpdateHierarchy(m_slots[i]);
        m_arranged[i]->SetVisible(true);
        cMatrix world = m_slots[i]->GetNode().GetWorldMatrix();
        // Only z of the translation is replaced: the portrait takes the slot's x, y, rotation and
        // scale but sits at the shared portrait depth.
        world.m[3][2] = cGlobalPanel::kPortraitDepth;
        m_arranged[i]->GetNode().SetWorldMatrix(world);
    }
}

std::string cPanelCharacters::GetSide(const std::string& character) const
{
    for (size_t i = 0; i < m_arranged.size(); ++i)
        if (m_arranged[i] && m_arranged[i]->GetName() == character)
            return i < kRightSideCharacters ? "_r" : "_l";
    return "";
}

void cPanelCharacters::Show(cGameForm* form, const std::string& character, bool panelWorking)
{
    if (!form)
        return;
    if (!panelWorking)
    {
        m_pending.emplace_back(form, character);
        return;
    }
    size_t index = 0;
    // Stops at the first arranged portrait with that name, or at m_arranged.size() when there is
    // none.
    while (index < m_arranged.size() && !(m_arranged[index] && m_arranged[index]->GetName() == character))
        ++index;
    // A form that has just closed (the frame between its disappearing and hidden) shows anew, with its appearing:
    // kept working, it would skip what a new dialog does when it shows.
    if (!form->IsVisible())
        form->Show();
    else
        form->SelectState(cGameForm::STATE_WORKING);
    // A character without a place on the panel shows its dialog where the dialog stands: hidden, the dialog,
    // current for the quests, would hold the map's input while the player could neither read it nor go on.
    if (index == m_arranged.size())
    {
        LOG_WARNING("The character \"%s\" has no place on the global panel: its dialog shows where it stands",
                    character.c_str());
        return;
    }
    // The helper is looked up under the slot, not the portrait.
    cGameObject* helper = m_slots[index]->FindChild("dialog_helper");
    if (!helper)
    {
        LOG_ERROR("The global panel's scene \"%s\" has no \"dialog_helper\" in \"%s\": the dialog stays where it is",
                  cGlobalPanel::kScene, m_slots[index]->GetName().c_str());
        return;
    }
    GetSceneManager()->UpdateHierarchy(helper);
    cVector3 position = helper->GetNode().GetWorldPosition();
    position.z = cGlobalPanel::kDialogDepth;
    // A plain translation: any rotation or scale the dialog had is dropped.
    form->GetNode().SetWorldMatrix(MakeTranslationMatrix(position));
}

std::vector<std::pair<cGameForm*, std::string>> cPanelCharacters::TakePending()
{
    std::vector<std::pair<cGameForm*, std::string>> pending;
    // The swap leaves m_pending empty, so each request is handed over only once.
    pending.swap(m_pending);
    return pending;
}

void cPanelCharacters::ReportClick() const
{
    for (cGameObject* portrait : m_portraits)
    {
        // Portraits hidden by Arrange or disabled are skipped; only the first picked one is
        // reported.
        if (!portrait->IsEnabledInTree() || !portrait->IsVisibleInTree())
            continue;
        if (!portrait->IsPicked())
            continue;
        LOG_INFO("The player clicks the portrait of \"%s\"", portrait->GetName().c_str());
        GetSceneManager()->GetQuests().OnCharacterClick(portrait->GetName());
        return;
    }
}

void cPanelCharacters::LogPlaces(const cGameObject& screen) const
{
    // Null entries, characters without a portrait, are skipped.
    for (const cGameObject* portrait : m_arranged)
        if (portrait)
            LogButtonPosition(screen, *portrait);
}
