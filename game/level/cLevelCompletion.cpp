#include "game/level/cLevelCompletion.h"

#include "engine/core/cLogger.h"
#include "engine/scene/cGameObject.h"
#include "engine/sound/cSoundManager.h"
#include "game/buildings/cGamePanelService.h"
#include "game/level/LevelCompletion.h"
#include "game/level/cLevel.h"
#include "game/level/cLevelResultsScreen.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"

#include <utility>

namespace {

constexpr float kMusicFade = 0.3f;
constexpr const char* kCompleteSound = "level_complete_snowboard";

// The result a medal of the resources panel earns: 4 gold, 3 silver, 2 bronze, 1 passed.
int32_t ResultOfMedal(int32_t medal)
{
    switch (medal)
    {
    case cResourcePanel::kGold:
        return 4;
    case cResourcePanel::kSilver:
        return 3;
    case cResourcePanel::kBronze:
        return 2;
    default:
        return 1;
    }
}

// The panel's "start" sign: a completed level stays frozen with nothing to release it.
void HidePanelStart()
{
    cGameObject* panel = GamePanelForm();
    cGameObject* start = panel ? panel->FindByPath("start") : nullptr;
    if (start)
        start->SetVisible(false);
}

} // namespace

void cLevelCompletion::Complete()
{
    StopMusic(kMusicFade);
    m_sounds.Play("level_complete");
    if (const cSoundHandle sound(kCompleteSound); sound)
        cSoundManager::GetInstance()->PlaySound(sound, false, 0.0f, 1.0f);
    if (m_completed)
    {
        m_level.Finish();
        return;
    }
    cResourcePanel* resources = cLevel::Resources();
    const int32_t result = ResultOfMedal(resources ? resources->GetMedal() : cResourcePanel::kNoMedal);
    if (cGameState* state = cGameState::GetCurrent())
    {
        RecordLocationResult(*state, m_level.GetName(), m_level.GetLevelNumber(), result, resources ? resources->GetTourists() : 0);
        m_awards = GrantCompletionAwards(*state);
        state->GetPurse().Add(cPurse::eItem::ResearchPoints, m_level.GetLocation().GetResearchPointsFor(result));
        LOG_INFO("The level \"%s\" is complete with result %d in %.0f s", m_level.GetName().c_str(), result,
                 double(state->m_fLevelTime));
    }
    cGamePanelService& panel = GetGamePanelService();
    panel.SetFrozen(true);
    HidePanelStart();
    m_completed = true;
    cLevelResultsScreen& screen = GetLevelResultsScreen();
    screen.PrepareResults(m_level.GetLocation(), MakeFunctor(this, &cLevelCompletion::OnResultsClosed));
    screen.ShowResults();
    if (resources)
        resources->SetIncomeHidden(true);
    panel.GetResources().SetWorkers(0, 0);
    m_level.Finish();
}

void cLevelCompletion::OnResultsClosed(cGameObject*)
{
    if (!PresentAwards())
        End();
}

// Awards presented while one shows wait their turn, each after the one before has landed in the room. The level's
// end reaches the room with the last award's "OK" and runs when the room closes; without a room the level ends at
// once (it would stay frozen with nothing to close).
bool cLevelCompletion::PresentAwards()
{
    const std::vector<int> awards = std::exchange(m_awards, {});
    cAwardWindow* window = GetAwardWindow();
    if (awards.empty() || !window || !window->GetRoom())
        return false;
    for (size_t i = 0; i < awards.size(); ++i)
    {
        const bool last = i + 1 == awards.size();
        window->ShowAward(last ? MakeFunctor(this, &cLevelCompletion::OnAwardsClosed) : cFunctorRef(), awards[i]);
    }
    return true;
}

void cLevelCompletion::OnAwardsClosed(cGameObject*)
{
    End();
}

void cLevelCompletion::End()
{
    m_level.CallScript(m_level.GetLevelNumber() % 5 == 0 ? "OnPreLevelComplete" : "OnLevelComplete");
    m_level.OnMap(nullptr);
}
