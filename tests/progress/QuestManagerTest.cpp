#include "tests/progress/QuestTestSupport.h"

#include "engine/core/geometry/cRay.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A quest that says what reaches it, keeps a progress text and resumes in "resume" once it has started.
const char* const kTutorial = R"(
function on_init() record("init") quest_progress("tutorial", "met") quest_startup("tutorial", "resume") end
function resume() record("resume " .. quest_get_progress("tutorial")) end
function on_timer() record("timer") end
function on_level_start(location) record("start " .. location) return false end
function on_level_complete(location) record("complete " .. location) end
function on_demand(name) record("demand " .. name) check_click("flag", "clicked") end
function on_character_click(name) record("character " .. name) end
function clicked() record("clicked") end
)";

const char* const kSceneSource = R"(<super_arrow><object name="arrow" local="1 0 0 0 1 0 0 0 1 0 0 0"/></super_arrow>)";

class QuestManager : public QuestTest
{
protected:
    // An object of the scene that quests can name by its marker.
    cMarkedProbe* AddMarked(const std::string& name, const std::string& marker, cGameObject* parent = nullptr)
    {
        auto* probe = new cMarkedProbe(name, parent ? parent : &manager->GetRoot());
        probe->SetProperty("marker", marker);
        return probe;
    }
    void ClickAtOrigin()
    {
        manager->SetPickRay(cRay(cVector3(0.0f, 0.0f, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        Frame(0.1f, true);
        Frame(0.1f, false);
    }
};

TEST_F(QuestManager, AQuestStartsHearsItsEventsWaitsForAClickAndResumesAfterASaveAndLoad)
{
    WriteQuest("tutorial", kTutorial);
    Open();
    Activate({"tutorial"});
    Frame();
    EXPECT_THAT(Records(), ElementsAre("init"));
    EXPECT_TRUE(quests->IsRunning("tutorial"));
    EXPECT_EQ(state->m_questProgress["tutorial"], "met");
    EXPECT_EQ(state->m_questStartup["tutorial"], "resume");

    EXPECT_FALSE(quests->OnLevelStart("location1"));
    state->m_lastLocation = "location2";
    Frame();
    EXPECT_TRUE(state->m_lastLocation.empty());

    cMarkedProbe* flag = AddMarked("flag_object", "flag");
    quests->SendOnDemand("tutorial");
    EXPECT_EQ(quests->GetClickTarget(), flag);
    ClickAtOrigin();
    EXPECT_EQ(quests->GetClickTarget(), nullptr);
    EXPECT_THAT(Records(), ElementsAre("init", "start location1", "complete location2", "demand tutorial", "clicked"));

    Records().clear();
    SaveAndLoad();
    quests->Reset();
    EXPECT_FALSE(quests->IsRunning("tutorial"));
    Frame();
    EXPECT_THAT(Records(), ElementsAre("resume met"));
    EXPECT_THAT(quests->GetRunningQuests(), ElementsAre("tutorial"));
}

// A new player's story adds its first quest in the main menu, which resets the quests as it leaves.
TEST_F(QuestManager, AQuestAddedBeforeAResetStartsOnce)
{
    WriteQuest("tutorial", kTutorial);
    Open();
    RunAsGame("quest_add('tutorial')");
    quests->Reset();
    Frame();
    EXPECT_EQ(std::count(Records().begin(), Records().end(), "init"), 1);
    EXPECT_THAT(quests->GetRunningQuests(), ElementsAre("tutorial"));
}

TEST_F(QuestManager, AQuestWhoseScriptIsMissingOrFailsStaysStoppedWithItsSavedStateKept)
{
    WriteQuest("tutorial", kTutorial);
    WriteQuest("broken", "function on_init( record('never') end");
    WriteQuest("failing", "function on_init() record('failing') error('boom') end");
    WriteQuest("failing_resume", "function resume() error('no way on') end function on_init() record('x') end");
    WriteQuest("lost_things", "");
    WriteQuest("lodge_cards", "");
    Open();
    state->m_questProgress["failing"] = "kept";
    state->m_questStartup["failing_resume"] = "resume";
    Activate({"ghost", "broken", "failing", "failing_resume", "lost_things", "lodge_cards", "tutorial"});
    testing::internal::CaptureStderr();
    Frame();
    const std::string log = testing::internal::GetCapturedStderr();
    // An empty script is named with its file.
    for (const char* quest : {"lost_things", "lodge_cards"})
        EXPECT_NE(log.find(std::string("Quest \"") + quest + "\": its script "), std::string::npos) << log;
    EXPECT_NE(log.find("lost_things.lua is empty; the quest stays stopped"), std::string::npos) << log;
    EXPECT_NE(log.find("lodge_cards.lua is empty; the quest stays stopped"), std::string::npos) << log;
    EXPECT_THAT(quests->GetRunningQuests(), ElementsAre("tutorial"));
    EXPECT_THAT(state->m_activeQuests,
                ElementsAre("ghost", "broken", "failing", "failing_resume", "lost_things", "lodge_cards", "tutorial"));
    EXPECT_EQ(state->m_questProgress["failing"], "kept");
    EXPECT_EQ(state->m_questStartup["failing_resume"], "resume");
    // Events reach only the quest that runs.
    quests->SendOnDemand("failing");
    EXPECT_THAT(Records(), ElementsAre("failing", "init"));
}

// A quest script that holds nothing the game could call is as silent as an empty file: the quest's offer would never
// be made. It is named as an empty script is, and stays stopped with its saved state kept. One event, or the start
// function the saved game names, makes it a quest.
TEST_F(QuestManager, AQuestScriptThatDefinesNothingTheGameCallsIsNamedAsEmpty)
{
    struct sCase
    {
        const char* script;
        const char* startup; // the saved start function, "" for none
        bool runs;
    };
    const sCase cases[] = {
        {"\n", "", false},
        {"-- every line lost but this comment\n", "", false},
        {"return nil", "", false},
        {"--[[ a block comment\nover two lines ]]", "on_resume", false},
        {"local reward = 300\nfunction offer() record('offer') end", "", false}, // helpers only
        {"on_init = 'not a function'", "", false},
        {"function on_resume() record('resume') end", "", false}, // the start function is on_init
        {"function on_resume() record('resume') end", "on_resume", true},
        {"function on_timer() record('timer') end", "", true},
        {"function on_character_click(name) record(name) end", "", true},
    };
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        names.push_back("quest" + std::to_string(i));
        WriteQuest(names.back(), cases[i].script);
    }
    Open();
    for (size_t i = 0; i < std::size(cases); ++i)
        if (*cases[i].startup)
            state->m_questStartup[names[i]] = cases[i].startup;
    state->m_questProgress["quest0"] = "offer";
    state->m_activeQuests = names;
    quests->Reset();
    testing::internal::CaptureStderr();
    Frame();
    const std::string log = testing::internal::GetCapturedStderr();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].script);
        EXPECT_EQ(quests->IsRunning(names[i]), cases[i].runs);
        const std::string line = "Quest \"" + names[i] + "\": its script ";
        const std::string empty = names[i] + ".lua is empty; the quest stays stopped and its saved state is kept";
        EXPECT_EQ(CountOf(log, line), cases[i].runs ? 0u : 1u) << log;
        EXPECT_EQ(CountOf(log, empty), cases[i].runs ? 0u : 1u) << log;
    }
    EXPECT_EQ(state->m_activeQuests, names);
    EXPECT_EQ(state->m_questProgress["quest0"], "offer");
    EXPECT_EQ(state->m_questStartup["quest3"], "on_resume");
    EXPECT_THAT(Records(), ElementsAre("resume"));
}

