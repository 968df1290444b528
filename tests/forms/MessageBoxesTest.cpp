#include "engine/core/cResourceManager.h"
#include "engine/core/cTextManager.h"
#include "engine/core/cXmlResource.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cMessageBox.h"
#include "engine/forms/boxes/cOkMessageBox.h"
#include "engine/forms/boxes/cYesNoMessageBox.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/scene/FakeInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The boxes' scenes with plain objects in place of the text and button kinds: texts stay readable as properties
// and a test clicks a button by firing its "on_click", as the button kind does.
const char* const kOkScene = R"(<mb_ok>
  <object name="window_profile_small">
    <object name="text_title"/>
    <object name="text_window"/>
    <object name="ok"/>
  </object>
</mb_ok>)";

const char* const kQuestionScene = R"(<mb_yn>
  <object name="window_profile_small">
    <object name="text_title"/>
    <object name="text_window"/>
    <object name="yes"/>
    <object name="no"/>
  </object>
</mb_yn>)";

constexpr uint8_t kEscape = 0x01;
constexpr uint8_t kEnter = 0x1C;
constexpr uint8_t kPadEnter = 0x9C;

// Records every call of the handlers it hands out, by name.
struct cAnswers
{
    cFunctorRef Handler(const std::string& name)
    {
        return TestHandler([this, name](uintptr_t argument) {
            calls.push_back(argument == 0 ? name : name + " with a sender");
            if (!onNextCall)
                return;
            const std::function<void()> hook = std::move(onNextCall);
            onNextCall = nullptr;
            hook();
        });
    }

    std::vector<std::string> calls;
    // Runs inside the next call, once.
    std::function<void()> onNextCall;
};

class MessageBoxesTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        dir.Write("data/mb_ok.rscene", kOkScene);
        dir.Write("data/mb_yn.rscene", kQuestionScene);
        Start();
    }
    // The services of one run of the game: scene, input, the scene folder.
    void Start()
    {
        input = std::make_unique<cFakeInput>();
        cResourceManager::GetInstance()->AddResourceFile((dir.Path() / "data").string());
    }
    void Restart()
    {
        SingletoneBase::DestroyAll();
        manager = GetSceneManager();
        manager->SetSound(&sound);
        Start();
    }

    // The boxes as the loading thread leaves them, adopted by the scene's next update.
    void CreateBoxes()
    {
        CreateMessageBoxes();
        Frame();
    }
    // One frame of the game: input snapshot, input walk, update walk.
    void Frame(std::initializer_list<uint8_t> keys = {})
    {
        input->Frame(false, keys);
        manager->ProcessInput();
        manager->Update(0.1f);
    }
    static cGameObject* Part(cGameObject* box, const char* name)
    {
        return box->FindByPath(std::string("window_profile_small/") + name);
    }
    static std::string TextOf(cGameObject* box, const char* name) { return Part(box, name)->GetPropertyString("text"); }
    static void Click(cGameObject* box, const char* button) { Part(box, button)->FireEvent("on_click"); }

    TempDir dir;
    // Made after the singletons of the previous test are gone.
    std::unique_ptr<cFakeInput> input;
    cAnswers answers;
};

TEST_F(MessageBoxesTest, BoxesAreQueuedOnceUnderTheRootAndStayHidden)
{
    CreateMessageBoxes();
    EXPECT_EQ(manager->GetQueuedCount(), 2u);
    CreateMessageBoxes();
    EXPECT_EQ(manager->GetQueuedCount(), 2u) << "boxes that exist are not made again";
    manager->Update(0.1f);
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
    for (cGameObject* box : {static_cast<cGameObject*>(GetOkMessageBox()), static_cast<cGameObject*>(GetQuestionBox())})
    {
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetParent(), &manager->GetRoot());
        EXPECT_FALSE(box->IsVisible());
    }
    EXPECT_EQ(GetOkMessageBox()->GetName(), "Message Box ( Ok )");
    EXPECT_EQ(GetQuestionBox()->GetName(), "Message Box (Yes/No )");
}

TEST_F(MessageBoxesTest, ARequestFillsTheBoxAndShowsItOnTopOfTheModalStack)
{
    CreateBoxes();
    ShowMessageBox(u"Title \u00e9", u"Some text");
    cOkMessageBox* box = GetOkMessageBox();
    EXPECT_EQ(TextOf(box, "text_title"), "Title \xc3\xa9");
    EXPECT_EQ(TextOf(box, "text_window"), "Some text");
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetState(), cGameForm::STATE_APPEAR);
    EXPECT_EQ(manager->GetModalTop(), box);
    EXPECT_EQ(manager->GetRoot().GetChildren()[manager->GetRoot().GetChildren().Size() - 1], box)
        << "a shown box is the last child of its parent";
}

