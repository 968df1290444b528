#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/graphics/device/cCamera.h"
#include "game/flow/cGame.h"
#include "game/flow/cGameQuestHost.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/flow/map/cLevelMap.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/level/cTaskScript.h"
#include "game/progress/cGameState.h"
#include "game/progress/quests/cQuestManager.h"
#include "platform/window/cInputSystem.h"
#include "tests/flow/MapTestSupport.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 0.05f;
constexpr float kScreenHeight = 768.0f;
// The first quest's greeting and the note its "yes" leads to; the other quests' questions at grandpa's and the
// instructor's portraits.
constexpr const char* kWelcome = "quests/first_steps/welcome";
constexpr const char* kTourNote = "quests/first_steps/open";
constexpr const char* kLostThings = "quests/lost_things/offer";
constexpr const char* kLodgeCards = "quests/lodge_cards/invite";
constexpr int kYes = 1, kNotNow = 2;

// The story's quests that wait for a click on a character's portrait, over the game's own content as the map runs
// them: the global panel with its portraits over the level map, the quest manager with the game's host (the speech
// bubbles beside the portraits), and every click a press and a release through the scene's input walk at a point of
// the screen, the portrait's where the panel's log line says it stands.
class ContentPortraitQuestsTest : public MapTestBase
{
protected:
    void SetUp() override
    {
        StartWorld(FM_SOURCE_DIR "/content");
        // The pointer's point of the window becomes a ray through the logical screen, as the game's start-up sets it.
        MakeDefaultGameCamera(GetSceneManager()->GetScreenCamera());
        RegisterFlowKinds(GetSceneManager()->GetKinds());
        cTaskScript::GetInstance();
        cDialogManager::GetInstance();
        game = std::make_unique<cGame>();
        quests = GetQuestManager();
        quests->SetHost(std::make_unique<cGameQuestHost>());
        GetSceneManager()->SetQuests(quests);
        panel = new cGlobalPanel(&GetSceneManager()->GetRoot());
        map = new cLevelMap(&GetSceneManager()->GetRoot());
        map->SetGlobalPanel(panel);
        panel->SetLevelMap(map);
        kit.Step();
        ShowTheMap();
    }

    // The map and its panel from the main menu, both at work.
    void ShowTheMap()
    {
        panel->Show();
        map->Show();
        ASSERT_TRUE(FramesUntil([&] { return IsWorking(*panel) && IsWorking(*map); }));
    }
    static bool IsWorking(const cGameForm& form) { return form.GetState() == cGameForm::STATE_WORKING; }

