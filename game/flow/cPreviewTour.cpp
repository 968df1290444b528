/*
 * Walks a list of screen names and shows each one alone, so it can be looked at without a player
 * or a level. Start and ShowNext move an index through the names and skip any that Show cannot
 * resolve. Show tries a script call (mini-game or dialog) first, then a window, then a panel. On
 * Tab, Update has HideShown hide every visible screen and record it in m_hiding. Later Updates
 * wait in FinishHiding until all of those have gone before the next name shows. Windows that need
 * player data get a game state the tour owns, made only when no player's state is current.
 */
#include "game/flow/cPreviewTour.h"

#include "engine/core/cLogger.h"
#include "engine/scene/input/InputEdges.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/map/cLevelMapEffect.h"
#include "game/flow/panels/cGamePanel.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/flow/research/cResearchLab.h"
#include "game/flow/research/cResearchScene.h"
#include "game/progress/AwardTable.h"
#include "game/progress/awards/cAwardRoom.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"
#include "game/progress/goals/cGoalsWindow.h"
#include "platform/window/KeyCodes.h"

#include <algorithm>
#include <utility>

namespace {

const char* const kTourGoals = "goals";

} // namespace

// Empty pieces are dropped and nothing is trimmed: "a,,b," gives "a" and "b", and an empty list
// gives none. A missing comma is clamped to the size so that the last piece ends at the string's
// end; the loop stops once start passes it.
std::vector<std::string> cPreviewTour::SplitNames(const std::string& list)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size())
    {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start)
            names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

cPreviewTour::cPreviewTour(const sPreviewScreens& screens, std::vector<std::string> names, cGameObject* parent)
    : cGameObject("preview_tour", parent)
    , m_screens(screens)
    , m_names(std::move(names))
{
}

cPreviewTour::~cPreviewTour() = default;

bool cPreviewTour::Start()
{
    return ShowNext();
}

void cPreviewTour::Update(float dt)
{
    cGameObject::Update(dt);
    // While hidden screens are still going, Tab is ignored; the next name shows only from
    // FinishHiding.
    if (!m_hiding.empty())
        return FinishHiding();
    // Tab does nothing once the last name has been taken.
    if (InputEdges::WasKeyPressed(KeyCode::Tab) && m_next < m_names.size())
        HideShown();
}

void cPreviewTour::FinishHiding()
{
    // Polled by each Update until every screen HideShown hid reports itself not visible.
    if (std::any_of(m_hiding.begin(), m_hiding.end(), [](const cGameForm* form) { return form->IsVisible(); }))
        return;
    m_hiding.clear();
    ShowNext();
}

bool cPreviewTour::ShowNext()
{
    while (m_next < m_names.size())
    {
        // The index moves past the name before the name is tried, so a name that fails is never
        // tried again and the loop always ends.
        const std::string& name = m_names[m_next++];
        if (Show(name))
            return true;
        LOG_WARNING("The preview \"%s\" names nothing the game can show on its own: it is left out", name.c_str());
    }
    return false;
}

bool cPreviewTour::Show(const std::string& name)
{
    // Names with a colon are tried as script calls first; a panel is looked up only when no window
    // claims the name.
    if (OpenMiniGame(name))
        return true;
    if (ShowWindow(name))
    {
        LOG_INFO("The window \"%s\" shows on its own", name.c_str());
        return true;
    }
    cGameForm* panel = FindPanel(name);
    if (!panel)
        return false;
    if (panel == m_screens.awardRoom)
        ShowSampleAwards();
    LOG_INFO("The panel \"%s\" shows on its own", name.c_str());
    panel->Show();
    return true;
}

cGameForm* cPreviewTour::FindPanel(const std::string& name) const
{
    if (name == cGamePanel::kName)
        return m_screens.gamePanel;
    if (name == cGlobalPanel::kName)
        return m_screens.globalPanel;
    if (name == cAwardRoom::kName)
        return m_screens.awardRoom;
    if (name == cResearchLab::kName)
        return m_screens.researchLab;
    if (name == cResearchScene::kName)
        return m_screens.researchScene;
    return nullptr;
}

