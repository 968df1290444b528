#include "engine/forms/cModalForm.h"
#include "game/flow/dialogs/cDialogPlayer.h"
#include "tests/flow/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The dialog scene "intro": the speakers "grandpa" and "girl", each with its text, and the prop "stage".
constexpr const char* kIntroScene = R"(<intro>
    <stage name="grandpa"><object name="text"/></stage>
    <stage name="girl"><object name="text"/></stage>
    <stage name="stage"/>
</intro>)";

class DialogPlayerTest : public DialogTest
{
protected:
    // The dialog "intro" with these steps, shown by the script "story" with the callback "on_done".
    cDialogPlayer* ShowIntro(const std::string& steps)
    {
        WriteScene("intro", kIntroScene);
        WriteStrings("<dialog name=\"intro\">" + steps + "</dialog>");
        WriteStory("dialog", "intro");
        Start();
        Call("story", "open");
        return Player();
    }
    cDialogPlayer* Player() const { return dynamic_cast<cDialogPlayer*>(manager->GetRoot().FindChild("intro")); }
    cStageProbe& Stage(const char* name) const { return *dynamic_cast<cStageProbe*>(Player()->FindChild(name)); }
    std::string Line(const char* speaker) const
    {
        return Player()->FindChild(speaker)->FindChild("text")->GetPropertyString("text");
    }
};

