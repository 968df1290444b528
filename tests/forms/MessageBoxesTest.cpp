/*
 * Exercises the three shared boxes, OK, yes/no question and text entry, each built from a small
 * scene written into a temporary folder. Plain objects stand in for texts and buttons, and
 * cFakeEditField stands in for the entry field. CreateMessageBoxes queues the boxes, and the
 * scene's next update adopts them under the root. A Show… request fills a box, shows it and pushes
 * it on the modal stack. A button's "on_click" or a key edge in the input walk then runs one
 * recorded handler and takes the box off the stack. Restart rebuilds every singleton to test boxes
 * across scene lifetimes, and the last two tests load the game's real box scenes and texts.
 */
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cMessageBox.h"
#include "engine/core/properties/PropertyBinders.h"
#include "engine/forms/boxes/cEditMessageBox.h"
#include "engine/forms/boxes/cOkMessageBox.h"
#include "engine/forms/boxes/cYesNoMessageBox.h"
#include "tests/forms/FormTestSupport.h"
#include "engine/scene/input/InputEdges.h"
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

// A box's scene with plain objects in place of the text and button kinds: texts stay readable as properties and a
// test clicks a button by firing its "on_click", as the button kind does. The edit field stands in for the
// "editbox" kind as the box uses it (cFakeEditField).
std::string BoxScene(const std::string& scene, const std::string& window, std::initializer_list<const char*> parts)
{
    // For example ("mb_ok", "w", {"ok"}) gives <mb_ok><object name="w"><object
    // name="ok"/></object></mb_ok>.
    std::string xml = "<" + scene + "><object name=\"" + window + "\">";
    // Each part is copied into a std::string, so the comparison with "edit_box" compares
    // characters, not pointers; that part becomes the "test_editbox" kind registered in Start.
    for (const std::string part : parts)
        xml += '<' + std::string(part == "edit_box" ? "test_editbox" : "object") + " name=\"" + part + "\"/>";
    return xml + "</object></" + scene + ">";
}

// A "text" property whose setter fires "on_change".
class cFakeEditField : public cGameObject
{
public:
    explicit cFakeEditField(std::string name, cGameObject* parent = nullptr) : cGameObject(std::move(name), parent)
    {
        // The binder routes the "text" property through the getter and setter, so a
        // SetProperty("text") from a test or the box reaches SetText.
        GetProperties().AddBinder<cStringText>("text", this, &cFakeEditField::GetText, &cFakeEditField::SetText);
    }
    std::string GetText() const { return m_text; }
    void SetText(const std::string& text)
    {
        m_text = text;
        // The box learns of typing only through this event; that is how Type makes it trim and
        // check the text.
        FireEvent("on_change");
    }

private:
    std::string m_text;
};

// Key codes as cFakeInput::Frame and InputEdges::WasKeyPressed take them.
constexpr uint8_t kEscape = 0x01;
constexpr uint8_t kEnter = 0x1C;
constexpr uint8_t kPadEnter = 0x9C;

// Records every call of the handlers it hands out, by name.
struct cAnswers
{
    cFunctorRef Handler(const std::string& name)
    {
        return TestHandler([this, name](uintptr_t argument) {
            // A handler fired with a non-zero argument is recorded with " with a sender", so a
            // test can tell the two kinds of call apart.
            calls.push_back(argument == 0 ? name : name + " with a sender");
            if (!onNextCall)
                return;
            // The hook is moved out and cleared before it runs, so it runs only once, even if it
            // triggers another recorded call, and it may set a new hook for the call after.
            const std::function<void()> hook = std::move(onNextCall);
            onNextCall = nullptr;
            hook();
        });
    }

    std::vector<std::string> calls;
    // Runs inside the next call, once.
    std::function<void()> onNextCall;
};

// Chooses which box Ask shows.
enum eBox
{
    BOX_OK,
    BOX_QUESTION,
    BOX_EDIT,
};

class MessageBoxesTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        dir.Write("data/mb_ok.rscene", BoxScene("mb_ok", "window_profile_small", {"text_title", "text_window", "ok"}));
        dir.Write("data/mb_yn.rscene",
                  BoxScene("mb_yn", "window_profile_small", {"text_title", "text_window", "yes", "no"}));
        dir.Write("data/edit_box.rscene", BoxScene("edit_box", "window_profile_small_q",
                                                   {"text_title", "text_window", "edit_box", "ok", "cancel",
                                                    "choices"}));
        Start();
    }
    // The services of one run of the game: scene, input, the scene folder.
    void Start()
    {
        // The fake input is made here, not in the fixture, so that Restart replaces it after the
        // singletons it works with are destroyed.
        input = std::make_unique<cFakeInput>();
        // Registered before any box scene is built, so the "test_editbox" elements that BoxScene
        // writes become cFakeEditField objects.
        manager->GetKinds().Register("test_editbox", cObjectKindRegistry::CreatorOf<cFakeEditField>);
        cResourceManager::GetInstance()->AddResourceFile((dir.Path() / "data").string());
    }
    void Restart()
    {
        // Destroying every singleton takes the scene, its boxes and its kind registry with it. The
        // new manager gets the sound back, and Start registers the kind and the folder again.
        SingletoneBase::DestroyAll();
        manager = GetSceneManager();
        manager->SetSound(&sound);
        Start();
    }

    // The boxes as the loading thread leaves them, adopted by the scene's next update.
    void CreateBoxes()
    {
        CreateMessageBoxes();
        // One update adopts the queued boxes; before it the getters already return them, but they
        // have no parent.
        Frame();
    }
    // One frame of the game: input snapshot, input walk, update walk.
    void Frame(std::initializer_list<uint8_t> keys = {})
    {
        // The snapshot comes first so the input walk sees this frame's key edges; the update comes
        // after, so a box answered in the walk starts hiding in the same frame.
        input->Frame(false, keys);
        manager->ProcessInput();
        manager->Update(0.1f);
    }
    // Shows the box of that kind with recording handlers.
    cMessageBoxForm* Ask(eBox kind)
    {
        // Every request uses fixed texts; the entry starts with "Anna", so it is valid and Enter
        // can accept it, and it has no edit handler.
        switch (kind)
        {
        case BOX_OK:
            ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok"));
            return GetOkMessageBox();
        case BOX_QUESTION:
            ShowQuestionBox(u"q", u"?", answers.Handler("yes"), answers.Handler("no"));
            return GetQuestionBox();
        case BOX_EDIT:
            ShowEditBox(u"t", u"x", "Anna", answers.Handler("accept"), answers.Handler("cancel"), cFunctorRef());
            return GetEditBox();
        }
        return nullptr;
    }
    static cGameObject* Part(cGameObject* box, const char* name)
    {
        // The entry box's parts sit under a window of another name, matching the scenes written in
        // SetUp.
        const char* window = box == GetEditBox() ? "window_profile_small_q/" : "window_profile_small/";
        return box->FindByPath(std::string(window) + name);
    }
    // What the player's typing does to the field.
    static void Type(const std::string& text) { Part(GetEditBox(), "edit_box")->SetProperty("text", text); }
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
    // Three boxes wait in the queue; a second call finds them already made and queues nothing
    // more.
    EXPECT_EQ(manager->GetQueuedCount(), 3u);
    CreateMessageBoxes();
    EXPECT_EQ(manager->GetQueuedCount(), 3u) << "boxes that exist are not made again";
    manager->Update(0.1f);
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
    for (cGameObject* box : {static_cast<cGameObject*>(GetOkMessageBox()), static_cast<cGameObject*>(GetQuestionBox()),
                             static_cast<cGameObject*>(GetEditBox())})
    {
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetParent(), &manager->GetRoot());
        EXPECT_FALSE(box->IsVisible());
    }
    EXPECT_EQ(GetOkMessageBox()->GetName(), "Message Box ( Ok )");
    EXPECT_EQ(GetQuestionBox()->GetName(), "Message Box (Yes/No )");
    EXPECT_EQ(GetEditBox()->GetName(), "Edit Box");
}