TEST_F(QuestManager, AnAddedQuestStartsAtTheNextUpdateAndHearsTheTimerThenEverySecondHalfSecondFrame)
{
    WriteQuest("tutorial", kTutorial);
    Open();
    RunAsGame("quest_add('tutorial')");
    EXPECT_THAT(state->m_activeQuests, ElementsAre("tutorial"));
    EXPECT_FALSE(quests->IsRunning("tutorial"));
    std::vector<int> timerFrames;
    for (int frame = 1; frame <= 7; ++frame)
    {
        const size_t before = Records().size();
        Frame(0.5f);
        for (size_t i = before; i < Records().size(); ++i)
            if (Records()[i] == "timer")
                timerFrames.push_back(frame);
    }
    EXPECT_EQ(Records().front(), "init");
    // A second is met on reaching it, exactly 0 included: at two frames a second the timer comes every second, not
    // every 1.5 s.
    EXPECT_THAT(timerFrames, ElementsAre(1, 3, 5, 7));
}

TEST_F(QuestManager, AddingAnActiveQuestAgainOnlyGivesControlBackAndArmsTheTimer)
{
    WriteQuest("tutorial", kTutorial);
    Open();
    Activate({"tutorial"});
    Frame();
    RunAsGame("allow_control(false)");
    EXPECT_FALSE(quests->IsControlAllowed());
    EXPECT_THAT(hostCalls, ElementsAre("hide hint"));
    Records().clear();
    RunAsGame("quest_add('tutorial') quest_remove('not_active')");
    EXPECT_TRUE(quests->IsControlAllowed());
    EXPECT_EQ(quests->GetTimer(), 0.0f);
    EXPECT_THAT(state->m_activeQuests, ElementsAre("tutorial"));
    Frame();
    EXPECT_THAT(Records(), ElementsAre("timer"));
}