// Each row: the box's state when a second request arrives and whether that request replaces the first.
TEST_F(MessageBoxesTest, RequestsWhileAppearingOrWorkingAreDroppedOthersTakeTheBoxBack)
{
    struct sRow
    {
        const char* rule;
        uint32_t state;
        bool replaced;
    } rows[] = {
        {"a second request in the same frame finds the box appearing", cGameForm::STATE_APPEAR, false},
        {"a working box keeps its question", cGameForm::STATE_WORKING, false},
        {"a disappearing box is taken back with the new texts", cGameForm::STATE_DISAPPEAR, true},
        {"a closed box shows again", cGameForm::STATE_CLOSED, true},
    };
    CreateBoxes();
    for (const sRow& row : rows)
    {
        SCOPED_TRACE(row.rule);
        answers.calls.clear();
        ShowQuestionBox(u"first", u"first text", answers.Handler("yes 1"), answers.Handler("no 1"));
        cYesNoMessageBox* box = GetQuestionBox();
        box->SelectState(row.state);
        ShowQuestionBox(u"second", u"second text", answers.Handler("yes 2"), answers.Handler("no 2"));
        EXPECT_EQ(TextOf(box, "text_title"), row.replaced ? "second" : "first");
        EXPECT_EQ(TextOf(box, "text_window"), row.replaced ? "second text" : "first text");
        EXPECT_EQ(box->GetState(), row.replaced ? cGameForm::STATE_APPEAR : row.state);
        box->SelectState(cGameForm::STATE_WORKING);
        Click(box, "yes");
        EXPECT_EQ(answers.calls, std::vector<std::string>{row.replaced ? "yes 2" : "yes 1"});
        box->SelectState(cGameForm::STATE_HIDDEN);
    }
}

TEST_F(MessageBoxesTest, RequestsBeforeTheBoxesExistAreDropped)
{
    ShowMessageBoxWithHandler(u"t", u"x", answers.Handler("ok"));
    ShowQuestionBox(u"t", u"x", answers.Handler("yes"), answers.Handler("no"));
    cMessageBox::ShowText("a", "b");
    CloseMessageBoxes();
    EXPECT_EQ(GetOkMessageBox(), nullptr);
    EXPECT_TRUE(manager->GetModalStack().empty());
    EXPECT_TRUE(answers.calls.empty());
}

// Each row: how the player answers a box that has just been shown, and the handlers that run.
struct sAnswerRow
{
    const char* rule;
    bool question;
    const char* button;
    std::initializer_list<uint8_t> keys;
    std::vector<std::string> calls;
};

TEST_F(MessageBoxesTest, ButtonsAndKeysAnswerOnceAndHideTheBox)
{
    const sAnswerRow rows[] = {
        {"the OK button", false, "ok", {}, {"ok"}},
        {"Enter on the OK box", false, nullptr, {kEnter}, {"ok"}},
        {"keypad Enter on the OK box", false, nullptr, {kPadEnter}, {"ok"}},
        {"the yes button", true, "yes", {}, {"yes"}},
        {"the no button", true, "no", {}, {"no"}},
        {"Enter says yes", true, nullptr, {kEnter}, {"yes"}},
        {"Escape says no", true, nullptr, {kEscape}, {"no"}},
        {"Enter wins over Escape in one frame", true, nullptr, {kEnter, kEscape}, {"yes"}},
    };
    CreateBoxes();
    for (const sAnswerRow& row : rows)
    {
        SCOPED_TRACE(row.rule);
        answers.calls.clear();
        cMessageBoxForm* box = nullptr;
        if (row.question)
        {
            ShowQuestionBox(u"q", u"?", answers.Handler("yes"), answers.Handler("no"));
            box = GetQuestionBox();
        }
        else
        {
            ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok"));
            box = GetOkMessageBox();
        }
        Frame();
        if (row.button)
            Click(box, row.button);
        else
            Frame(row.keys);
        EXPECT_EQ(answers.calls, row.calls);
        EXPECT_FALSE(box->IsBusy());
        EXPECT_TRUE(manager->GetModalStack().empty()) << "the box gives the input back at once";
        // While it disappears the box is still visible and reached by the input walk, but it answers no more.
        box->SelectState(cGameForm::STATE_DISAPPEAR);
        input->Frame(false);
        input->Frame(false, row.keys);
        if (row.button)
            Click(box, row.button);
        else
            box->OnInput();
        EXPECT_EQ(answers.calls, row.calls);
        Frame();
        EXPECT_FALSE(box->IsVisible());
    }
}