TEST_F(MessageBoxesTest, ARequestFillsTheBoxAndShowsItOnTopOfTheModalStack)
{
    CreateBoxes();
    ShowMessageBox(u"Title \u00e9", u"Some text");
    cOkMessageBox* box = GetOkMessageBox();
    // The UTF-16 title reaches the text property converted to UTF-8.
    EXPECT_EQ(TextOf(box, "text_title"), "Title \xc3\xa9");
    EXPECT_EQ(TextOf(box, "text_window"), "Some text");
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetState(), cGameForm::STATE_APPEAR);
    // A shown box is at once the top of the modal stack, before any update.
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
        // The state is forced directly, to set up each row without playing animations.
        box->SelectState(row.state);
        ShowQuestionBox(u"second", u"second text", answers.Handler("yes 2"), answers.Handler("no 2"));
        EXPECT_EQ(TextOf(box, "text_title"), row.replaced ? "second" : "first");
        EXPECT_EQ(TextOf(box, "text_window"), row.replaced ? "second text" : "first text");
        EXPECT_EQ(box->GetState(), row.replaced ? cGameForm::STATE_APPEAR : row.state);
        // Forced to working so the click is answered: a disappearing box would ignore it.
        box->SelectState(cGameForm::STATE_WORKING);
        Click(box, "yes");
        // Only the handlers of the request the box kept can run; the other request's handlers are
        // dropped.
        EXPECT_EQ(answers.calls, std::vector<std::string>{row.replaced ? "yes 2" : "yes 1"});
        // Hidden again, so the next row's first request finds a free box.
        box->SelectState(cGameForm::STATE_HIDDEN);
    }
}

TEST_F(MessageBoxesTest, RequestsBeforeTheBoxesExistAreDropped)
{
    ShowMessageBoxWithHandler(u"t", u"x", answers.Handler("ok"));
    ShowQuestionBox(u"t", u"x", answers.Handler("yes"), answers.Handler("no"));
    ShowEditBox(u"t", u"x", "name", answers.Handler("accept"), answers.Handler("cancel"), answers.Handler("edit"));
    cMessageBox::ShowText("a", "b");
    // No entry box, so its text reads as empty.
    EXPECT_EQ(GetEditBoxText(), "");
    // Closing boxes that do not exist does nothing.
    CloseMessageBoxes();
    EXPECT_EQ(GetOkMessageBox(), nullptr);
    EXPECT_TRUE(manager->GetModalStack().empty());
    EXPECT_TRUE(answers.calls.empty());
}

// Each row: how the player answers a box that has just been shown, and the handlers that run.
struct sAnswerRow
{
    const char* rule;
    eBox box;
    const char* button;
    // Used when button is null: the keys pressed in one frame.
    std::initializer_list<uint8_t> keys;
    std::vector<std::string> calls;
};

TEST_F(MessageBoxesTest, ButtonsAndKeysAnswerOnceAndHideTheBox)
{
    const sAnswerRow rows[] = {
        {"the OK button", BOX_OK, "ok", {}, {"ok"}},
        {"Enter on the OK box", BOX_OK, nullptr, {kEnter}, {"ok"}},
        {"keypad Enter on the OK box", BOX_OK, nullptr, {kPadEnter}, {"ok"}},
        {"the yes button", BOX_QUESTION, "yes", {}, {"yes"}},
        {"the no button", BOX_QUESTION, "no", {}, {"no"}},
        {"Enter says yes", BOX_QUESTION, nullptr, {kEnter}, {"yes"}},
        {"Escape says no", BOX_QUESTION, nullptr, {kEscape}, {"no"}},
        {"Enter wins over Escape in one frame", BOX_QUESTION, nullptr, {kEnter, kEscape}, {"yes"}},
        {"the edit box's OK button", BOX_EDIT, "ok", {}, {"accept"}},
        {"the edit box's cancel button", BOX_EDIT, "cancel", {}, {"cancel"}},
        {"Enter accepts a name", BOX_EDIT, nullptr, {kEnter}, {"accept"}},
        {"keypad Enter accepts a name", BOX_EDIT, nullptr, {kPadEnter}, {"accept"}},
        {"Escape cancels", BOX_EDIT, nullptr, {kEscape}, {"cancel"}},
        {"Enter wins over Escape in the edit box", BOX_EDIT, nullptr, {kEnter, kEscape}, {"accept"}},
    };
    CreateBoxes();
    for (const sAnswerRow& row : rows)
    {
        SCOPED_TRACE(row.rule);
        answers.calls.clear();
        cMessageBoxForm* box = Ask(row.box);
        // One update brings the shown box into working, where it answers.
        Frame();
        if (row.button)
            Click(box, row.button);
        else
            Frame(row.keys);
        EXPECT_EQ(answers.calls, row.calls);
        EXPECT_FALSE(box->IsBusy());
        // The answer pops the box from the modal stack in the same call, before its disappearing
        // ends.
        EXPECT_TRUE(manager->GetModalStack().empty()) << "the box gives the input back at once";
        // While it disappears the box is still visible and reached by the input walk, but it answers no more.
        box->SelectState(cGameForm::STATE_DISAPPEAR);
        // Two snapshots, first with nothing down and then with the row's keys, make the keys a
        // fresh edge again for the repeated answer.
        input->Frame(false);
        input->Frame(false, row.keys);
        if (row.button)
            Click(box, row.button);
        else
            box->OnInput();
        EXPECT_EQ(answers.calls, row.calls);
        Frame();
        // The next update ends the forced disappearing and hides the box.
        EXPECT_FALSE(box->IsVisible());
    }
}