TEST_F(QuestManager, LevelStartAsksTheQuestsInOrderUntilOneTakesItOver)
{
    struct Case
    {
        bool firstTakesOver;
        bool secondTakesOver;
        bool expected;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {false, true, true, {"first", "second"}},
        {true, false, true, {"first"}},
        {false, false, false, {"first", "second"}},
    };
    const auto quest = [](const std::string& name, bool takesOver) {
        return "function on_level_start(l) record('" + name + "') return " + (takesOver ? "true" : "false") + " end";
    };
    int index = 0;
    for (const Case& c : cases)
    {
        const std::string suffix = std::to_string(index++);
        WriteQuest("first" + suffix, quest("first", c.firstTakesOver));
        WriteQuest("second" + suffix, quest("second", c.secondTakesOver));
    }
    Open();
    index = 0;
    for (const Case& c : cases)
    {
        const std::string suffix = std::to_string(index++);
        Records().clear();
        Activate({"first" + suffix, "second" + suffix});
        Frame();
        EXPECT_EQ(quests->OnLevelStart("location3"), c.expected) << suffix;
        EXPECT_EQ(Records(), c.asked) << suffix;
    }
}

TEST_F(QuestManager, AQuestRemovedDuringTheTimerStillHearsThatTimerAndStopsAtTheNextUpdate)
{
    WriteQuest("tutorial", kTutorial);
    WriteQuest("remover", "function on_timer() record('remover') quest_remove('tutorial') quest_remove('remover') end");
    Open();
    Activate({"remover", "tutorial"});
    RunAsGame("quest_add('remover')");
    Frame();
    EXPECT_THAT(Records(), ElementsAre("init", "remover", "timer"));
    EXPECT_THAT(state->m_activeQuests, IsEmpty());
    Frame();
    EXPECT_THAT(quests->GetRunningQuests(), IsEmpty());
}

