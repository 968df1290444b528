/*
 * Tests the document and movie windows that the dialog manager opens for a script. A document
 * window shows a scene whose page is picked through a box around its origin. Clicks are simulated
 * by setting the pick ray, then running a press frame and a release frame, and closing must run
 * the script callback exactly once. Movie windows play clips that the movie writer encodes into
 * the content folder, call back, and later leave the scene. Unlike documents, they are not counted
 * as busy and are not closed by CloseAll.
 */
#include "engine/sound/movie/cMoviePlayer.h"
#include "game/flow/dialogs/cDocumentWindow.h"
#include "game/flow/dialogs/cMovieWindow.h"
#include "tests/flow/DialogTestSupport.h"
#include "tools/moviewriter/MovieWriter.h"

#include <gtest/gtest.h>

namespace {

// The document "letter": the page "back" (200 x 100 units around (500, 400)) with its button "ok".
constexpr const char* kLetterScene = R"(<letter>
    <page name="back" local="1 0 0 0 1 0 0 0 1 500 400 0"><object name="ok"/></page>
</letter>)";

class DocumentWindowTest : public DialogTest
{
protected:
    // Writes the scene and a story script that calls show_document with the callback on_done, then
    // opens it. It updates the window's hierarchy and runs one frame before any click. The result
    // is null when no cDocumentWindow named "letter" was made.
    cDocumentWindow* ShowLetter(const char* scene = kLetterScene)
    {
        WriteScene("letter", scene);
        WriteStory("document", "letter");
        Start();
        Call("story", "open");
        auto* window = dynamic_cast<cDocumentWindow*>(manager->GetRoot().FindChild("letter"));
        manager->UpdateHierarchy(window);
        Frame();
        return window;
    }
    // A click with the pick ray through the screen point.
    void ClickAt(float x, float y)
    {
        // The ray starts 10 units before the screen at (x, y) and runs 20 units along z. It
        // therefore crosses the page's box, which spans z from -1 to 1, only where x and y fall
        // inside it.
        manager->SetPickRay(cRay(cVector3(x, y, -10.0f), cVector3(0.0f, 0.0f, 20.0f)));
        Click();
    }
};

TEST_F(DocumentWindowTest, AClickOnThePageKeepsItAndAClickBesideItClosesIt)
{
    cDocumentWindow* window = ShowLetter();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetBack(), nullptr);
    EXPECT_TRUE(cDialogManager::GetInstance()->IsBusy());
    EXPECT_EQ(cDialogManager::GetInstance()->GetOpenWindows(), std::vector<cGameObject*>{window});

    // The page spans 400 to 600 in x and 350 to 450 in y (its 200 x 100 box around 500, 400), so
    // (560, 430) hits it and the window keeps working.
    ClickAt(560.0f, 430.0f);
    EXPECT_EQ(window->GetState(), cGameForm::STATE_WORKING);
    EXPECT_TRUE(Records().empty());

    // At x = 700, past 600, the click misses the page: the window closes, the manager is released
    // and on_done runs.
    ClickAt(700.0f, 400.0f);
    EXPECT_TRUE(IsClosing(*window));
    EXPECT_FALSE(cDialogManager::GetInstance()->IsBusy());
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
    // Closed, it stays until the dialogs are closed.
    Frame();
    Frame();
    EXPECT_EQ(manager->GetRoot().FindChild("letter"), window);
}

TEST_F(DocumentWindowTest, OkClosesItAndTwoWaysOfClosingInOneFrameCallBackOnce)
{
    cDocumentWindow* window = ShowLetter();
    ASSERT_NE(window, nullptr);
    // The second on_click and the click beside the page both come after the window is already
    // closing, yet Records holds a single "done".
    window->FindByPath("back/ok")->FireEvent("on_click");
    EXPECT_TRUE(IsClosing(*window));
    window->FindByPath("back/ok")->FireEvent("on_click");
    ClickAt(10.0f, 10.0f);
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
}