TEST_F(MessageBoxesTest, EscapeDoesNothingOnTheOkBox)
{
    CreateBoxes();
    ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok"));
    Frame();
    // The update before makes the box work; Escape then neither answers nor closes the OK box,
    // which stays on the modal stack.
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
    Frame();
    input->Frame(false, {kEnter});
    // Enter answers "yes" and the box starts disappearing.
    EXPECT_TRUE(box->OnInput());
    input->Frame(false, {kEscape});
    // The box claims Escape as well, so the key does not reach forms behind it, even though it
    // runs no handler.
    EXPECT_TRUE(box->OnInput()) << "the box is disappearing: no answer, but the key is still its own";
    input->Frame(false, {0x1E});
    EXPECT_FALSE(box->OnInput()) << "other keys pass";
    EXPECT_EQ(answers.calls, std::vector<std::string>{"yes"});
    // The hidden OK box claims nothing.
    EXPECT_FALSE(GetOkMessageBox()->OnInput());
}

// An object ahead of the box in the input walk asks on Enter. Even with the box already the last child, showing
// it moves it, which ends the walk for that frame: the same key edge never reaches the box.
TEST_F(MessageBoxesTest, TheKeyThatMadeSomeoneAskDoesNotAnswer)
{
    CreateBoxes();
    std::vector<std::string> walked;
    // A probe that runs its hook when the input walk reaches it, and records the walk in walked.
    auto* asker = new cProbe("asker", nullptr, &walked);
    asker->m_onInput = [this] {
        if (InputEdges::WasKeyPressed(kEnter) && !GetQuestionBox()->IsVisible())
            ShowQuestionBox(u"q", u"Really?", answers.Handler("yes"), answers.Handler("no"));
    };
    // Put under the root with the question box moved after it, so the walk reaches the asker
    // first.
    asker->SetParent(&manager->GetRoot(), false);
    GetQuestionBox()->MoveWithinParent(false);
    Frame({kEnter});
    // The box is up and asking, but the Enter that opened it answered nothing.
    EXPECT_TRUE(GetQuestionBox()->IsBusy());
    EXPECT_TRUE(answers.calls.empty());
    Frame();
    // An update without keys lets the box work; a fresh Enter then says yes.
    Frame({kEnter});
    EXPECT_EQ(answers.calls, std::vector<std::string>{"yes"});
}

TEST_F(MessageBoxesTest, AnOkRequestWithoutHandlerClearsTheEarlierOne)
{
    CreateBoxes();
    ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok"));
    // Forced closed so the second request takes the box back rather than being dropped.
    GetOkMessageBox()->SelectState(cGameForm::STATE_CLOSED);
    ShowMessageBox(u"m", u"again");
    Frame();
    Click(GetOkMessageBox(), "ok");
    // The second request came without a handler, and the first request's handler is no longer
    // called.
    EXPECT_TRUE(answers.calls.empty());
    EXPECT_EQ(GetOkMessageBox()->GetState(), cGameForm::STATE_DISAPPEAR);
}