TEST_F(QuestManager, BlueprintsCountFinishedProjectsAndOtherParametersGiveNothing)
{
    WriteQuest("asker", R"(
function ask(parameter, name) local value = quest_get_param(parameter, name) record(tostring(value)) end
function on_init() ask("blueprints", "") ask("blueprints", "hotel") ask("blueprints", "cafe") ask("money", "") end
)");
    Open();
    state->m_blueprints = {{"hotel", true}, {"cafe", false}, {"lift", true}};
    Activate({"asker"});
    Frame();
    EXPECT_THAT(Records(), ElementsAre("2", "1", "0", "nil"));
}

TEST_F(QuestManager, ADialogShowsTheFormOfItsNameWithTheTextAndAnswersAndDlgCloseHidesIt)
{
    WriteQuest("talker", R"(
function on_init() add_dialog_form("bubble") end
function on_demand() dlg_manual_stop(true) quest_display_dlg("anna", "bubble", "quest/hello", "yes", "no") end
function close() dlg_close() end
)");
    Open();
    Activate({"talker"});
    Frame();
    cGameForm* bubble = quests->GetDialogForm("bubble");
    ASSERT_NE(bubble, nullptr);
    quests->SendOnDemand("talker");
    EXPECT_THAT(hostCalls, ElementsAre("hide hint", "text bubble quest/hello yes no"));
    EXPECT_FALSE(quests->IsManualStop());
    EXPECT_TRUE(bubble->IsVisible());
    EXPECT_TRUE(quests->HasCurrentForm());
    RunAsGame("quest_display_dlg('anna', 'no_such_form', 'quest/hello')");
    EXPECT_EQ(hostCalls.size(), 2u);
    quests->HideAll();
    EXPECT_FALSE(bubble->IsVisible());
    EXPECT_FALSE(quests->HasCurrentForm());
}

TEST_F(QuestManager, SceneFormsPointAtMarkedObjectsAndTheSecondArrowUsesTheFirstArrowsScene)
{
    Write("scenes/super_arrow.rscene", kSceneSource);
    WriteQuest("pointer", R"(
function on_init() add_scene("super_arrow") add_scene("super_arrow2") end
function on_demand() show_form("super_arrow", "target") show_form("super_arrow", "nothing_marked") end
)");
    Open();
    Activate({"pointer"});
    Frame();
    cGameForm* arrow = quests->GetSceneForm("super_arrow");
    cGameForm* second = quests->GetSceneForm("super_arrow2");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->FindChild("arrow"), nullptr);
    cMarkedProbe* target = AddMarked("target_object", "target");
    target->GetNode().SetPosition(cVector3(300.0f, 200.0f, -40.0f));
    manager->Update(0.0f);
    quests->SendOnDemand("pointer");
    manager->Update(0.0f);
    EXPECT_TRUE(arrow->IsVisible());
    EXPECT_EQ(arrow->GetNode().GetWorldPosition(), cVector3(300.0f, 200.0f, 0.0f));

    quests->ShowSuperWorking("super_arrow2", target);
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(second->GetState(), uint32_t(cGameForm::STATE_APPEAR));
    quests->HideSuperWorking("super_arrow2");
    EXPECT_GE(second->GetState(), uint32_t(cGameForm::STATE_DISAPPEAR));
    quests->ShowSuperWorking("no_such_form", target);
    quests->ShowSuperWorking("super_arrow", nullptr);
}

TEST_F(QuestManager, MarkersAreFoundDepthFirstInChildOrderBelowTheRoot)
{
    cGameObject& root = manager->GetRoot();
    root.SetProperty("marker", "m");
    auto* first = new cGameObject("first", &root);
    auto* deep = AddMarked("deep", "m", first);
    AddMarked("second", "m");
    EXPECT_EQ(cQuestManager::FindObjectByMarker(root, "m"), deep);
    EXPECT_EQ(cQuestManager::FindObjectByMarker(root, "none"), nullptr);
    EXPECT_EQ(cQuestManager::FindObjectByMarker(*deep, "m"), nullptr);
}