TEST_F(DocumentWindowTest, APageWithoutItsPartsClosesOnAnyClick)
{
    // The empty scene has no "back" page, so GetBack is null, and even a click at the page's usual
    // spot closes the window.
    cDocumentWindow* window = ShowLetter("<letter/>");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetBack(), nullptr);
    ClickAt(500.0f, 400.0f);
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
}

// The scene "movie" with its movie player, and clips of `frames` tenths of a second.
class MovieWindowTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Initialises the movie player before each test, then writes the scene each video window
        // loads: a movie_player named "movie" holding an animation.
        InitMoviePlayer("", 0.0f);
        WriteScene("movie", R"(<movie><movie_player name="movie"><animation name="movie_oteli_v1"/></movie_player></movie>)");
    }
    // Encodes a clip of `frames` frames, each filled with the same values, as an Ogg Theora file
    // under movies, named as the video the script asks for.
    void WriteClip(const std::string& name, int frames)
    {
        sMovieDescription clip;
        clip.frames = frames;
        clip.draw = [](int, sMovieImage& image) { image.Fill(120, 128, 128); };
        Write("movies/" + name + ".ogv", OggTheoraFile(clip));
    }
    cMovieWindow* Window(const std::string& name) const
    {
        return dynamic_cast<cMovieWindow*>(manager->GetRoot().FindChild(name));
    }
};

TEST_F(MovieWindowTest, TheWindowPlaysTheMovieWithItsSubtitlesThenClosesOnceAndGoes)
{
    WriteClip("harbour", 5);
    WriteStory("video", "harbour");
    Start();
    Call("story", "open");
    cMovieWindow* window = Window("harbour");
    ASSERT_NE(window, nullptr);
    cGameObject* movie = window->FindChild("movie");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetPropertyString("video"), "harbour");
    EXPECT_EQ(window->GetNode().GetLocalMatrix().m[3][2], -1500.0f);
    EXPECT_TRUE(window->IsAnimationPlaying(cMovieWindow::kAnimation));
    EXPECT_EQ(manager->GetModalTop(), window);
    // Movies are neither busy nor in the list the dialogs close.
    EXPECT_FALSE(cDialogManager::GetInstance()->IsBusy());
    // CloseAll and a frame leave the movie window in place, because it is not among the dialogs'
    // open windows.
    cDialogManager::GetInstance()->CloseAll();
    Frame();
    EXPECT_EQ(Window("harbour"), window);

    // Counts frames until the window leaves its working state, capped at 30. A five-frame clip at
    // 0.1 s per frame should end after at least 4 frames and well before the cap.
    int frames = 0;
    for (; frames < 30 && window->GetState() == cGameForm::STATE_WORKING; ++frames)
        Frame();
    EXPECT_GE(frames, 4);
    EXPECT_LT(frames, 30);
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
    // Three more frames let the closed window leave the root, unlike a document window, and the
    // callback does not run again.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(Window("harbour"), nullptr);
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(MovieWindowTest, TheSubtitlesAreTheMoviesNameWithSubtitlesAppended)
{
    // The name holds a blank and an underscore. The subtitles are found by appending
    // "_subtitles.xml" to it, in the content root rather than under movies, and the file's one
    // line is loaded. ShowVideo is called directly, with no callback.
    WriteClip("odd name_1", 3);
    Write("odd name_1_subtitles.xml", R"(<s><line start="0" end="1" title="a/b/c"/></s>)");
    Start();
    cMovieWindow* window = cDialogManager::GetInstance()->ShowVideo("odd name_1", nullptr, "");
    auto* player = dynamic_cast<cMoviePlayer*>(window->FindChild("movie"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetMovieDrawable().GetPlayback().GetSubtitles().size(), 1u);
}

TEST_F(MovieWindowTest, AMissingMovieClosesTheWindowAtOnce)
{
    // No clip "nowhere" is written, so one frame after opening, the window has closed and called
    // back.
    WriteStory("video", "nowhere");
    Start();
    Call("story", "open");
    Frame();
    EXPECT_EQ(Records(), std::vector<std::string>{"done"});
}

} // namespace