TEST_F(MessageBoxesTest, AHandlerThatAsksTheSameBoxAgainGetsItShown)
{
    CreateBoxes();
    ShowMessageBoxWithHandler(u"first", u"1", answers.Handler("ok"));
    Frame();
    // Runs inside the "ok" handler, while the box is leaving after its answer.
    answers.onNextCall = [this] { ShowMessageBoxWithHandler(u"second", u"2", answers.Handler("ok again")); };
    Click(GetOkMessageBox(), "ok");
    cOkMessageBox* box = GetOkMessageBox();
    // The request from inside the handler takes the box back into appearing with the new texts and
    // puts it back on top of the modal stack.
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
    // Inside the question box's "yes", the OK box is opened.
    answers.onNextCall = [this] { ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok")); };
    Frame({kEnter});
    EXPECT_EQ(manager->GetModalTop(), GetOkMessageBox());
    // The question box has left the stack; only the OK box is on it.
    EXPECT_EQ(manager->GetModalStack().size(), 1u);
    Frame();
    Frame({kEnter});
    EXPECT_EQ(answers.calls, (std::vector<std::string>{"yes", "ok"}));
}

TEST_F(MessageBoxesTest, CloseMessageBoxesHidesOnlyVisibleBoxes)
{
    CreateBoxes();
    // Boxes that were never shown stay hidden instead of starting to disappear.
    CloseMessageBoxes();
    EXPECT_FALSE(GetOkMessageBox()->IsVisible());
    EXPECT_EQ(GetOkMessageBox()->GetState(), cGameForm::STATE_HIDDEN);
    EXPECT_EQ(GetQuestionBox()->GetState(), cGameForm::STATE_HIDDEN);
    ShowQuestionBox(u"q", u"?", answers.Handler("yes"), answers.Handler("no"));
    CloseMessageBoxes();
    // Only the shown question box starts disappearing; the hidden OK box is left alone.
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
    // Loads the table for the "pc" platform; both keys in the ShowText call below must resolve
    // through it.
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("box_texts"), "pc"));
    CreateBoxes();
    cMessageBox::ShowText("errors/profile/damaged_title", "errors/profile/damaged_text");
    EXPECT_EQ(TextOf(GetOkMessageBox(), "text_title"), "Damaged");
    EXPECT_EQ(TextOf(GetOkMessageBox(), "text_window"), "The profile was damaged.");
}

TEST_F(MessageBoxesTest, TheWrapperObjectReachesTheSameBoxes)
{
    CreateBoxes();
    // The wrapper adds no box of its own: its requests reach the same two shared boxes, and the
    // two answers run in click order.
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
    // Removing the OK scene before Restart makes the rebuilt OK box find no scene.
    std::filesystem::remove(dir.Path() / "data/mb_ok.rscene");
    Restart();
    testing::internal::CaptureStderr();
    CreateBoxes();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"mb_ok\" is missing"), std::string::npos) << log;
    ShowMessageBoxWithHandler(u"m", u"!", answers.Handler("ok"));
    // Even with no parts to fill, the box is shown and receives its input.
    EXPECT_TRUE(GetOkMessageBox()->IsVisible());
    Frame();
    Frame({kEnter});
    // The box answers Enter from its input handler, with no button object to click.
    EXPECT_EQ(answers.calls, std::vector<std::string>{"ok"});
}

TEST_F(MessageBoxesTest, BoxesDestroyedWithTheSceneAreForgotten)
{
    CreateBoxes();
    ASSERT_NE(GetOkMessageBox(), nullptr);
    Restart();
    // The boxes went with the old scene and the getters forget them instead of returning them.
    EXPECT_EQ(GetOkMessageBox(), nullptr);
    EXPECT_EQ(GetQuestionBox(), nullptr);
    EXPECT_EQ(GetEditBox(), nullptr);
    ShowMessageBox(u"m", u"!");
    // A request after that finds no box and pushes nothing on the modal stack.
    EXPECT_TRUE(manager->GetModalStack().empty());
}

TEST_F(MessageBoxesTest, BoxesMadeOnTheLoadingThreadReachTheSceneThroughTheQueue)
{
    std::atomic<bool> made{false};
    // The boxes are made on a second thread, as a loading screen does; the atomic flag lets the
    // main loop see when it is done.
    std::thread loading([&made] {
        CreateMessageBoxes();
        made = true;
    });
    // The main thread keeps running frames meanwhile, as the game does on its loading screen.
    while (!made)
        Frame();
    loading.join();
    // The queue may have filled after the last update in the loop, so one more update after join
    // adopts anything left.
    Frame();
    ASSERT_NE(GetOkMessageBox(), nullptr);
    ASSERT_NE(GetQuestionBox(), nullptr);
    EXPECT_EQ(GetOkMessageBox()->GetParent(), &manager->GetRoot());
    EXPECT_EQ(GetQuestionBox()->GetParent(), &manager->GetRoot());
    ShowQuestionBox(u"q", u"?", answers.Handler("yes"), answers.Handler("no"));
    Frame();
    Frame({kEscape});
    // The adopted question box works like any other: Escape after a working frame says no.
    EXPECT_EQ(answers.calls, std::vector<std::string>{"no"});
}