TEST_F(MessageBoxesTest, EscapeDoesNothingOnTheOkBox)
{
    CreateBoxes();
    ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok"));
    Frame();
    Frame({kEscape});
    EXPECT_TRUE(answers.calls.empty());
    EXPECT_EQ(GetOkMessageBox()->GetState(), cGameForm::STATE_WORKING);
    EXPECT_EQ(manager->GetModalTop(), GetOkMessageBox());
}

TEST_F(MessageBoxesTest, TheQuestionBoxKeepsItsKeysFromItsButtonsEvenWhenNotAsking)
{
    CreateBoxes();
    ShowQuestionBox(u"q", u"?", answers.Handler("yes"), answers.Handler("no"));
    cYesNoMessageBox* box = GetQuestionBox();
    input->Frame(false, {kEnter});
    EXPECT_TRUE(box->OnInput());
    input->Frame(false, {kEscape});
    EXPECT_TRUE(box->OnInput()) << "the box is disappearing: no answer, but the key is still its own";
    input->Frame(false, {0x1E});
    EXPECT_FALSE(box->OnInput()) << "other keys pass";
    EXPECT_EQ(answers.calls, std::vector<std::string>{"yes"});
    EXPECT_FALSE(GetOkMessageBox()->OnInput());
}

TEST_F(MessageBoxesTest, AnOkRequestWithoutHandlerClearsTheEarlierOne)
{
    CreateBoxes();
    ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok"));
    GetOkMessageBox()->SelectState(cGameForm::STATE_CLOSED);
    ShowMessageBox(u"m", u"again");
    Frame();
    Click(GetOkMessageBox(), "ok");
    EXPECT_TRUE(answers.calls.empty());
    EXPECT_EQ(GetOkMessageBox()->GetState(), cGameForm::STATE_DISAPPEAR);
}

TEST_F(MessageBoxesTest, AHandlerThatAsksTheSameBoxAgainGetsItShown)
{
    CreateBoxes();
    ShowMessageBoxWithHandler(u"first", u"1", answers.Handler("ok"));
    Frame();
    answers.onNextCall = [this] { ShowMessageBoxWithHandler(u"second", u"2", answers.Handler("ok again")); };
    Click(GetOkMessageBox(), "ok");
    cOkMessageBox* box = GetOkMessageBox();
    EXPECT_EQ(box->GetState(), cGameForm::STATE_APPEAR);
    EXPECT_EQ(TextOf(box, "text_title"), "second");
    EXPECT_EQ(manager->GetModalTop(), box);
    Frame();
    Click(box, "ok");
    EXPECT_EQ(answers.calls, (std::vector<std::string>{"ok", "ok again"}));
}

TEST_F(MessageBoxesTest, AHandlerMayOpenTheOtherBox)
{
    CreateBoxes();
    ShowQuestionBox(u"q", u"?", answers.Handler("yes"), answers.Handler("no"));
    Frame();
    answers.onNextCall = [this] { ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok")); };
    Frame({kEnter});
    EXPECT_EQ(manager->GetModalTop(), GetOkMessageBox());
    EXPECT_EQ(manager->GetModalStack().size(), 1u);
    Frame();
    Frame({kEnter});
    EXPECT_EQ(answers.calls, (std::vector<std::string>{"yes", "ok"}));
}

TEST_F(MessageBoxesTest, CloseMessageBoxesHidesOnlyVisibleBoxes)
{
    CreateBoxes();
    CloseMessageBoxes();
    EXPECT_FALSE(GetOkMessageBox()->IsVisible());
    EXPECT_EQ(GetOkMessageBox()->GetState(), cGameForm::STATE_HIDDEN);
    EXPECT_EQ(GetQuestionBox()->GetState(), cGameForm::STATE_HIDDEN);
    ShowQuestionBox(u"q", u"?", answers.Handler("yes"), answers.Handler("no"));
    CloseMessageBoxes();
    EXPECT_EQ(GetQuestionBox()->GetState(), cGameForm::STATE_DISAPPEAR);
    EXPECT_EQ(GetOkMessageBox()->GetState(), cGameForm::STATE_HIDDEN);
    EXPECT_TRUE(answers.calls.empty()) << "closing is not answering";
}

TEST_F(MessageBoxesTest, ShowTextLooksBothKeysUp)
{
    dir.Write("texts/box_texts.xml", R"(<root><group><list name="texts"><group name="common">
      <group name="errors"><group name="profile">
        <phrase name="damaged_title" text="Damaged"/>
        <phrase name="damaged_text" text="The profile was damaged."/>
      </group></group></group></list></group></root>)");
    cResourceManager::GetInstance()->AddResourceFile((dir.Path() / "texts").string());
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("box_texts"), "pc"));
    CreateBoxes();
    cMessageBox::ShowText("errors/profile/damaged_title", "errors/profile/damaged_text");
    EXPECT_EQ(TextOf(GetOkMessageBox(), "text_title"), "Damaged");
    EXPECT_EQ(TextOf(GetOkMessageBox(), "text_window"), "The profile was damaged.");
}