    // A frame as the game runs it: the input, the scene's input walk under the pointer, the quests, the scene. Its
    // log lines are kept.
    void Frame()
    {
        testing::internal::CaptureStderr();
        kit.StepAsGame(kFrameTime, [this] { quests->Update(kFrameTime); });
        Read(testing::internal::GetCapturedStderr());
    }
    // Keeps the lines and notes the text each speech bubble was last given.
    void Read(const std::string& lines)
    {
        log += lines;
        const std::regex shows(R"re(A quest shows "([^"]+)" in "([^"]+)")re");
        for (auto it = std::sregex_iterator(lines.begin(), lines.end(), shows); it != std::sregex_iterator(); ++it)
            shownTexts[(*it)[2].str()] = (*it)[1].str();
    }
    // Frames until the condition holds; false after ten seconds of them.
    bool FramesUntil(const std::function<bool()>& holds)
    {
        for (int i = 0; i < 200 && !holds(); ++i)
            Frame();
        return holds();
    }
    // A click at the point of the logical screen (y up): the press and the release arrive in one batch, the first
    // frame sees the press, the second the release, as the window's events reach the game.
    void ClickAt(float x, float y)
    {
        const int windowX = int(x), windowY = int(kScreenHeight - y);
        kit.MoveMouse(windowX, windowY);
        cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, true, windowX, windowY));
        cInputSystem::Get().HandleEvent(SdlEvents::Button(SDL_BUTTON_LEFT, false, windowX, windowY));
        Frame();
        Frame();
    }
    // The last place the log states for the portrait.
    std::optional<std::pair<float, float>> LoggedPortrait(const std::string& character) const
    {
        const std::string line = "The screen \"global_panel\" offers \"line/chars/" + character + "\" at ";
        const size_t at = log.rfind(line);
        float x = 0.0f, y = 0.0f;
        if (at == std::string::npos || std::sscanf(log.c_str() + at + line.size(), "(%f, %f)", &x, &y) != 2)
            return std::nullopt;
        return std::make_pair(x, y);
    }
    void ClickPortrait(const std::string& character)
    {
        const auto at = LoggedPortrait(character);
        ASSERT_TRUE(at) << "the panel never said where \"" << character << "\" stands\n" << log;
        ClickAt(at->first, at->second);
    }

    // The speech bubble that shows with answers, or null.
    cGameObject* ShownQuestion() const
    {
        for (const char* name : {"quest_bubble", "quest_bubble_r", "quest_bubble_l"})
            if (cGameForm* form = quests->GetDialogForm(name); form && form->IsVisible())
                return form;
        return nullptr;
    }
    // The text the shown question asks, or empty.
    std::string Asked() const
    {
        const cGameObject* question = ShownQuestion();
        const auto it = question ? shownTexts.find(question->GetName()) : shownTexts.end();
        return it == shownTexts.end() ? std::string() : it->second;
    }
    // Waits for the question, then clicks its answer where the button stands once the bubble works.
    void Answer(const std::string& question, int answer)
    {
        ASSERT_TRUE(FramesUntil([&] {
            const auto* form = dynamic_cast<const cGameForm*>(ShownQuestion());
            return Asked() == question && form && IsWorking(*form);
        })) << "waited for \"" << question << "\"; it asks \"" << Asked() << "\"\n" << log;
        const cGameObject* button = ShownQuestion()->FindByPath("back/b_" + std::to_string(answer));
        ASSERT_NE(button, nullptr);
        const cVector3 at = button->GetNode().GetWorldPosition();
        ClickAt(at.x, at.y);
        ASSERT_TRUE(FramesUntil([&] { return Asked() != question; })) << "the answer was not taken\n" << log;
    }
    // Whether the question shows again within a few frames of a click on the character's portrait.
    bool AsksAgainAt(const std::string& character, const std::string& question)
    {
        ClickPortrait(character);
        return FramesUntil([&] { return Asked() == question; });
    }

    // Quests that are active in the saved game, started as the game starts them (the main menu's reset).
    void StartQuests(const std::vector<std::string>& active)
    {
        state->m_activeQuests = active;
        quests->Reset();
    }
    // The game ends (the player's file is written) and starts again with that player: the saved game read anew,
    // the quests started from it, the map shown from the main menu.
    void Restart()
    {
        quests->HideAll();
        panel->Hide();
        map->Hide();
        Frame();
        Profiles()->SetCurrentProfile(nullptr, true);
        ASSERT_TRUE(Profiles()->SelectProfile(u"Ann"));
        state = cGameState::GetCurrent();
        ASSERT_NE(state, nullptr);
        quests->Reset();
        ASSERT_NO_FATAL_FAILURE(ShowTheMap());
    }
    std::string Progress(const std::string& quest) const { return state->m_questProgress[quest]; }

    std::unique_ptr<cGame> game;
    cQuestManager* quests = nullptr;
    cGlobalPanel* panel = nullptr;
    cLevelMap* map = nullptr;
    std::string log;
    std::map<std::string, std::string> shownTexts;
};