TEST_F(MessageBoxesTest, TheEditBoxStartsWithItsInitialTextAndTellsItsEditHandler)
{
    CreateBoxes();
    ShowEditBox(u"Name", u"Enter your name", "Anna", answers.Handler("accept"), answers.Handler("cancel"),
                answers.Handler("edit"));
    cEditMessageBox* box = GetEditBox();
    EXPECT_EQ(TextOf(box, "text_title"), "Name");
    EXPECT_EQ(TextOf(box, "text_window"), "Enter your name");
    // The entry field holds the request's initial text, and it counts as valid.
    EXPECT_EQ(TextOf(box, "edit_box"), "Anna");
    EXPECT_TRUE(box->IsTextValid());
    // The edit handler runs once while the box is shown, before any typing.
    EXPECT_EQ(answers.calls, std::vector<std::string>{"edit"}) << "this request's handler, once";
    EXPECT_EQ(manager->GetModalTop(), box);
}

// A request that has no use for the box's choices hides them for itself alone: the next request shows them again.
TEST_F(MessageBoxesTest, TheEditBoxChoicesShowUnlessTheRequestHidesThem)
{
    CreateBoxes();
    cGameObject* choices = Part(GetEditBox(), "choices");
    ASSERT_NE(choices, nullptr);
    const struct
    {
        eEditBoxChoices asked;
        bool shown;
    } requests[] = {{eEditBoxChoices::Hidden, false}, {eEditBoxChoices::Shown, true}, {eEditBoxChoices::Hidden, false}};
    for (const auto& request : requests)
    {
        ShowEditBox(u"t", u"x", "Anna", answers.Handler("accept"), cFunctorRef(), cFunctorRef(), request.asked);
        EXPECT_EQ(choices->IsVisible(), request.shown);
        Frame();
        // Each request is answered before the next, so it shows a closed box afresh instead of
        // being dropped while the box works.
        Click(GetEditBox(), "ok");
    }
    ShowEditBox(u"t", u"x", "Anna", answers.Handler("accept"), cFunctorRef(), cFunctorRef());
    EXPECT_TRUE(choices->IsVisible()) << "a request that says nothing shows them";
    EXPECT_EQ(answers.calls, std::vector<std::string>(3, "accept"));
}