TEST_F(MessageBoxesTest, TheWrapperObjectReachesTheSameBoxes)
{
    CreateBoxes();
    cMessageBox boxes;
    boxes.Ask(u"q", u"?", answers.Handler("yes"), answers.Handler("no"));
    boxes.Show(u"m", u"!", answers.Handler("ok"));
    Frame();
    Click(GetQuestionBox(), "no");
    Click(GetOkMessageBox(), "ok");
    EXPECT_EQ(answers.calls, (std::vector<std::string>{"no", "ok"}));
}

TEST_F(MessageBoxesTest, ABoxWithoutItsSceneIsLoggedAndStillAnsweredByKeys)
{
    std::filesystem::remove(dir.Path() / "data/mb_ok.rscene");
    Restart();
    testing::internal::CaptureStderr();
    CreateBoxes();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"mb_ok\" is missing"), std::string::npos) << log;
    ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok"));
    EXPECT_TRUE(GetOkMessageBox()->IsVisible());
    Frame();
    Frame({kEnter});
    EXPECT_EQ(answers.calls, std::vector<std::string>{"ok"});
}

TEST_F(MessageBoxesTest, BoxesDestroyedWithTheSceneAreForgotten)
{
    CreateBoxes();
    ASSERT_NE(GetOkMessageBox(), nullptr);
    Restart();
    EXPECT_EQ(GetOkMessageBox(), nullptr);
    EXPECT_EQ(GetQuestionBox(), nullptr);
    ShowMessageBox(u"m", u"!");
    EXPECT_TRUE(manager->GetModalStack().empty());
}

TEST_F(MessageBoxesTest, BoxesMadeOnTheLoadingThreadReachTheSceneThroughTheQueue)
{
    std::atomic<bool> made{false};
    std::thread loading([&made] {
        CreateMessageBoxes();
        made = true;
    });
    // The main thread keeps running frames meanwhile, as the game does on its loading screen.
    while (!made)
        Frame();
    loading.join();
    Frame();
    ASSERT_NE(GetOkMessageBox(), nullptr);
    ASSERT_NE(GetQuestionBox(), nullptr);
    EXPECT_EQ(GetOkMessageBox()->GetParent(), &manager->GetRoot());
    EXPECT_EQ(GetQuestionBox()->GetParent(), &manager->GetRoot());
    ShowQuestionBox(u"q", u"?", answers.Handler("yes"), answers.Handler("no"));
    Frame();
    Frame({kEscape});
    EXPECT_EQ(answers.calls, std::vector<std::string>{"no"});
}

// The game's own box scenes hold every part the boxes fill or bind, and their labels' text keys have English texts.
TEST(MessageBoxContentTest, TheBoxScenesHaveTheirPartsAndTheirLabelsHaveTexts)
{
    SingletoneBase::DestroyAll();
    const std::string content = std::string(FM_SOURCE_DIR) + "/content/";
    GetSceneManager();
    cResourceManager::GetInstance()->AddResourceFile(content + "data");
    cResourceManager::GetInstance()->AddResourceFile(content + "localization.en");
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
    const std::pair<const char*, std::vector<const char*>> scenes[] = {
        {"mb_ok", {"text_title", "text_window", "ok"}},
        {"mb_yn", {"text_title", "text_window", "yes", "no"}},
    };
    for (const auto& [name, parts] : scenes)
    {
        SCOPED_TRACE(name);
        const cSceneTreeHandle scene(name);
        ASSERT_TRUE(scene && scene->GetScene());
        for (const char* part : parts)
            EXPECT_NE(scene->FindNode(std::string(name) + "/window_profile_small/" + part), nullptr) << part;
        const cCompiledScene& compiled = *scene->GetScene();
        size_t keys = 0;
        for (const cCompiledProperty& property : compiled.GetTables().properties)
        {
            if (std::string(compiled.GetString(property.name)) != "text_id")
                continue;
            ++keys;
            const std::string key = compiled.GetString(property.value);
            EXPECT_FALSE(cTextManager::GetInstance()->GetText(key).empty()) << key;
        }
        EXPECT_EQ(keys, parts.size() - 2) << "one label per button";
    }
    SingletoneBase::DestroyAll();
}

} // namespace