TEST_F(ContentPortraitQuestsTest, ANewPlayerWhoPutTheTourOffIsAskedAgainAtGrandpasPortrait)
{
    StartQuests({"first_steps"});
    ASSERT_NO_FATAL_FAILURE(Answer(kWelcome, kNotNow));
    EXPECT_EQ(Progress("first_steps"), "declined");
    EXPECT_EQ(ShownQuestion(), nullptr);

    ASSERT_TRUE(AsksAgainAt("grandpa", kWelcome)) << log;
    EXPECT_EQ(ShownQuestion(), quests->GetDialogForm("quest_bubble_r")) << "beside grandpa's portrait";
    ASSERT_NO_FATAL_FAILURE(Answer(kWelcome, kYes));
    EXPECT_EQ(Progress("first_steps"), "build") << "the tour begins";
    EXPECT_TRUE(quests->GetDialogForm("quest_note_r")->IsVisible()) << log;
    EXPECT_NE(log.find(std::string("A quest shows \"") + kTourNote), std::string::npos) << log;
}

TEST_F(ContentPortraitQuestsTest, APutOffTourIsAskedAgainAtThePortraitAfterARestart)
{
    StartQuests({"first_steps"});
    ASSERT_NO_FATAL_FAILURE(Answer(kWelcome, kNotNow));
    ASSERT_NO_FATAL_FAILURE(Restart());
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(ShownQuestion(), nullptr) << "the player who said \"not now\" is not greeted at each start";
    EXPECT_EQ(Progress("first_steps"), "declined");

    ASSERT_TRUE(AsksAgainAt("grandpa", kWelcome)) << log;
    ASSERT_NO_FATAL_FAILURE(Answer(kWelcome, kYes));
    EXPECT_EQ(Progress("first_steps"), "build");
}

// Grandpa's portrait serves every quest that listens at it: each asks again in turn, however often they were put
// off, and the portrait keeps answering once they have.
TEST_F(ContentPortraitQuestsTest, EveryQuestAtGrandpasPortraitAsksAgainInTurn)
{
    StartQuests({"first_steps"});
    ASSERT_NO_FATAL_FAILURE(Answer(kWelcome, kNotNow));
    // The ridge's first pass begins the second quest at the same portrait.
    const cScriptHandle ridge("location2");
    ASSERT_TRUE(ridge && ridge->GetInterface());
    ASSERT_TRUE(ridge->GetInterface()->CallFunction("OnLevelComplete"));
    ASSERT_NO_FATAL_FAILURE(Answer(kLostThings, kNotNow));

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(AsksAgainAt("grandpa", kWelcome)) << log;
        ASSERT_NO_FATAL_FAILURE(Answer(kWelcome, kNotNow));
        ASSERT_TRUE(FramesUntil([&] { return Asked() == kLostThings; })) << "the second quest's question waited\n"
                                                                          << log;
        ASSERT_NO_FATAL_FAILURE(Answer(kLostThings, kNotNow));
    }
    ASSERT_TRUE(AsksAgainAt("grandpa", kWelcome)) << log;
    ASSERT_NO_FATAL_FAILURE(Answer(kWelcome, kYes));
    EXPECT_EQ(Progress("first_steps"), "build");
}

// A saved game with two questions open: grandpa's lost things ask first, the instructor's cards once that one is
// answered; both put off, each portrait asks its own again.
TEST_F(ContentPortraitQuestsTest, TheInstructorAsksAgainOnceThePostponedQuestionsAreAnswered)
{
    state->m_characters = {"grandpa", "instructor"};
    state->m_characterQuests = {{"grandpa", {"lost_things"}}, {"instructor", {"lodge_cards"}}};
    state->m_questProgress = {{"lost_things", "offer"}, {"lodge_cards", "invited"}};
    state->m_questStartup = {{"lost_things", "on_resume"}, {"lodge_cards", "on_resume"}};
    state->m_activeQuests = {"lost_things", "lodge_cards"};
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(Answer(kLostThings, kNotNow));
    ASSERT_NO_FATAL_FAILURE(Answer(kLodgeCards, kNotNow));

    ASSERT_TRUE(AsksAgainAt("instructor", kLodgeCards)) << log;
    EXPECT_EQ(ShownQuestion(), quests->GetDialogForm("quest_bubble_r")) << "beside the instructor's portrait";
    ASSERT_NO_FATAL_FAILURE(Answer(kLodgeCards, kNotNow));
    ASSERT_TRUE(AsksAgainAt("grandpa", kLostThings)) << log;
}

} // namespace