TEST_F(QuestManager, AClickTargetThatGoesAwayIsForgottenAndNothingIsCalled)
{
    WriteQuest("tutorial", kTutorial);
    Open();
    Activate({"tutorial"});
    Frame();
    cMarkedProbe* flag = AddMarked("flag_object", "flag");
    quests->SendOnDemand("tutorial");
    ASSERT_EQ(quests->GetClickTarget(), flag);
    flag->RequestDelete();
    manager->Update(0.0f);
    EXPECT_EQ(quests->GetClickTarget(), nullptr);
    Records().clear();
    ClickAtOrigin();
    EXPECT_THAT(Records(), IsEmpty());
}

TEST_F(QuestManager, CharactersKeepTheirQuestsAndAClickReachesOnlyTheQuestsThatRun)
{
    WriteQuest("tutorial", kTutorial);
    Open();
    Activate({"tutorial"});
    Frame();
    RunAsGame("char_enable('anna') char_enable('anna') char_quest('anna', 'tutorial') char_quest('anna', 'tutorial') "
              "char_quest('anna', 'stopped') release_build()");
    EXPECT_THAT(state->m_characters, ElementsAre("anna"));
    EXPECT_THAT(state->m_characterQuests["anna"], ElementsAre("tutorial", "stopped"));
    EXPECT_THAT(hostCalls, ElementsAre("arrange", "arrange", "release build"));
    Records().clear();
    quests->OnCharacterClick("anna");
    quests->OnCharacterClick("bob");
    EXPECT_THAT(Records(), ElementsAre("character anna"));
}

// A click target hidden with its screen (the game panel's page while the map shows) holds no screen and takes no
// click; once its screen shows, the click it waits for comes through.
TEST_F(QuestManager, AClickTargetThatDoesNotShowHoldsNothingAndTakesNoClick)
{
    WriteQuest("tutorial", kTutorial);
    Open();
    Activate({"tutorial"});
    Frame();
    auto* panel = new cGameObject("panel", &manager->GetRoot());
    cMarkedProbe* flag = AddMarked("flag_object", "flag", panel);
    panel->SetVisible(false);
    quests->SendOnDemand("tutorial");
    EXPECT_EQ(quests->GetClickTarget(), nullptr);
    Records().clear();
    ClickAtOrigin();
    EXPECT_THAT(Records(), IsEmpty()) << "a click where the hidden page would be";

    panel->SetVisible(true);
    EXPECT_EQ(quests->GetClickTarget(), flag);
    ClickAtOrigin();
    EXPECT_THAT(Records(), ElementsAre("clicked"));
}

// A quest's note that the quest closes itself (manual stop) leaves the screens free; a dialog that a click or an
// answer closes holds them.
TEST_F(QuestManager, OnlyADialogThePlayerClosesHoldsTheScreens)
{
    WriteQuest("talker", R"(
function on_init() add_dialog_form("note") end
function on_demand() quest_display_dlg("anna", "note", "quest/hello") end
function stay() dlg_manual_stop(true) end
)");
    Open();
    Activate({"talker"});
    Frame();
    cGameForm* note = quests->GetDialogForm("note");
    ASSERT_NE(note, nullptr);
    RunAsGame("add_dialog_form('note')");
    EXPECT_EQ(quests->GetDialogForm("note"), note) << "a second form of the name would stand over the first";
    quests->SendOnDemand("talker");
    EXPECT_TRUE(quests->HasCurrentForm());
    CallInQuest("talker", "stay");
    EXPECT_TRUE(note->IsVisible());
    EXPECT_FALSE(quests->HasCurrentForm());
}

