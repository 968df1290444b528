#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/picking/cCollisionModel.h"
#include "engine/scene/widgets/cGameText.h"
#include "game/flow/cGameQuestHost.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/level/cTaskScript.h"
#include "game/progress/cGameState.h"
#include "game/progress/minigames/cCardGame.h"
#include "game/progress/minigames/cIspyGame.h"
#include "game/progress/quests/cQuestManager.h"
#include "tests/flow/MapTestSupport.h"
#include "tests/scene/FakeInput.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The story's mini-games as a player meets them: a location's first pass begins the quest, the quest's speech
// bubble offers the game, "yes" opens it, the player plays it to its end, and its close callback pays the reward
// into the wealth the map shows and ends the quest. Over the game's own content, with the game's quest host.
class StoryMiniGamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.StartIn(FM_SOURCE_DIR "/content");
        state = StartTestPlayer(settings, profiles);
        ASSERT_NE(state, nullptr);
        quests = GetQuestManager();
        quests->SetHost(std::make_unique<cGameQuestHost>());
        GetSceneManager()->SetQuests(quests);
        cTaskScript::GetInstance();
        dialogs = cDialogManager::GetInstance();
        cResourceManager::GetInstance()->AddResourceFile("localization.en");
        ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
    }
    void TearDown() override { GetSceneManager()->SetQuests(nullptr); }

    // A frame as the game runs it: the input walk, the quests' update while no story window is open, the scene.
    void Frame(bool leftDown = false)
    {
        input.Frame(leftDown);
        GetSceneManager()->ProcessInput();
        if (!dialogs->IsBusy())
            quests->Update(0.05f);
        kit.Step(0.05f);
    }
    void ClickOn(const cVector3& point)
    {
        GetSceneManager()->SetPickRay(cRay(cVector3(point.x, point.y, -1500.0f), cVector3(0.0f, 0.0f, 3000.0f)));
        Frame(true);
        Frame(false);
    }
    bool PlayUntilClosed(const cGameObject& window)
    {
        for (int i = 0; i < 400 && window.IsVisible(); ++i)
            Frame();
        return !window.IsVisible();
    }
    // The location's script, as the level runs it, told that the player has passed it.
    static void PassLocation(const std::string& location)
    {
        const cScriptHandle script(location);
        ASSERT_TRUE(script && script->GetInterface()) << location;
        ASSERT_TRUE(script->GetInterface()->CallFunction("OnLevelComplete")) << location;
    }
    cGameForm* Bubble(const std::string& form) const { return quests->GetDialogForm(form); }
    // Whether the bubble shows the text of the id (each text of the story is a text of its own).
    bool Says(const std::string& form, const std::string& textId) const
    {
        auto* message = Bubble(form) ? dynamic_cast<cGameText*>(Bubble(form)->FindByPath("back/message")) : nullptr;
        const std::u16string& text = cTextManager::GetInstance()->GetText(textId);
        return message && !text.empty() && message->GetTextDrawable().GetText() == text;
    }
    // The player answers the bubble with its first button.
    void AnswerYes(const std::string& form)
    {
        cGameObject* yes = Bubble(form)->FindByPath("back/b_1");
        ASSERT_NE(yes, nullptr);
        yes->FireEvent("on_click");
    }
    template <class Window>
    Window* OpenWindow(const std::string& name) const
    {
        return dynamic_cast<Window*>(GetSceneManager()->GetRoot().FindChild(name));
    }

    TempDir profiles;
    cMapSettingsStore settings;
    cGameLogicKit kit;
    cFakeInput input;
    cGameState* state = nullptr;
    cQuestManager* quests = nullptr;
    cDialogManager* dialogs = nullptr;
};

