#include "engine/app/input/cInputManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/graphics/text/cTextObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/widgets/FixRightToLeftText.h"
#include "engine/scene/widgets/cGameEditBox.h"
#include "platform/window/cInputSystem.h"
#include "tests/app/FakePlatform.h"
#include "tests/scene/NeighbourFakes.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using SdlEvents::Key;

// Counts the events of an edit box.
struct cEditEvents
{
    int changes = 0;
    int enters = 0;
    void OnChange(cGameObject*) { ++changes; }
    void OnEnter(cGameObject*) { ++enters; }
};

// An edit box built from a scene, with the game's main font as font 0, a recording sound service, a scripted
// window for the clipboard and the real input manager fed with SDL key and text events.
class EditBoxTest : public SceneModelTest
{
protected:
    void SetUp() override
    {
        SceneModelTest::SetUp();
        system.Reset();
        cWin32Application::GetInstance()->UsePlatform(std::make_unique<FakeWindow>(&record),
                                                      std::make_unique<FakeClock>(&now));
        input = cInputManager::GetInstance();
        ASSERT_TRUE(input->Init(false));
        cResourceManager::GetInstance()->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
        ASSERT_EQ(CreateGraphicsText()->AddFont(0, "main_font"), 0);
        ASSERT_TRUE(CreateGraphicsText()->HasFont(0));
        m_pManager->SetSound(&sound);
    }
    void TearDown() override
    {
        m_pManager->SetSound(nullptr);
        SceneModelTest::TearDown();
        system.Reset();
    }

    cGameEditBox* MakeBox(const std::string& attributes = "")
    {
        cGameObject* built = Build(R"(<scene><editbox name="entry" font_id="0" sound="typing" )" + attributes +
                                   "/></scene>");
        if (!built)
            return nullptr;
        auto* box = dynamic_cast<cGameEditBox*>(built->FindChild("entry"));
        EXPECT_NE(box, nullptr);
        if (box)
        {
            box->SetEventHandler("on_change", MakeFunctor(&events, &cEditEvents::OnChange));
            box->SetEventHandler("on_enter", MakeFunctor(&events, &cEditEvents::OnEnter));
        }
        return box;
    }

    // A key goes down and, when it types, SDL's text event follows it.
    void Hold(SDL_Scancode key, const char* text = nullptr)
    {
        system.HandleEvent(Key(key, true));
        if (text)
            system.HandleEvent(SdlEvents::Text(text));
    }
    void Let(SDL_Scancode key) { system.HandleEvent(Key(key, false)); }
    // One frame: the input update, the scene's input walk and its update.
    void Frame(float dt = 0.02f)
    {
        input->Update(dt);
        m_pManager->ProcessInput();
        m_pManager->GetRoot().Update(dt);
    }
    // A key pressed for a frame and let go in the next.
    void Tap(SDL_Scancode key, const char* text = nullptr)
    {
        Hold(key, text);
        Frame();
        Let(key);
        Frame();
    }
    int TypingSounds() const
    {
        int count = 0;
        for (const std::string& call : sound.calls)
            count += call.rfind("sound typing ", 0) == 0 ? 1 : 0;
        return count;
    }

    cInputSystem& system = cInputSystem::Get();
    FakeWindow::Record record;
    double now = 0.0;
    cInputManager* input = nullptr;
    cRecordingSound sound;
    cEditEvents events;
};