// Two quests ask at once: the second question waits until the first has been answered (its form closed), then shows;
// a question of a quest that stopped while it waited is dropped, and a screen change forgets the waiting ones. The
// forms are the test host's, which tell the quests when they close as the game's speech bubbles do.
class QuestQuestions : public QuestManager
{
protected:
    void SetUp() override
    {
        QuestManager::SetUp();
        for (const char* quest : {"ridge", "lodge", "hotel"})
            WriteQuest(quest, std::string(R"(
function on_init() add_dialog_form("bubble_)") + quest + R"(") end
function on_demand() quest_display_dlg("anna", "bubble_)" + quest + R"(", "ask/)" + quest + R"(", "yes", "no") end
function yes() record("yes )" + quest + R"(") end
function again() quest_display_dlg("anna", "bubble_)" + quest + R"(", "ask/)" + quest + R"(/again", "yes") end
function keep()
    quest_display_dlg("anna", "bubble_)" + quest + R"(", "ask/)" + quest + R"(", "yes") dlg_manual_stop(true)
end
function close() dlg_close() end
function stop() quest_remove(")" + quest + R"(") end
)");
        Open();
        Activate({"ridge", "lodge", "hotel"});
        Frame();
        hostCalls.clear();
    }
    bool Shows(const std::string& quest) const { return ShowsDialog("bubble_" + quest); }
    cGameForm& Bubble(const std::string& quest) const { return *quests->GetDialogForm("bubble_" + quest); }
    // The player answers "yes": the form starts to go at once and has closed by the end of the next frame.
    void Answer(const std::string& quest)
    {
        Bubble(quest).Hide();
        CallInQuest(quest, "yes");
        Frame();
    }
};

TEST_F(QuestQuestions, OneQuestionAtATimeTheNextAfterTheAnswer)
{
    quests->SendOnDemand("ridge");
    quests->SendOnDemand("lodge");
    quests->SendOnDemand("hotel");
    EXPECT_THAT(hostCalls, ElementsAre("hide hint", "text bubble_ridge ask/ridge yes no"));
    EXPECT_EQ(quests->GetWaitingDialogCount(), 2u);
    Frame();
    EXPECT_TRUE(Shows("ridge"));
    EXPECT_FALSE(Shows("lodge")) << "not over the question asked before";

    quests->SendOnDemand("ridge");
    EXPECT_EQ(quests->GetWaitingDialogCount(), 2u) << "the quest that asks may ask again";
    Answer("ridge");
    EXPECT_FALSE(Shows("lodge")) << "shown at the first update after the form has closed";
    Frame();
    EXPECT_TRUE(Shows("lodge"));
    EXPECT_FALSE(Shows("hotel"));
    EXPECT_EQ(hostCalls.back(), "text bubble_lodge ask/lodge yes no");
    Frame();
    EXPECT_FALSE(Shows("hotel")) << "one after the other";
    Answer("lodge");
    Frame();
    EXPECT_TRUE(Shows("hotel"));
    EXPECT_EQ(quests->GetWaitingDialogCount(), 0u);
    EXPECT_THAT(Records(), ElementsAre("yes ridge", "yes lodge"));
}

// The form a question stands in frees the others only by closing: an answer that asks again keeps it, and a question
// the quest keeps open itself (manual stop) holds them until the quest closes it.
TEST_F(QuestQuestions, OnlyTheQuestionsFormClosingLetsTheNextShow)
{
    quests->SendOnDemand("ridge");
    quests->SendOnDemand("lodge");
    Bubble("ridge").Hide();
    CallInQuest("ridge", "again");
    Frame();
    Frame();
    EXPECT_TRUE(Shows("ridge"));
    EXPECT_FALSE(Shows("lodge")) << "the answer asked again in the same form, which never closed";
    EXPECT_EQ(hostCalls.back(), "text bubble_ridge ask/ridge/again yes");
    Answer("ridge");
    Frame();
    EXPECT_TRUE(Shows("lodge"));

    Answer("lodge");
    CallInQuest("lodge", "keep");
    quests->SendOnDemand("hotel");
    CallInQuest("lodge", "yes");
    Frame();
    Frame();
    EXPECT_TRUE(Shows("lodge")) << "the quest closes it itself";
    EXPECT_FALSE(Shows("hotel")) << "answered, but still on the screen";
    CallInQuest("lodge", "close");
    Frame();
    Frame();
    EXPECT_FALSE(Shows("lodge"));
    EXPECT_TRUE(Shows("hotel"));
}