// Without the choices the window closes up around what it shows: the rows below them take their place, the panel
// loses that height and the window stays in the middle; the next request with the choices finds the scene's layout.
TEST_F(MessageBoxesTest, TheEditBoxWithoutItsChoicesClosesUpAroundWhatItShows)
{
    // Each local matrix ends with its translation: the window sits at (512, 384); frame and back
    // are scaled to 480×290 and 470×280. The title is at y 115 and the field at 30; the choices
    // are at −38 and the buttons at −100. The 62-unit band between the choices and the buttons is
    // what disappears.
    dir.Write("data/edit_box.rscene", R"(<edit_box><object name="window_profile_small_q" local="1 0 0 0 1 0 0 0 1 512 384 -200">
        <object name="frame" local="480 0 0 0 290 0 0 0 1 0 0 0"/>
        <object name="back" local="470 0 0 0 280 0 0 0 1 0 0 -1"/>
        <object name="text_title" local="1 0 0 0 1 0 0 0 1 0 115 -2"/>
        <test_editbox name="edit_box" local="1 0 0 0 1 0 0 0 1 0 30 -3"/>
        <object name="choices" local="1 0 0 0 1 0 0 0 1 0 -38 0"><object name="male" local="1 0 0 0 1 0 0 0 1 -200 0 -2"/></object>
        <object name="ok" local="1 0 0 0 1 0 0 0 1 -100 -100 -2"/>
        <object name="cancel" local="1 0 0 0 1 0 0 0 1 100 -100 -2"/>
      </object></edit_box>)");
    Restart();
    CreateBoxes();
    cEditMessageBox* box = GetEditBox();
    // Row 3 of the world matrix is the translation, so m[3][1] is the screen y; m[1][1] is the y
    // scale, which is the height of the scaled frame and back.
    const auto screenY = [box](const char* part) { return Part(box, part)->GetNode().GetWorldMatrix().m[3][1]; };
    const auto height = [box](const char* part) { return Part(box, part)->GetNode().GetWorldMatrix().m[1][1]; };
    // Each request is answered and given an update, so the next one shows the box afresh and lays
    // it out again.
    const auto ask = [this, box](eEditBoxChoices choices) {
        ShowEditBox(u"t", u"x", "Anna", answers.Handler("accept"), cFunctorRef(), cFunctorRef(), choices);
        Frame();
        Click(box, "ok");
        Frame();
    };
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "first rename" : "a rename after a new player's box");
        ask(eEditBoxChoices::Hidden);
        // Worked numbers: the height goes from 290 to 228, so the top edge moves from 529 to 498
        // and the title from 499 to 468, keeping its 30 units. The field moves from 414 to 383,
        // and OK moves from 284 to 315, keeping 45 above the bottom edge at 270 and ending 68
        // below the field.
        EXPECT_FLOAT_EQ(screenY("frame"), 384.0f) << "in the middle of the screen";
        EXPECT_FLOAT_EQ(height("frame"), 290.0f - 62.0f) << "the band between the choices and the buttons is gone";
        EXPECT_FLOAT_EQ(height("back"), 280.0f - 62.0f);
        EXPECT_FLOAT_EQ(screenY("frame"), screenY("back"));
        EXPECT_FLOAT_EQ(screenY("frame") + height("frame") / 2 - screenY("text_title"), 145.0f - 115.0f)
            << "the title keeps its distance from the top edge";
        EXPECT_FLOAT_EQ(screenY("ok") - (screenY("frame") - height("frame") / 2), 145.0f - 100.0f)
            << "the buttons keep theirs from the bottom edge";
        EXPECT_FLOAT_EQ(screenY("cancel"), screenY("ok"));
        EXPECT_FLOAT_EQ(screenY("edit_box") - screenY("ok"), 30.0f + 38.0f) << "the buttons stand where the choices stood";

        // The following request with the choices gets the scene's own positions and sizes back,
        // not the shrunk ones; the second round checks that again after a round with them shown.
        ask(eEditBoxChoices::Shown);
        EXPECT_FLOAT_EQ(screenY("frame"), 384.0f);
        EXPECT_FLOAT_EQ(height("frame"), 290.0f);
        EXPECT_FLOAT_EQ(screenY("ok"), 384.0f - 100.0f);
        EXPECT_FLOAT_EQ(screenY("choices"), 384.0f - 38.0f);
        EXPECT_FLOAT_EQ(screenY("edit_box"), 384.0f + 30.0f);
    }
}

// Each row: what the player typed, what the box gives back, whether OK is enabled and Enter accepts.
TEST_F(MessageBoxesTest, OnlyATextWithMoreThanBlanksCanBeAccepted)
{
    struct sRow
    {
        std::string typed;
        std::string text;
        bool valid;
    } rows[] = {
        {"", "", false},
        {"   ", "", false},
        {"\t \r", "", false},
        {"  Anna Lee  ", "Anna Lee", true},
        {"\xd7\x90\xd7\x91", "\xd7\x90\xd7\x91", true},
        {"x", "x", true},
    };
    CreateBoxes();
    for (const sRow& row : rows)
    {
        SCOPED_TRACE("typed \"" + row.typed + "\"");
        answers.calls.clear();
        ShowEditBox(u"t", u"x", "", answers.Handler("accept"), answers.Handler("cancel"), cFunctorRef());
        Frame();
        Type(row.typed);
        cEditMessageBox* box = GetEditBox();
        EXPECT_EQ(GetEditBoxText(), row.text);
        EXPECT_EQ(box->IsTextValid(), row.valid);
        // The OK button is enabled exactly when the trimmed text is valid, and Enter accepts only
        // then.
        EXPECT_EQ(Part(box, "ok")->IsEnabled(), row.valid);
        Frame({kEnter});
        EXPECT_EQ(answers.calls, row.valid ? std::vector<std::string>{"accept"} : std::vector<std::string>{});
        if (!row.valid)
        {
            Frame();
            // With invalid text the box is still up after Enter; an update and Escape cancel it,
            // and the box then closes.
            Frame({kEscape});
            EXPECT_EQ(answers.calls, std::vector<std::string>{"cancel"}) << "Escape still cancels";
        }
        EXPECT_FALSE(box->IsBusy());
        // An update lets the answered box finish before the next row asks again.
        Frame();
    }
}

