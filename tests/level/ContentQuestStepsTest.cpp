#include "engine/core/geometry/cRay.h"
#include "game/level/cTaskScript.h"
#include "tests/level/ContentScriptText.h"
#include "tests/progress/QuestTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every quest of the shipped story walked step by step on the screens it runs on: the map (its locations and the
// global panel) and a level (the game panel). Whatever a step shows or waits for, the player must have a way on:
// a click the quest waits for lands on an object the screen shows, and a screen the quest holds is held by
// something the player can answer or click there.

const std::string kContent = FM_SOURCE_DIR "/content/data";
constexpr int kMaxDepth = 8;

using ContentScriptText::Captures;

// The quests the story starts: every name a shipped script passes to quest_add.
std::set<std::string> StoryQuests()
{
    std::set<std::string> quests;
    for (const auto& entry : std::filesystem::directory_iterator(kContent + "/scripts"))
    {
        const std::regex added(R"re(quest_add\(\s*"([a-z_0-9]+)"\s*\))re");
        quests.merge(Captures(ContentScriptText::Read(entry.path()), added));
    }
    return quests;
}

// The markers a screen's scenes give their objects.
std::set<std::string> MarkersOf(std::initializer_list<const char*> scenes)
{
    std::set<std::string> markers;
    for (const char* scene : scenes)
    {
        const std::string text = ContentScriptText::Read(kContent + "/scenes/" + scene + ".rscene");
        markers.merge(Captures(text, std::regex(R"re(marker="([^"]+)")re")));
    }
    return markers;
}

enum class eScreen
{
    Map,
    Level,
    // The research lab: neither the map nor a level, and no quest marker of its own.
    Lab,
};

const char* Name(eScreen screen)
{
    return screen == eScreen::Map ? "map" : screen == eScreen::Level ? "level" : "lab";
}

// The speech bubbles beside the map's portraits on the map, plain in a level, as the game's host shows them.
class cScreenQuestHost : public cRecordingQuestHost
{
public:
    cScreenQuestHost(std::vector<std::string>& calls, const eScreen& screen)
        : cRecordingQuestHost(calls), m_screen(screen)
    {
    }
    bool IsLevelMapVisible() const override { return m_screen == eScreen::Map; }
    bool IsLevelMapWorking() const override { return m_screen == eScreen::Map; }
    std::string GetCharacterSide(const std::string&) const override { return m_screen == eScreen::Map ? "_r" : ""; }

private:
    const eScreen& m_screen;
};

// The story's mini-games, opened by show_ispy and show_game with the callback their closing calls.
std::string& OpenMiniGame()
{
    static std::string callback;
    return callback;
}

void RecordMiniGame(cScriptStack* stack)
{
    OpenMiniGame() = stack->StringAt(2);
}

// The quests the first location's script tells (quest_check) once its goals window has been read.
std::set<std::string> QuestsTheLocationTells()
{
    const std::regex told(R"re(quest_check\(\s*"([a-z_0-9]+)"\s*\))re");
    return Captures(ContentScriptText::Read(kContent + "/scripts/location1.lua"), told);
}

class ContentQuestSteps : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        quests->SetHost(std::make_unique<cScreenQuestHost>(hostCalls, screen));
        cTaskScript::GetInstance();
        for (const char* function : {"show_ispy", "show_game"})
            cScriptServer::GetInstance()->RegisterFunction(function, MakeFunctor(&RecordMiniGame));
        for (const auto& entry : std::filesystem::directory_iterator(kContent + "/scripts"))
            WriteContentQuest(entry.path().stem().string());
        Open();
        mapScreen = AddScreen("map_screen", MarkersOf({"map", "global_panel"}));
        levelScreen = AddScreen("level_screen", MarkersOf({"interface"}));
    }
    void TearDown() override
    {
        for (const char* function : {"show_ispy", "show_game"})
            cScriptServer::GetInstance()->RegisterFunction(function, cFunctorRef());
        QuestTest::TearDown();
    }

    // A screen's marked objects, each picked by a click at the origin.
    cGameObject* AddScreen(const std::string& name, const std::set<std::string>& markers)
    {
        auto* root = new cGameObject(name, &manager->GetRoot());
        for (const std::string& marker : markers)
            new cMarkedProbe(marker, root);
        for (cGameObject* probe : root->GetChildren())
            probe->SetProperty("marker", probe->GetName());
        return root;
    }
    void ShowScreen(eScreen shown)
    {
        screen = shown;
        mapScreen->SetVisible(shown == eScreen::Map);
        levelScreen->SetVisible(shown == eScreen::Level);
    }
    // The quest from its start on the map, as a new player meets it.
    void Begin(const std::string& quest)
    {
        quests->HideAll();
        RunAsGame("dlg_manual_stop(false) allow_control(true)");
        state = std::make_unique<cGameState>();
        state->MakeCurrent();
        OpenMiniGame().clear();
        ShowScreen(eScreen::Map);
        Activate({quest});
        Frame();
    }

    std::vector<cGameForm*> ShownDialogs() const
    {
        std::vector<cGameForm*> shown;
        for (const char* name : {"quest_bubble", "quest_bubble_r", "quest_bubble_l", "quest_note", "quest_note_r",
                                 "quest_note_l"})
            if (cGameForm* form = quests->GetDialogForm(name); form && form->IsVisible())
                shown.push_back(form);
        return shown;
    }

    // What the player can do now, each a name and the step it takes.
    std::vector<std::pair<std::string, std::function<void()>>> Moves()
    {
        std::vector<std::pair<std::string, std::function<void()>>> moves;
        const std::string quest = current;
        // A stopped quest's forms and mini-game call nobody, as in the game.
        const bool running = quests->IsRunning(quest);
        for (cGameForm* form : ShownDialogs())
        {
            const std::vector<std::string> answers = running ? capturedAnswers[form] : std::vector<std::string>();
            for (const std::string& answer : answers)
                moves.emplace_back("answers " + answer + " to " + capturedTexts[form], [this, form, quest, answer] {
                    if (quests->IsManualStop())
                        return CallInQuest(quest, answer);
                    AnswerIn(*form, quest, answer);
                });
            if (answers.empty() && !quests->IsManualStop())
                moves.emplace_back("closes " + capturedTexts[form],
                                   [this, form, quest] { AnswerIn(*form, quest, ""); });
        }
        if (quests->GetClickTarget())
            moves.emplace_back("clicks " + quests->GetAwaitedMarker(), [this] {
                manager->SetPickRay(cRay(cVector3(0.0f, 0.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
                Frame(0.1f, true);
            });
        if (running && !OpenMiniGame().empty())
            moves.emplace_back("closes the mini-game", [this, quest] {
                const std::string callback = OpenMiniGame();
                OpenMiniGame().clear();
                CallInQuest(quest, callback);
            });
        if (screen == eScreen::Map)
        {
            for (const std::string& character : state->m_characters)
                moves.emplace_back("clicks " + character, [this, character] { quests->OnCharacterClick(character); });
            // The map shows again as the player left it: the quests hear of no move to the lab and back.
            moves.emplace_back("visits the research lab and comes back", [this] {
                const std::string before = Key();
                quests->HideAll();
                ShowScreen(eScreen::Lab);
                Frame();
                ShowScreen(eScreen::Map);
                Frame();
                if (Key() != before)
                    moveFault = "comes back from the lab to \"" + Key() + "\", having left \"" + before + "\"";
            });
            // The main menu restarts the quests from the saved game as it goes.
            moves.emplace_back("goes to the main menu and back", [this] {
                quests->HideAll();
                ShowScreen(eScreen::Lab);
                Frame();
                quests->Reset();
                ShowScreen(eScreen::Map);
                Frame();
            });
            moves.emplace_back("opens location1", [this] {
                if (quests->OnLevelStart("location1"))
                    return;
                quests->HideAll();
                ShowScreen(eScreen::Level);
                Frame();
                for (const std::string& told : QuestsTheLocationTells())
                    quests->SendOnDemand(told);
            });
        }
        else
            moves.emplace_back("leaves the level for the map", [this] {
                quests->HideAll();
                ShowScreen(eScreen::Map);
                state->m_lastLocation = "location1";
                Frame();
            });
        moves.emplace_back("waits a second", [this] { Frame(1.05f); });
        return moves;
    }

    // What the player sees and what the quest waits for: two paths to the same one go on alike.
    std::string Key()
    {
        std::string key = Name(screen);
        for (const auto& [quest, progress] : state->m_questProgress)
            key += " " + quest + "=" + progress;
        for (cGameForm* form : ShownDialogs())
            key += " [" + form->GetName() + " " + capturedTexts[form] + "]";
        key += " click=" + quests->GetAwaitedMarker() + " game=" + OpenMiniGame();
        key += quests->IsManualStop() ? " stays" : "";
        return key;
    }

    // Empty when the step leaves the player a way on; else what holds them.
    std::string Fault()
    {
        if (!moveFault.empty())
            return moveFault;
        const std::string marker = quests->GetAwaitedMarker();
        if (!marker.empty())
        {
            const cGameObject* shown = screen == eScreen::Map ? mapScreen : levelScreen;
            if (!cQuestManager::FindObjectByMarker(*shown, marker))
                return std::string("waits for a click on \"") + marker + "\", which the " + Name(screen) +
                       " does not show";
        }
        const bool held = !quests->IsControlAllowed() || quests->GetClickTarget() ||
                          (screen == eScreen::Map && quests->HasCurrentForm());
        if (!held)
            return {};
        for (cGameForm* form : ShownDialogs())
            if (!capturedAnswers[form].empty() || !quests->IsManualStop())
                return {};
        if (quests->GetClickTarget())
            return {};
        return std::string("holds the ") + Name(screen) + " with nothing to answer or click";
    }

    // Replays the moves from the quest's start; false when a move was not there to make.
    bool Replay(const std::vector<std::string>& path)
    {
        moveFault.clear();
        Begin(current);
        CaptureDialogs();
        for (const std::string& step : path)
        {
            bool made = false;
            for (const auto& [name, move] : Moves())
                if (name == step)
                {
                    move();
                    made = true;
                    break;
                }
            CaptureDialogs();
            if (!made)
                return false;
        }
        return true;
    }
    void CaptureDialogs()
    {
        for (const std::string& call : hostCalls)
        {
            std::istringstream words(call);
            std::string kind, form, text, answer;
            if (!(words >> kind >> form >> text) || kind != "text")
                continue;
            cGameForm* shown = quests->GetDialogForm(form);
            capturedTexts[shown] = text;
            capturedAnswers[shown].clear();
            while (words >> answer)
                capturedAnswers[shown].push_back(answer);
        }
        hostCalls.clear();
    }

    // Every state the quest reaches within kMaxDepth moves; each fault with the moves that lead to it.
    std::vector<std::string> Walk(const std::string& quest)
    {
        current = quest;
        std::vector<std::string> faults;
        std::set<std::string> seen;
        std::vector<std::vector<std::string>> open = {{}};
        while (!open.empty())
        {
            const std::vector<std::string> path = open.back();
            open.pop_back();
            if (!Replay(path) || !seen.insert(Key()).second)
                continue;
            if (const std::string fault = Fault(); !fault.empty())
            {
                std::string way;
                for (const std::string& step : path)
                    way += "\n    the player " + step;
                faults.push_back(quest + " at \"" + state->m_questProgress[quest] + "\" " + fault + ", after:" + way);
                continue;
            }
            if (path.size() >= size_t(kMaxDepth))
                continue;
            for (const auto& [name, move] : Moves())
            {
                std::vector<std::string> next = path;
                next.push_back(name);
                open.push_back(std::move(next));
            }
        }
        steps += seen.size();
        return faults;
    }

    eScreen screen = eScreen::Map;
    // What the last move left wrong beyond the step itself (the map not as the player left it).
    std::string moveFault;
    cGameObject* mapScreen = nullptr;
    cGameObject* levelScreen = nullptr;
    std::string current;
    std::map<cGameForm*, std::string> capturedTexts;
    std::map<cGameForm*, std::vector<std::string>> capturedAnswers;
    size_t steps = 0;
};

TEST_F(ContentQuestSteps, EveryStepOfEveryQuestLeavesThePlayerAWayOn)
{
    const std::set<std::string> story = StoryQuests();
    EXPECT_GE(story.size(), 4u) << "the first steps, the grand hotel, the lost things and the lodge's cards";
    ASSERT_TRUE(story.count("first_steps"));
    for (const std::string& quest : story)
        for (const std::string& fault : Walk(quest))
            ADD_FAILURE() << fault;
    EXPECT_GE(steps, 3 * story.size()) << "each quest asks, is answered and goes on";
}

} // namespace