// The lab and back: the question the map shows again is the one the others wait for, as before the lab.
TEST_F(QuestQuestions, AQuestionTheMapShowsAgainStillHoldsTheOthers)
{
    host->mapVisible = host->mapWorking = true;
    quests->SendOnDemand("ridge");
    quests->HideAll();
    host->mapVisible = host->mapWorking = false;
    Frame();
    host->mapVisible = host->mapWorking = true;
    Frame();
    ASSERT_TRUE(Shows("ridge"));
    quests->SendOnDemand("lodge");
    Frame();
    EXPECT_FALSE(Shows("lodge"));
    Answer("ridge");
    Frame();
    EXPECT_TRUE(Shows("lodge"));
}

TEST_F(QuestQuestions, AStoppedQuestsQuestionIsDroppedAndAScreenChangeForgetsTheWaitingOnes)
{
    quests->SendOnDemand("ridge");
    quests->SendOnDemand("lodge");
    quests->SendOnDemand("hotel");
    CallInQuest("lodge", "stop");
    Frame();
    EXPECT_FALSE(quests->IsRunning("lodge"));
    EXPECT_EQ(quests->GetWaitingDialogCount(), 1u) << "the stopped quest's question left the queue";
    Answer("ridge");
    Frame();
    EXPECT_FALSE(Shows("lodge"));
    EXPECT_TRUE(Shows("hotel"));

    quests->SendOnDemand("ridge");
    EXPECT_EQ(quests->GetWaitingDialogCount(), 1u);
    quests->HideAll();
    EXPECT_EQ(quests->GetWaitingDialogCount(), 0u);
    quests->SendOnDemand("ridge");
    EXPECT_TRUE(Shows("ridge")) << "nothing is asked after the screen change";
}

// A quest's note it keeps up itself, its arrow at a marked object and the click it waits for, shown on the map.
const char* const kMapGuide = R"(
function on_init()
    add_dialog_form("note") add_scene("super_arrow")
    quest_display_dlg("anna", "note", "quest/go") dlg_manual_stop(true)
    show_form("super_arrow", "target") check_click("target", "clicked")
    quest_startup("guide", "resume")
end
function resume() record("resume") end
function on_level_complete(location) record("back from " .. location) end
function clicked() record("clicked") end
)";

// The map as the game moves it for a screen change: the research lab (or the main menu, or a level) hides every
// quest form and then the map; the way back shows the map, which appears before it works.
class QuestMapReturn : public QuestManager
{
protected:
    void SetUp() override
    {
        QuestManager::SetUp();
        Write("scenes/super_arrow.rscene", kSceneSource);
        WriteQuest("guide", kMapGuide);
        Open();
        target = AddMarked("target_object", "target");
        host->mapVisible = host->mapWorking = true;
        Activate({"guide"});
        Frame();
        note = quests->GetDialogForm("note");
        arrow = quests->GetSceneForm("super_arrow");
    }
    void LeaveTheMap()
    {
        quests->HideAll();
        host->mapVisible = host->mapWorking = false;
        Frame(1.05f);
    }
    void ReturnToTheMap()
    {
        host->mapVisible = true;
        Frame();
        host->mapWorking = true;
        Frame();
    }

    cMarkedProbe* target = nullptr;
    cGameForm* note = nullptr;
    cGameForm* arrow = nullptr;
};

