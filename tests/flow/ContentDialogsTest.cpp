/*
 * Checks that the game's own content drives its dialog windows. Starting a new player through the
 * main script's on_start opens the intro dialog, and every line that is not a command names a
 * speaker in the intro's scene, each with a text object. The letter's window has a page with a
 * collision model and an OK button. The movie window plays the sample movie with two subtitles.
 * SetUp sets up the movie player, then starts the kit in the content folder, then takes the dialog
 * manager.
 */
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/movie/cMoviePlayer.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/dialogs/cDialogPlayer.h"
#include "game/flow/dialogs/cDocumentWindow.h"
#include "game/flow/dialogs/cMovieWindow.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

namespace {

// The game's own content: the main script's start, the dialog script and the scenes of the windows it opens.
class ContentDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitMoviePlayer("", 0.0f);
        kit.StartIn(FM_SOURCE_DIR "/content");
        dialogs = cDialogManager::GetInstance();
    }
    // The scene root, where the opened intro dialog is looked up by name.
    cGameObject* Root() const { return &GetSceneManager()->GetRoot(); }

    cGameLogicKit kit;
    cDialogManager* dialogs = nullptr;
};

TEST_F(ContentDialogsTest, ANewPlayersStartShowsTheIntroWhoseSpeakersAreAllInItsScene)
{
    cScriptHandle main("main");
    ASSERT_TRUE(main && main->GetInterface());
    main->GetInterface()->CallFunction("on_start");
    auto* intro = dynamic_cast<cDialogPlayer*>(Root()->FindChild("intro"));
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(dialogs->IsBusy());
    ASSERT_TRUE(dialogs->GetDialogs().count("intro"));
    for (const cDialogStep& step : dialogs->GetDialogs().at("intro"))
    {
        // Command steps name no speaker, so only spoken lines are checked against the scene.
        if (step.IsCommand())
            continue;
        cGameObject* speaker = intro->FindChild(step.name);
        ASSERT_NE(speaker, nullptr) << step.name;
        EXPECT_NE(speaker->FindChild("text"), nullptr) << step.name;
    }
    // A frame as the game runs it: the input walk reaches the dialog, then the update walk.
    GetSceneManager()->ProcessInput();
    kit.Step();
    // After one full frame the intro has moved to its first speaker, grandpa.
    EXPECT_EQ(intro->GetSpeaker(), intro->FindChild("grandpa"));
}

TEST_F(ContentDialogsTest, TheLetterHasAPageThatPicksAndAnOkButton)
{
    cDocumentWindow* letter = dialogs->ShowDocument("letter", nullptr, "");
    ASSERT_NE(letter->GetBack(), nullptr);
    EXPECT_TRUE(letter->GetBack()->GetNode().GetCollisionModel().HasData());
    EXPECT_STREQ(letter->FindByPath("back/ok")->GetTypeName(), "button");
}

TEST_F(ContentDialogsTest, TheMovieWindowPlaysTheSampleMovieWithItsSubtitles)
{
    cMovieWindow* window = dialogs->ShowVideo("sample_movie", nullptr, "");
    auto* player = dynamic_cast<cMoviePlayer*>(window->FindChild("movie"));
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsAnimationPlaying(cMovieWindow::kAnimation));
    EXPECT_EQ(player->GetMovieDrawable().GetPlayback().GetSubtitles().size(), 2u);
    // Ten frames give the window time to open before its state is checked.
    kit.StepFrames(10);
    EXPECT_EQ(window->GetState(), cGameForm::STATE_WORKING);
}

} // namespace