bool cPreviewTour::OpenMiniGame(const std::string& name) const
{
    // Split at the first colon: "show_ispy:park" opens the scene "park" with ShowIspy. An unknown
    // prefix returns false, so Show goes on to the windows and panels.
    const size_t colon = name.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string function = name.substr(0, colon);
    const std::string scene = name.substr(colon + 1);
    if (function == "show_ispy")
        cDialogManager::GetInstance()->ShowIspy(scene, nullptr, "");
    else if (function == "show_game")
        cDialogManager::GetInstance()->ShowCardGame(scene, nullptr, "");
    else if (function == "show_dialog")
    {
        cDialogManager::GetInstance()->ShowDialog(scene, nullptr, "");
        LOG_INFO("The dialog \"%s\" shows on its own", scene.c_str());
        return true;
    }
    else
        return false;
    LOG_INFO("The mini-game \"%s\" shows on its own", scene.c_str());
    return true;
}

bool cPreviewTour::ShowWindow(const std::string& name)
{
    // Each window needs the screens it draws on; when one is null, the name falls through to the
    // next check and, at the end, to false.
    if (name == cLevelMapEffect::kName && m_screens.levelMap)
    {
        ShowSampleReveal();
        return true;
    }
    if (name == kTourGoals && m_screens.gamePanel && m_screens.goals)
    {
        m_screens.gamePanel->Show();
        ShowSampleGoals();
        m_screens.goals->ShowRewards();
        return true;
    }
    cAwardWindow* awards = GetAwardWindow();
    if (name != cAwardWindow::kName || !awards)
        return false;
    awards->FillAward(1);
    return true;
}

cGameState* cPreviewTour::OwnState()
{
    // When a player's state is current it is left alone and null is returned. Otherwise each call
    // replaces the tour's previous state with a fresh, current one, so one screen's samples do not
    // carry into the next.
    const cGameState* current = cGameState::GetCurrent();
    if (current && current != m_pState.get())
        return nullptr;
    m_pState = std::make_unique<cGameState>();
    m_pState->MakeCurrent();
    return m_pState.get();
}

// Without a player the preview has no goals to show: a game state of the tour's own holds two, one done.
void cPreviewTour::ShowSampleGoals()
{
    if (!OwnState())
        return;
    cGoalsWindow& goals = *m_screens.goals;
    goals.SetRewards({5, 10, 15, 25});
    goals.SetTask("hotels", "icon_tourist", 5, 1, "goals/preview/hotels");
    goals.SetTask("money", "icon_coin", 250, 2, "goals/preview/money");
    goals.SetProgress(2, "hotels");
    goals.SetProgress(250, "money");
}

// Without a player the room's shelves would stand empty: a game state of the tour's own holds every award.
void cPreviewTour::ShowSampleAwards()
{
    cGameState* state = OwnState();
    if (!state)
        return;
    for (int32_t award = 1; award <= kAwardCount; ++award)
        state->m_awards.push_back(award);
}

// Without a player the map has nothing to reveal: a game state of the tour's own has just passed the first group
// of locations, so the map shows the building that group earned.
void cPreviewTour::ShowSampleReveal()
{
    if (cGameState* state = OwnState())
    {
        // With kGroup at 3, say, location1 to location3 get result 4 and the new location is 3.
        for (int location = 1; location <= cLevelMap::kGroup; ++location)
            state->m_locations["location" + std::to_string(location)].result = 4;
        state->m_nNewLocation = cLevelMap::kGroup;
    }
    // The map shows even when OwnState refused, with no sample written.
    m_screens.levelMap->Show();
}

void cPreviewTour::HideShown()
{
    // Dialogs and mini-games close through the manager, and only when it exists; they are not in
    // m_hiding, so nothing waits for them.
    if (cDialogManager::IsCreated())
        cDialogManager::GetInstance()->CloseAll();
    cGameForm* const screens[] = {m_screens.gamePanel,   m_screens.globalPanel,   m_screens.awardRoom,
                                  m_screens.researchLab, m_screens.researchScene, m_screens.levelMap,
                                  GetAwardWindow()};
    for (cGameForm* form : screens)
        if (form && form->IsVisible())
        {
            form->Hide();
            m_hiding.push_back(form);
        }
    // With nothing visible, as after a dialog or a mini-game, there is nothing to wait for and the
    // next name shows at once.
    if (m_hiding.empty())
        ShowNext();
}