TEST_F(QuestMapReturn, WhatAQuestShowedOnTheMapShowsAgainOnceTheMapWorksAgain)
{
    ASSERT_NE(note, nullptr);
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(note->IsVisible() && arrow->IsVisible());
    quests->HideAll();
    // The map hides in turn, which hides the quests again: the first screen change's forms are kept.
    quests->HideAll();
    host->mapVisible = host->mapWorking = false;
    Frame(1.05f);
    EXPECT_FALSE(note->IsVisible() || arrow->IsVisible()) << "nothing of the map over the lab";
    EXPECT_EQ(quests->GetClickTarget(), nullptr);

    target->GetNode().SetPosition(cVector3(120.0f, -80.0f, 5.0f));
    host->mapVisible = true;
    Frame();
    EXPECT_FALSE(note->IsVisible()) << "the map is still appearing";
    host->mapWorking = true;
    Frame();
    manager->Update(0.0f);
    EXPECT_TRUE(note->IsVisible());
    EXPECT_TRUE(arrow->IsVisible());
    EXPECT_EQ(arrow->GetNode().GetWorldPosition(), cVector3(120.0f, -80.0f, 0.0f)) << "where its object stands now";
    EXPECT_TRUE(quests->IsManualStop());
    EXPECT_EQ(quests->GetClickTarget(), target);

    // Shown once: a later screen change without a quest form on the map brings nothing back.
    quests->HideAll();
    host->mapVisible = false;
    quests->HideAll();
    ReturnToTheMap();
    EXPECT_TRUE(note->IsVisible()) << "what showed at the last change";
}

// Whatever a quest shows, hides or closes while the map is away, its stop, or a reset (which restarts the quests at
// their startup functions) is the quests' new word: what the map showed before is not brought back over it.
TEST_F(QuestMapReturn, AQuestThatSpeaksMeanwhileAResetOrAStopForgetsWhatTheMapShowed)
{
    struct sMeanwhile
    {
        const char* what;
        const char* lua; // null: the quests are reset
    };
    const sMeanwhile cases[] = {
        {"a dialog", "quest_display_dlg('anna', 'note', 'quest/later')"},
        {"a form shown", "show_form('super_arrow', 'target')"},
        {"a form hidden", "hide_form('super_arrow')"},
        {"dialogs closed", "dlg_close()"},
        {"a click awaited", "check_click('target', 'clicked')"},
        {"a reset", nullptr},
        {"a stop", "quest_remove('guide')"},
    };
    for (const sMeanwhile& meanwhile : cases)
    {
        SCOPED_TRACE(meanwhile.what);
        host->mapVisible = host->mapWorking = true;
        RunAsGame("quest_display_dlg('anna', 'note', 'quest/go') show_form('super_arrow', 'target')");
        LeaveTheMap();
        if (meanwhile.lua)
            RunAsGame(meanwhile.lua);
        else
            quests->Reset();
        note->SetVisible(false);
        arrow->SetVisible(false);
        ReturnToTheMap();
        EXPECT_FALSE(note->IsVisible());
        EXPECT_FALSE(arrow->IsVisible());
        if (!quests->IsRunning("guide"))
            Activate({"guide"});
        state->m_activeQuests = {"guide"};
    }
}

// The level hides as the map appears behind it: what its quests showed over the level stays behind, and only what
// the map showed when the player left it may come back.
TEST_F(QuestMapReturn, WhatShowedOverALevelStaysBehindWhenTheMapReturns)
{
    LeaveTheMap();
    RunAsGame("quest_display_dlg('anna', 'note', 'quest/later')");
    ASSERT_TRUE(note->IsVisible());
    host->mapVisible = true;
    quests->HideAll();
    Frame();
    host->mapWorking = true;
    Frame();
    manager->Update(0.0f);
    EXPECT_FALSE(note->IsVisible());
    EXPECT_FALSE(arrow->IsVisible());
}

// A level left for the map: the quests hear of it first ("on_level_complete"); a quest that says nothing there
// finds what the map showed before the level.
TEST_F(QuestMapReturn, ALevelLeftForTheMapIsToldFirst)
{
    LeaveTheMap();
    state->m_lastLocation = "location1";
    ReturnToTheMap();
    EXPECT_THAT(Records(), ElementsAre("back from location1"));
    EXPECT_TRUE(note->IsVisible());
}

} // namespace
