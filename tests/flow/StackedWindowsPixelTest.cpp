#include "engine/forms/cModalForm.h"
#include "tests/flow/FlowScenePixelTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The logical screen in a 256 x 192 window: one pixel per 4 x 4 logical units.
constexpr int kStackViewWidth = 256;
constexpr int kStackViewHeight = 192;
// The question box's frame (480 x 250 logical units around the screen's middle) in window pixels, a pixel inside
// its edges.
constexpr int kQuestionLeft = 69;
constexpr int kQuestionRight = 187;
constexpr int kQuestionTop = 66;
constexpr int kQuestionBottom = 126;

// Modal windows of the shipped content stacked as the game stacks them: each a modal form holding the scene of that
// name, shown in turn over the plain background.
class StackedWindowsPixelTest : public FlowScenePixelTest
{
protected:
    StackedWindowsPixelTest() : FlowScenePixelTest(kStackViewWidth, kStackViewHeight) {}

    // A modal form holding the shipped scene of that name, shown: on top of the forms shown before it.
    cModalForm* ShowWindow(const std::string& scene)
    {
        auto* form = new cModalForm(scene, &cSceneManager::GetInstance()->GetRoot());
        BuildShipped(scene, form);
        form->Show();
        return form;
    }
    // The question box's frame as the next frame shows it.
    std::vector<uint32_t> QuestionArea()
    {
        return DrawAndRead(kQuestionLeft, kQuestionTop, kQuestionRight, kQuestionBottom);
    }
};

size_t CountDifferentPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    size_t different = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        different += a[i] != b[i];
    return different;
}

// The close question can come over any window of the menus and the level; the question's frame must look the same
// over each as over nothing, whatever sort values and depths the window below was given by its scene.
TEST_F(StackedWindowsPixelTest, TheQuestionDrawsWholeOverEveryWindowItCanBeAskedOver)
{
    cModalForm* alone = ShowWindow("mb_yn");
    const std::vector<uint32_t> questionAlone = QuestionArea();
    delete alone;
    const std::vector<uint32_t> nothing = QuestionArea();
    ASSERT_GT(CountDifferentPixels(questionAlone, nothing), 1000u) << "the question shows";

    const char* const below[] = {"edit_box", "mb_ok", "options", "profile_menu", "credits", "room_awards",
                                 "in_game_options", "mainmenu"};
    for (const char* scene : below)
    {
        SCOPED_TRACE(scene);
        cModalForm* window = ShowWindow(scene);
        EXPECT_GT(CountDifferentPixels(QuestionArea(), nothing), 100u) << "the window lies where the question comes";
        cModalForm* question = ShowWindow("mb_yn");
        EXPECT_EQ(CountDifferentPixels(QuestionArea(), questionAlone), 0u) << "nothing of the window shows through";
        delete question;
        delete window;
    }
}

} // namespace