TEST(FixRightToLeftText, RightToLeftRunsAreReversedAndTheRunsPutOutLastFirst)
{
    const struct
    {
        const char16_t* logical;
        const char16_t* drawn;
    } cases[] = {
        {u"", u""},
        {u"Ski lift 3", u"Ski lift 3"},
        {u"\u05D0\u05D1\u05D2", u"\u05D2\u05D1\u05D0"},
        // Latin, Hebrew, Latin: the blank after a word stays in that word's run.
        {u"ab \u05D0\u05D1 cd", u"cd \u05D1\u05D0ab "},
        // Presentation forms count as right-to-left, the letters just past them do not.
        {u"\uFB1D\uFB40x", u"x\uFB40\uFB1D"},
        {u"\u058F\u0590\u05FF\u0600", u"\u0600\u05FF\u0590\u058F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixRightToLeftText(c.logical), std::u16string(c.drawn)) << std::u16string(c.logical).size();
}

TEST_F(EditBoxTest, TypedLettersArriveOnePerKeyWithTheirSoundAndEvent)
{
    cGameEditBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    Tap(SDL_SCANCODE_S, "S");
    Tap(SDL_SCANCODE_K, "k");
    Tap(SDL_SCANCODE_I, "i");
    Tap(SDL_SCANCODE_E, "\xC3\xA9"); // a layout where E types e-acute
    EXPECT_EQ(box->GetText(), u"Ski\u00E9");
    EXPECT_EQ(box->GetPropertyString("text"), "Ski\xC3\xA9");
    EXPECT_EQ(events.changes, 4);
    EXPECT_EQ(TypingSounds(), 4);
    EXPECT_EQ(sound.calls.back(), "sound typing 0 0.000000 1.000000");
}

TEST_F(EditBoxTest, AHeldKeyRepeatsEveryQuarterSecondAndKeysOfOneFrameComeInTheOrderTyped)
{
    cGameEditBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    Hold(SDL_SCANCODE_A, "a");
    for (int frame = 0; frame < 50; ++frame) // one second
        Frame(0.02f);
    EXPECT_GE(box->GetText().size(), 4u);
    EXPECT_LE(box->GetText().size(), 5u);
    EXPECT_EQ(box->GetText(), std::u16string(box->GetText().size(), u'a'));
    Let(SDL_SCANCODE_A);
    Frame();
    // Letting go of every key lets the next one through at once; keys that reach one frame keep the order they
    // were typed in (not their scan codes' order), and a key tapped twice in it types twice.
    box->SetText(u"");
    Hold(SDL_SCANCODE_S, "s"); // scan code 0x1F
    Hold(SDL_SCANCODE_A, "a"); // scan code 0x1E
    Frame();
    EXPECT_EQ(box->GetText(), u"sa");
    Let(SDL_SCANCODE_S);
    Let(SDL_SCANCODE_A);
    Frame();
    Hold(SDL_SCANCODE_E, "e");
    Let(SDL_SCANCODE_E);
    Hold(SDL_SCANCODE_E, "e");
    Let(SDL_SCANCODE_E);
    Hold(SDL_SCANCODE_D, "d");
    Let(SDL_SCANCODE_D);
    Frame();
    Frame();
    EXPECT_EQ(box->GetText(), u"saeed");
}

TEST_F(EditBoxTest, FastTypingWithOverlappingKeysLosesNoLetter)
{
    cGameEditBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    // Each key goes down before the one before it is let go, and is let go before a quarter second has passed.
    Hold(SDL_SCANCODE_S, "s");
    Frame(0.05f);
    Hold(SDL_SCANCODE_K, "k");
    Frame(0.05f);
    Let(SDL_SCANCODE_S);
    Hold(SDL_SCANCODE_I, "i");
    Frame(0.05f);
    Let(SDL_SCANCODE_K);
    Frame(0.05f);
    Let(SDL_SCANCODE_I);
    Frame(0.05f);
    EXPECT_EQ(box->GetText(), u"ski");
    EXPECT_EQ(events.changes, 3);
}

TEST_F(EditBoxTest, MaxLengthKeepsTheLastFittingCharacterSilentlyAndCutsTheRest)
{
    const struct
    {
        const char* maxLength;
        const char16_t* text;
        int sounds;
    } cases[] = {{"3", u"abc", 2}, {"0", u"", 0}, {"-4", u"", 0}};
    for (const auto& c : cases)
    {
        cGameEditBox* box = MakeBox(std::string("max_length=\"") + c.maxLength + "\"");
        ASSERT_NE(box, nullptr);
        sound.calls.clear();
        events.changes = 0;
        for (auto [key, text] : {std::pair{SDL_SCANCODE_A, "a"}, {SDL_SCANCODE_B, "b"}, {SDL_SCANCODE_C, "c"},
                                 {SDL_SCANCODE_D, "d"}})
            Tap(key, text);
        EXPECT_EQ(box->GetText(), std::u16string(c.text)) << c.maxLength;
        EXPECT_EQ(TypingSounds(), c.sounds) << c.maxLength;
        EXPECT_EQ(events.changes, 4) << "every batch fires, also when nothing was kept: " << c.maxLength;
        delete box->GetParent();
    }
}

TEST_F(EditBoxTest, CharactersTheFontCannotDrawAndTheCaretCharacterAreDropped)
{
    cGameEditBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    Tap(SDL_SCANCODE_A, "\xE4\xB8\xAD"); // a CJK letter: no glyph in the font
    Tap(SDL_SCANCODE_MINUS, "_");
    Tap(SDL_SCANCODE_SPACE, " ");
    Tap(SDL_SCANCODE_B, "\xD7\x90"); // Hebrew alef
    EXPECT_EQ(box->GetText(), u" \u05D0");
    EXPECT_EQ(events.changes, 4);

    box->SetProperty("allow_any_char", "true");
    Tap(SDL_SCANCODE_MINUS, "_");
    EXPECT_EQ(box->GetText(), u" \u05D0_");
}

TEST_F(EditBoxTest, BackspaceErasesAndRepeatsWhileHeldButNotPastTheStart)
{
    cGameEditBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    box->SetText(u"abcdefgh");
    events.changes = 0;
    Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(box->GetText(), u"abcdefg");
    EXPECT_LT(box->GetRepeatTimer(), 0.0f) << "the release clears the repeat wait";

    Hold(SDL_SCANCODE_BACKSPACE);
    for (int frame = 0; frame < 27; ++frame) // just over half a second: the press and two repeats
        Frame(0.02f);
    EXPECT_EQ(box->GetText(), u"abcd");
    Hold(SDL_SCANCODE_X, "x");
    Frame();
    EXPECT_EQ(box->GetText(), u"abcd") << "nothing is typed while Backspace is held";
    Let(SDL_SCANCODE_X);
    Let(SDL_SCANCODE_BACKSPACE);
    Frame();
    EXPECT_EQ(events.changes, 4);

    box->SetText(u"");
    events.changes = 0;
    Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(events.changes, 0);

    // A character outside the basic plane goes as a whole.
    box->SetText(u"a\U0001F600");
    Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(box->GetText(), u"a");
}

TEST_F(EditBoxTest, EnterFiresOnEnterOnceAndTypesNothingWhileHeld)
{
    cGameEditBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    for (SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER})
    {
        Hold(enter);
        Frame();
        Hold(SDL_SCANCODE_A, "a");
        Frame();
        Frame();
        Let(SDL_SCANCODE_A);
        Let(enter);
        Frame();
    }
    EXPECT_EQ(events.enters, 2);
    EXPECT_EQ(box->GetText(), u"");
    EXPECT_EQ(events.changes, 0);
}

TEST_F(EditBoxTest, CtrlVPastesTheClipboardOnlyWhenPastingIsAllowed)
{
    auto* window = static_cast<FakeWindow*>(cWin32Application::GetInstance()->GetWindowBackend());
    window->m_clipboard = "Zo\xC3\xAB \xE4\xB8\xAD!";
    for (bool allowed : {false, true})
    {
        cGameEditBox* box = MakeBox(allowed ? "allow_paste=\"true\"" : "");
        ASSERT_NE(box, nullptr);
        Hold(SDL_SCANCODE_LCTRL);
        Frame();
        Tap(SDL_SCANCODE_V);
        Let(SDL_SCANCODE_LCTRL);
        Frame();
        EXPECT_EQ(box->GetText(), allowed ? u"Zo\u00EB !" : u"") << allowed;
        delete box->GetParent();
    }
}

TEST_F(EditBoxTest, TheTextPropertyFiresOnceAndReadsBackInLogicalOrderWhileTheDisplayIsReordered)
{
    cGameEditBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    box->SetProperty("text", "ab \xD7\x90\xD7\x91");
    EXPECT_EQ(events.changes, 1);
    EXPECT_EQ(box->GetPropertyString("text"), "ab \xD7\x90\xD7\x91");
    EXPECT_EQ(box->GetTextDrawable().GetText(), u"\u05D1\u05D0ab ");
}

TEST_F(EditBoxTest, TheCaretShowsAtTheFirstUpdateAndBlinksEveryHalfSecond)
{
    cGameEditBox* box = MakeBox();
    ASSERT_NE(box, nullptr);
    box->SetText(u"ab");
    EXPECT_FALSE(box->IsCaretShown());
    EXPECT_EQ(box->GetTextDrawable().GetText(), u"ab");
    box->Update(0.01f);
    EXPECT_TRUE(box->IsCaretShown());
    EXPECT_EQ(box->GetTextDrawable().GetText(), u"ab_");
    box->Update(0.49f);
    EXPECT_TRUE(box->IsCaretShown());
    box->Update(0.02f);
    EXPECT_FALSE(box->IsCaretShown());
    EXPECT_EQ(box->GetTextDrawable().GetText(), u"ab");
}

TEST_F(EditBoxTest, AlignedTextMakesRoomForTheCaretSoItDoesNotJumpWhenItBlinks)
{
    // Left-aligned text grows to the right: the caret needs no room.
    cGameEditBox* left = MakeBox("local=\"2 0 0 0 2 0 0 0 1 100 50 0\"");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetCaretWidth(), 0.0f);
    delete left->GetParent();

    cGameEditBox* box = MakeBox("alignment=\"r\" local=\"2 0 0 0 2 0 0 0 1 100 50 0\"");
    ASSERT_NE(box, nullptr);
    cTextGeometry caret;
    caret.SetFont(CreateGraphicsText()->GetFont(0));
    CreateGraphicsText()->Build(cTextRect{0, 0, 1024, 768}, caret, u"_", 0);
    const float width = caret.GetBoundingBox().m_max.x - caret.GetBoundingBox().m_min.x;
    ASSERT_GT(width, 0.0f);
    EXPECT_FLOAT_EQ(box->GetCaretWidth(), width);

    // The node stands right of its loaded place by half the caret, scaled, in both phases of the blink.
    box->Update(0.01f);
    ASSERT_TRUE(box->IsCaretShown());
    EXPECT_FLOAT_EQ(box->GetNode().GetLocalMatrix().m[3][0], 100.0f + width * 0.5f * 2.0f);
    box->Update(0.51f);
    ASSERT_FALSE(box->IsCaretShown());
    EXPECT_FLOAT_EQ(box->GetNode().GetLocalMatrix().m[3][0], 100.0f + width * 0.5f * 2.0f);

    // Drawing without the caret widens the layout only for the draw.
    box->SetText(u"abc");
    box->GetTextDrawable().Layout();
    const cBoundingBox before = box->GetTextDrawable().GetTextLayout().GetBoundingBox();
    m_pGraphics->BeginFrame();
    box->Render();
    m_pGraphics->EndFrame();
    EXPECT_EQ(box->GetTextDrawable().GetTextLayout().GetBoundingBox().m_max, before.m_max);
}

TEST_F(EditBoxTest, ABoxMadeByCodeKeepsThePlacementItHadWhenItsTextWasFirstShown)
{
    auto* box = static_cast<cGameEditBox*>(m_pManager->CreateObject("editbox", "console", &m_pManager->GetRoot()));
    ASSERT_NE(box, nullptr);
    cMatrix placed;
    placed.SetTranslation(cVector3(30.0f, 40.0f, 0.0f));
    box->GetNode().SetLocalMatrix(placed);
    box->SetText(u"help");
    box->Update(0.01f);
    EXPECT_EQ(box->GetNode().GetLocalMatrix(), placed);
    EXPECT_EQ(box->GetCaretWidth(), -1.0f);
}

} // namespace