TEST_F(MessageBoxesTest, TheAcceptHandlerReadsTheTrimmedText)
{
    CreateBoxes();
    std::string read;
    ShowEditBox(u"t", u"x", "", TestHandler([&read](uintptr_t) { read = GetEditBoxText(); }), cFunctorRef(),
                cFunctorRef());
    Frame();
    Type("  Mika ");
    Frame({kEnter});
    // The accept handler runs while the trimmed text can still be read.
    EXPECT_EQ(read, "Mika");
    cMessageBox::Edit(u"t", u"x", "again", cFunctorRef(), answers.Handler("cancel"), cFunctorRef());
    // Right after the answer the box is disappearing, so the wrapper's request takes it back and
    // the entry shows the new initial text.
    EXPECT_EQ(GetEditBoxText(), "again") << "the box was closing, so the wrapper's request shows it again";
}

// The text-entry box built from the game's scene, with the scene's own edit field kind.
TEST(MessageBoxContentTest, TheEditBoxChecksWhatIsTypedIntoTheGamesEditField)
{
    SingletoneBase::DestroyAll();
    const std::string content = std::string(FM_SOURCE_DIR) + "/content/";
    // The real scene lays itself out on a 1024×768 screen.
    cGraphics::GetInstance()->SetScreenRect(0, 0, 1024, 768);
    cSceneManager* manager = GetSceneManager();
    cResourceManager::GetInstance()->AddResourceFile(content + "data");
    CreateMessageBoxes();
    manager->Update(0.1f);
    cEditMessageBox* box = GetEditBox();
    ASSERT_NE(box, nullptr);
    cGameObject* field = box->FindByPath("window_profile_small_q/edit_box");
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->GetTypeName(), "editbox");
    cGameObject* ok = box->FindByPath("window_profile_small_q/ok");
    ASSERT_NE(ok, nullptr);
    ShowEditBox(u"Name", u"Who runs the ski area?", "", cFunctorRef(), cFunctorRef(), cFunctorRef());
    // Empty initial text: invalid, with OK disabled, until typing gives it more than blanks.
    EXPECT_FALSE(box->IsTextValid());
    EXPECT_FALSE(ok->IsEnabled());
    field->SetProperty("text", "  Anna  ");
    EXPECT_TRUE(box->IsTextValid());
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_EQ(GetEditBoxText(), "Anna");
    SingletoneBase::DestroyAll();
}

// The game's own box scenes hold every part the boxes fill or bind, and their labels' text keys have English texts.
TEST(MessageBoxContentTest, TheBoxScenesHaveTheirPartsAndTheirLabelsHaveTexts)
{
    SingletoneBase::DestroyAll();
    const std::string content = std::string(FM_SOURCE_DIR) + "/content/";
    GetSceneManager();
    cResourceManager::GetInstance()->AddResourceFile(content + "data");
    // The English texts are read alongside the data folder, so every label key can be looked up.
    cResourceManager::GetInstance()->AddResourceFile(content + "localization.en");
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
    struct sScene
    {
        const char* name;
        const char* window;
        std::vector<const char*> parts;
        size_t labels;
    } scenes[] = {
        {"mb_ok", "window_profile_small", {"text_title", "text_window", "ok"}, 1},
        {"mb_yn", "window_profile_small", {"text_title", "text_window", "yes", "no"}, 2},
        // The new player's look among the choices: the figure's check box and its label, the badge switcher and
        // its arrows.
        {"edit_box",
         "window_profile_small_q",
         {"text_title", "text_window", "edit_box", "ok", "cancel", "choices/male", "choices/logo",
          "choices/logo/prev", "choices/logo/next"},
         3},
    };
    for (const sScene& box : scenes)
    {
        SCOPED_TRACE(box.name);
        const cSceneTreeHandle scene(box.name);
        ASSERT_TRUE(scene && scene->GetScene());
        for (const char* part : box.parts)
            EXPECT_NE(scene->FindNode(std::string(box.name) + "/" + box.window + "/" + part), nullptr) << part;
        const cCompiledScene& compiled = *scene->GetScene();
        size_t keys = 0;
        // Every "text_id" property in the compiled scene counts as one label; each must have a
        // non-empty English text, and their number must equal the expected count.
        for (const cCompiledProperty& property : compiled.GetTables().properties)
        {
            if (std::string(compiled.GetString(property.name)) != "text_id")
                continue;
            ++keys;
            const std::string key = compiled.GetString(property.value);
            EXPECT_FALSE(cTextManager::GetInstance()->GetText(key).empty()) << key;
        }
        EXPECT_EQ(keys, box.labels) << "one label per button and check box";
    }
    SingletoneBase::DestroyAll();
}

} // namespace