TEST_F(StoryMiniGamesTest, TheRidgesFirstPassOffersTheLostThingsWhoseFinderIsPaid)
{
    PassLocation("location2");
    EXPECT_EQ(state->m_activeQuests, std::vector<std::string>{"lost_things"});
    Frame();
    ASSERT_TRUE(Bubble("quest_bubble") && Bubble("quest_bubble")->IsVisible());
    EXPECT_TRUE(Says("quest_bubble", "quests/lost_things/offer"));
    EXPECT_EQ(state->m_characterQuests["grandpa"], std::vector<std::string>{"lost_things"});

    AnswerYes("quest_bubble");
    auto* game = OpenWindow<cIspyGame>("ispy_slope");
    ASSERT_NE(game, nullptr) << "the answer opens the hidden-object picture";
    EXPECT_EQ(state->m_questProgress["lost_things"], "searching");
    EXPECT_TRUE(dialogs->IsBusy());
    ASSERT_EQ(game->GetSlotCount(), 7u);
    kit.StepFrames(10);
    for (size_t i = 0; i < game->GetSlotCount(); ++i)
    {
        ClickOn(game->GetItem(i)->GetNode().GetWorldPosition());
        EXPECT_FALSE(game->GetItem(i)->IsEnabled()) << game->GetItem(i)->GetName() << " is not found by its click";
    }
    EXPECT_EQ(state->GetPurse().GetWealth(), 0) << "paid when the window closes";
    ASSERT_TRUE(PlayUntilClosed(*game));
    EXPECT_EQ(state->GetPurse().GetWealth(), 300);
    EXPECT_EQ(state->m_questProgress["lost_things"], "done");
    EXPECT_TRUE(Bubble("quest_note")->IsVisible());
    EXPECT_TRUE(Says("quest_note", "quests/lost_things/done"));
    EXPECT_TRUE(state->m_activeQuests.empty());
    Frame();
    EXPECT_FALSE(quests->IsRunning("lost_things"));

    // A later pass begins nothing again.
    PassLocation("location2");
    EXPECT_TRUE(state->m_activeQuests.empty());
}

TEST_F(StoryMiniGamesTest, TheLakesFirstPassInvitesToTheCardEveningWhosePrizeIsPaid)
{
    PassLocation("location3");
    Frame();
    EXPECT_EQ(state->m_characters, std::vector<std::string>{"instructor"});
    EXPECT_TRUE(Says("quest_bubble", "quests/lodge_cards/invite"));
    // "Not now", then a later pass of the lake: the instructor asks again.
    quests->HideAll();
    PassLocation("location3");
    Frame();
    EXPECT_TRUE(Bubble("quest_bubble")->IsVisible()) << "the quest was asked again through quest_check";

    AnswerYes("quest_bubble");
    auto* game = OpenWindow<cCardGame>("cards_lodge");
    ASSERT_NE(game, nullptr) << "the answer opens the card table";
    std::map<std::string, std::vector<cGameObject*>> pairs;
    for (cGameObject* card : game->GetCards())
        pairs[card->FindChild(card->GetName())->GetPropertyString(cCardGame::kPicture)].push_back(card);
    ASSERT_EQ(game->GetCards().size(), 16u);
    ASSERT_EQ(pairs.size(), 8u);
    kit.StepFrames(20);
    for (const auto& [picture, cards] : pairs)
    {
        ASSERT_EQ(cards.size(), 2u) << picture;
        ClickOn(cards[0]->GetNode().GetWorldPosition());
        ClickOn(cards[1]->GetNode().GetWorldPosition());
        for (int i = 0; i < 60 && game->IsPairPending(); ++i)
            Frame();
        EXPECT_FALSE(cards[0]->IsEnabled()) << picture << " is not matched";
    }
    ASSERT_TRUE(PlayUntilClosed(*game));
    EXPECT_EQ(state->GetPurse().GetWealth(), 500);
    EXPECT_EQ(state->m_questProgress["lodge_cards"], "done");
    EXPECT_TRUE(Says("quest_note", "quests/lodge_cards/done"));
    EXPECT_TRUE(state->m_activeQuests.empty());
}

// Skipping pays too: the close callback runs however the game ended.
TEST_F(StoryMiniGamesTest, ASkippedSearchStillEndsTheQuestWithItsReward)
{
    PassLocation("location2");
    Frame();
    AnswerYes("quest_bubble");
    auto* game = OpenWindow<cIspyGame>("ispy_slope");
    ASSERT_NE(game, nullptr);
    kit.StepFrames(10);
    game->FindByPath(cMiniGameWindow::kSkipButton)->FireEvent("on_click");
    ASSERT_TRUE(PlayUntilClosed(*game));
    EXPECT_EQ(state->GetPurse().GetWealth(), 300);
    EXPECT_TRUE(state->m_activeQuests.empty());
}

} // namespace