TEST_F(DialogPlayerTest, ADialogWithoutStepsClosesWhenItStartsWorkingAndCallsBack)
{
    cDialogPlayer* player = ShowIntro("");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(cDialogManager::GetInstance()->IsBusy());
    EXPECT_EQ(manager->GetModalTop(), player);
    EXPECT_EQ(Stage("stage").Plays("start"), 1);
    Frame(); // the appear state ends (nothing of that name plays): working, and every step has run
    EXPECT_TRUE(IsClosing(*player));
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
    EXPECT_FALSE(cDialogManager::GetInstance()->IsBusy());
    EXPECT_EQ(manager->GetModalTop(), nullptr);
    Frame();
    Frame();
    // Closed, it stays in the scene until the dialogs are closed; the callback ran once.
    EXPECT_EQ(Player(), player);
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(DialogPlayerTest, LinesShowTheirSpeakerOnceAndMoveOnByAClickOrAfterTenSeconds)
{
    ShowIntro(R"(<s name="grandpa" text="Hello"/><s name="grandpa" text="Again"/><s name="girl" text="Hi"/>)");
    Frame();
    EXPECT_EQ(Player()->GetSpeaker(), Player()->FindChild("grandpa"));
    EXPECT_EQ(Line("grandpa"), "Hello");
    EXPECT_EQ(Stage("grandpa").Plays("show"), 1);

    // A click while the speaker still appears is ignored.
    Click();
    EXPECT_EQ(Line("grandpa"), "Hello");
    Stage("grandpa").Finish();
    Click();
    // The same speaker again: the text is replaced, "show" is not played again.
    EXPECT_EQ(Line("grandpa"), "Again");
    EXPECT_EQ(Stage("grandpa").Plays("show"), 1);
    EXPECT_EQ(Stage("grandpa").Plays("hide"), 0);

    // Ten seconds without a click (the release frame took 0.1 of them).
    for (int i = 0; i < 9; ++i)
        Frame(1.0f);
    EXPECT_EQ(Line("girl"), "");
    Frame(1.0f);
    EXPECT_EQ(Line("girl"), "Hi");
    EXPECT_EQ(Stage("grandpa").Plays("hide"), 1);
    EXPECT_EQ(Stage("girl").Plays("show"), 1);

    // The last line stays until it is clicked away.
    Frame(5.0f);
    EXPECT_EQ(Player()->GetState(), cGameForm::STATE_WORKING);
    EXPECT_TRUE(Records().empty());
    Stage("girl").Finish();
    Click();
    EXPECT_TRUE(IsClosing(*Player()));
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
}

TEST_F(DialogPlayerTest, WhileAnotherModalWindowCoversTheDialogItsTimeStandsStill)
{
    ShowIntro(R"(<s name="grandpa" text="Hello"/><s name="girl" text="Hi"/>)");
    Frame();
    const float timer = Player()->GetTimer();
    auto* cover = new cModalForm("cover", &manager->GetRoot());
    cover->Show();
    for (int i = 0; i < 15; ++i)
        Frame(1.0f);
    EXPECT_EQ(Player()->GetTimer(), timer);
    EXPECT_EQ(Line("girl"), "");
    cover->Hide();
    for (int i = 0; i < 10; ++i)
        Frame(1.0f);
    EXPECT_EQ(Line("girl"), "");
    Frame(1.0f);
    EXPECT_EQ(Line("girl"), "Hi");
}

TEST_F(DialogPlayerTest, WaitHoldsTheDialogWhileTheLastAnimationOrSoundPlays)
{
    ShowIntro(R"(<s name="command" text="@animation@wave"/><s name="command" text="@wait"/>
                 <s name="grandpa" text="After the wave"/>
                 <s name="command" text="@sound@knock"/><s name="command" text="@wait"/>
                 <s name="girl" text="After the knock"/>
                 <s name="command" text="@wait"/><s name="grandpa" text="Nothing to wait for"/>)");
    Frame();
    EXPECT_EQ(Stage("stage").Plays("wave"), 1);
    EXPECT_TRUE(Player()->IsWaiting());
    Frame();
    Frame();
    EXPECT_EQ(Line("grandpa"), "");
    Stage("stage").Finish();
    Frame();
    EXPECT_EQ(Line("grandpa"), "After the wave");

    sound.m_playing = "knock";
    Stage("grandpa").Finish();
    Click();
    EXPECT_TRUE(Player()->IsWaiting());
    Frame();
    EXPECT_EQ(Line("girl"), "");
    sound.m_playing.clear();
    Frame();
    EXPECT_EQ(Line("girl"), "After the knock");

    // "wait" with nothing playing goes on at once.
    Stage("girl").Finish();
    Click();
    EXPECT_EQ(Line("grandpa"), "Nothing to wait for");
}

TEST_F(DialogPlayerTest, WaitClickWaitsForAClickAndMusicAndUnknownCommandsRunOn)
{
    ShowIntro(R"(<s name="command" text="@music@theme"/><s name="command" text="@dance@now"/>
                 <s name="command" text="@wait_click"/><s name="grandpa" text="Clicked"/>)");
    CaptureStderr();
    Frame();
    EXPECT_NE(GetCapturedStderr().find("\"dance\" is unknown"), std::string::npos);
    EXPECT_EQ(sound.calls, std::vector<std::string>{"music theme 1.100000 1.000000"});
    EXPECT_TRUE(Player()->IsWaiting());
    for (int i = 0; i < 20; ++i)
        Frame(1.0f);
    EXPECT_EQ(Line("grandpa"), "");
    Click();
    EXPECT_EQ(Line("grandpa"), "Clicked");
}

TEST_F(DialogPlayerTest, TheCallbackIsSkippedWhenItsScriptStateIsGone)
{
    ShowIntro("");
    scripts.clear(); // the script unloads with its state
    Frame();
    Frame();
    EXPECT_TRUE(IsClosing(*Player()));
    EXPECT_TRUE(Records().empty());
}

TEST_F(DialogPlayerTest, CloseAllDeletesTheDialogsWithoutCallingBack)
{
    cDialogPlayer* player = ShowIntro(R"(<s name="grandpa" text="Hello"/>)");
    Frame();
    EXPECT_EQ(cDialogManager::GetInstance()->GetOpenWindows(), std::vector<cGameObject*>{player});
    cDialogManager::GetInstance()->CloseAll();
    EXPECT_FALSE(cDialogManager::GetInstance()->IsBusy());
    EXPECT_TRUE(cDialogManager::GetInstance()->GetOpenWindows().empty());
    Frame();
    EXPECT_EQ(Player(), nullptr);
    EXPECT_TRUE(Records().empty());
}

} // namespace
