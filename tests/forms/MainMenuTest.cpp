/*
 * Drives the game's main menu through a plain-object scene, where buttons are clicked by firing
 * their "on_click" and texts are read back as properties, on top of MenuTest's shared message
 * boxes and a profile manager over a temporary folder. Build makes the menu and lets one update
 * attach it under the root, and ShowAndWork brings it to the working state. After that, each test
 * feeds updates, clicks, key presses or box answers. It then checks the menu's enabled state, its
 * child forms, the current profile and what the counting handlers received.
 */
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/forms/cRatingPrompt.h"
#include "engine/forms/cheats/cCheatManager.h"
#include "engine/forms/menus/cGameMainMenu.h"
#include "engine/scene/cSceneTreeResource.h"
#include "tests/forms/MenuTestSupport.h"
#include "tests/scene/FakeInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Only the named objects the menu looks up, none with a drawable, so the menu's own motions
// (appearing, "game_start") have nothing to play and end within an update.
const char* const kMainMenuScene = R"(<mainmenu>
  <object name="text_parent">
    <object name="text_profile_welcome"/>
    <object name="text_profile_select"/>
  </object>
  <object name="buttons">
    <object name="start"/><object name="options"/><object name="high_score"/><object name="help"/>
    <object name="quit"/><object name="subscribe"/>
  </object>
  <object name="more_games"><object name="mark"/></object>
  <object name="rating"/>
  <object name="cheats"/>
  <object name="jump"/>
</mainmenu>)";

// The greeting joins profile_welcome_0, a space, the player's name and profile_welcome_1, as the
// expected "Hello Bob!" shows; the other phrases are the quit question, the name prompt and the
// two error boxes' texts.
const char* const kTexts = R"(<phrase name="profile_welcome_0" text="Hello"/><phrase name="profile_welcome_1" text="!"/>
    <phrase name="quit_game" text="quit?"/><phrase name="enter_your_name" text="name?"/>
    <phrase name="sound_error_text" text="no sound"/><phrase name="name_conflict_text" text="taken"/>)";

// Counts how often a menu event was invoked with the menu.
struct cEventCounter
{
    // The tests compare sender with the menu's address, so a menu event passes the menu itself as
    // the handler's argument.
    cFunctorRef Handler()
    {
        return TestHandler([this](uintptr_t argument) {
            ++count;
            sender = argument;
        });
    }
    int count = 0;
    uintptr_t sender = 0;
};

class MainMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The scenes are written before Start, which registers the data folder and builds the
        // boxes from whatever it finds there.
        dir.Write("data/mainmenu.rscene", kMainMenuScene);
        dir.Write("data/profile_menu.rscene",
                  PlainScene("profile_menu", "window_users", {"user_text_0", "create", "ok"}));
        dir.Write("data/options.rscene", PlainScene("options", "window_options", {"close"}));
        // The console field as a plain object: its "text" is a stored property and "on_enter" is fired by hand.
        manager->GetKinds().Register("editbox", cObjectKindRegistry::CreatorOf<cGameObject>);
        Start();
        LoadTexts(kTexts);
        // The sound warning appears only once (see the sound device test); clearing it before each
        // test keeps a warning from an earlier test from silencing it.
        cGameMainMenu::ForgetSoundWarning();
        input = std::make_unique<cFakeInput>();
    }
    void TearDown() override
    {
        // The fake input is released before the base tear-down destroys the singletons.
        input.reset();
        MenuTest::TearDown();
    }

    // The menu built and attached at the next update.
    void Build()
    {
        // The menu is made without a parent; the next update attaches it under the scene root,
        // which the assertion checks.
        menu = new cGameMainMenu();
        Frame();
        ASSERT_EQ(menu->GetParent(), &manager->GetRoot());
    }
    // Shown and updated until it works (the plain scene has no appear animation).
    void ShowAndWork()
    {
        menu->Show();
        Frame();
        Frame();
        ASSERT_EQ(menu->GetState(), cGameForm::STATE_WORKING);
    }
    void Click(const char* name)
    {
        // One update follows the click so that whatever the menu does in its update in reaction (a
        // box shown, a form opened) can be checked.
        menu->FindDescendant(name)->FireEvent("on_click");
        Frame();
    }
    void PressKey(uint8_t key)
    {
        // The key is down for this one update only; the snapshot taken afterwards has it up again,
        // so a later update sees no second press.
        input->Frame(false, {key});
        Frame();
        input->Frame(false);
    }
    cGameObject* Welcome() const { return menu->FindDescendant("text_profile_welcome"); }

    std::unique_ptr<cFakeInput> input;
    cGameMainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, TheConsoleTakesTheWordBareOrAfterOneCharacter)
{
    Build();
    ASSERT_NE(menu->GetConsole(), nullptr);
    // The console field is limited to 16 characters.
    EXPECT_EQ(menu->GetConsole()->GetPropertyString("max_length"), "16");
    struct Case
    {
        const char* typed;
        bool cheats;
        const char* logged;
    };
    // The log always shows the text with its first character dropped. Cheats come on when the
    // whole text or the text after its first character is the word, matched letter case by letter
    // case. A second leading mark and a capital first letter both fail, and empty text logs
    // nothing after "Word: ".
    const Case cases[] = {
        {"plumcart", true, "Word: lumcart"},
        {"~plumcart", true, "Word: plumcart"},
        {"~~plumcart", false, "Word: ~plumcart"},
        {"Plumcart", false, "Word: lumcart"},
        {"", false, "Word: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Cheats are switched off before each row, so a row that turns them on does not carry over
        // into the next.
        GetCheatManager()->SetEnabled(false, false, false);
        cGameObject* console = menu->GetConsole();
        // Shown by hand, as F1 would do, because entering hides it again (checked below).
        console->SetVisible(true);
        console->SetProperty("text", c.typed);
        testing::internal::CaptureStderr();
        console->FireEvent("on_enter");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GetCheatManager()->IsEnabled(), c.cheats);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_FALSE(console->IsVisible());
        EXPECT_EQ(console->GetPropertyString("text"), c.typed); // kept until F1 clears it
    }
}

TEST_F(MainMenuTest, F1ShowsTheConsoleEmptyAndHidesItAgain)
{
    Build();
    ShowAndWork();
    cGameObject* console = menu->GetConsole();
    console->SetProperty("text", "old");
    // The first press shows the console and empties the "old" text; the update after it sees the
    // key already down, so nothing changes; a fresh press hides it.
    PressKey(cGameMainMenu::kConsoleKey);
    EXPECT_TRUE(console->IsVisible());
    EXPECT_EQ(console->GetPropertyString("text"), "");
    Frame(); // held, not pressed again
    EXPECT_TRUE(console->IsVisible());
    PressKey(cGameMainMenu::kConsoleKey);
    EXPECT_FALSE(console->IsVisible());
}

TEST_F(MainMenuTest, TheFirstShowWaitsForTheLogosThenAsksANewPlayersName)
{
    Build();
    // "logo_end" is the property a logo form sets on the form after it: "false" while it shows,
    // "true" at its close (see the logo tests). While it is "false" the menu stays disabled and
    // asks nothing.
    menu->SetProperty("logo_end", "false"); // a splash logo still shows
    ShowAndWork();
    Frame();
    EXPECT_FALSE(menu->IsEnabled());
    EXPECT_FALSE(GetEditBox()->IsBusy());

    // Once the logos have ended, the first show enables the menu, and because no player exists it
    // opens the name entry with the "enter_your_name" text.
    menu->SetProperty("logo_end", "true");
    Frame();
    EXPECT_TRUE(menu->IsEnabled());
    ASSERT_TRUE(GetEditBox()->IsBusy());
    EXPECT_EQ(Said(GetEditBox()), "name?");

    // Cancelled and not quitting: the entry comes again.
    CancelEntryAndStay();

    cEventCounter changed;
    menu->SetEventHandler("on_change_profile", changed.Handler());
    // An accepted name creates and selects the profile, rebuilds the greeting and fires
    // "on_change_profile" once with the menu as sender.
    Enter("Bob");
    EXPECT_EQ(Profiles()->GetCurrentProfileName(), u"Bob");
    EXPECT_EQ(Welcome()->GetPropertyString("text"), "Hello Bob!");
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(changed.sender, reinterpret_cast<uintptr_t>(menu));

    // Later shows are enabled at once and ask nothing.
    menu->Hide();
    Frame();
    menu->Show();
    EXPECT_TRUE(menu->IsEnabled());
    EXPECT_FALSE(menu->IsFirstShowPending());
}

// The last splash logo closes every box as it goes, and a quick player's Enter may have put the name box up by
// then: a name box that goes away unanswered comes back until a name is given or refused.
TEST_F(MainMenuTest, ANameBoxClosedUnansweredComesBack)
{
    Build();
    ShowAndWork();
    Frame();
    ASSERT_TRUE(GetEditBox()->IsBusy());
    // Closing every box hides the unanswered name box; up to five updates are allowed for the menu
    // to notice and open it again.
    CloseMessageBoxes();
    for (int frame = 0; frame < 5 && !GetEditBox()->IsBusy(); ++frame)
        Frame();
    ASSERT_TRUE(GetEditBox()->IsBusy());
    EXPECT_EQ(Said(GetEditBox()), "name?");

    Enter("Bob");
    EXPECT_EQ(Profiles()->GetCurrentProfileName(), u"Bob");
    // After a name is given, five more updates put up no name box.
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_FALSE(GetEditBox()->IsBusy()); // given: not asked again
}

// Players listed while nobody is current (a list rebuilt from the player files): a name another player has is
// refused with the reason, and the name box comes back holding what was typed.
TEST_F(MainMenuTest, ANameAnotherPlayerHasIsRefusedWithTheReasonAndAskedAgain)
{
    // Created but not selected, so a player exists while none is current.
    ASSERT_TRUE(Profiles()->CreateProfile(u"Bob"));
    ASSERT_EQ(Profiles()->GetCurrentProfileName(), u"");
    Build();
    ShowAndWork();
    Frame();
    ASSERT_TRUE(GetEditBox()->IsBusy());

    testing::internal::CaptureStderr();
    // "bob" is refused although only "Bob" exists, so the check for a taken name ignores letter
    // case; no profile is selected and the OK box says why.
    Enter("bob");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Profiles()->GetCurrentProfileName(), u"");
    EXPECT_FALSE(GetEditBox()->IsBusy());
    ASSERT_TRUE(GetOkMessageBox()->IsBusy());
    EXPECT_EQ(Said(GetOkMessageBox()), "taken");
    EXPECT_NE(log.find("name \"bob\" is taken"), std::string::npos) << log;

    Press(GetOkMessageBox(), "ok");
    Frame();
    ASSERT_TRUE(GetEditBox()->IsBusy());
    EXPECT_EQ(Said(GetEditBox()), "name?");
    // The refused text is kept in the reopened entry, so the player can correct it instead of
    // retyping.
    EXPECT_EQ(GetEditBox()->GetEditText(), "bob");

    Enter("Ann");
    EXPECT_EQ(Profiles()->GetCurrentProfileName(), u"Ann");
    std::vector<std::u16string> names;
    Profiles()->GetProfileNames(names);
    // The refused name added no second profile: only the two distinct players are listed.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Ann", u"Bob"}));
}

TEST_F(MainMenuTest, AKnownPlayerIsGreetedWithoutAQuestion)
{
    // A player already selected before the menu is built: no name is asked and the menu is enabled
    // at once.
    ASSERT_TRUE(Profiles()->CreateProfile(u"\u05d0\u05d1"));
    ASSERT_TRUE(Profiles()->SelectProfile(u"\u05d0\u05d1"));
    Build();
    ShowAndWork();
    Frame();
    EXPECT_TRUE(menu->IsEnabled());
    EXPECT_FALSE(GetEditBox()->IsBusy());
    // The expected greeting holds the profile name's two characters in the opposite order from the
    // way they were stored.
    EXPECT_EQ(Welcome()->GetPropertyString("text"), ToUtf8(u"Hello \u05d1\u05d0!"));
}

TEST_F(MainMenuTest, WithoutAPlayerTheGreetingIsEmpty)
{
    ASSERT_TRUE(Profiles()->CreateProfile(u"Ann"));
    ASSERT_TRUE(Profiles()->SelectProfile(u"Ann"));
    Build();
    ShowAndWork();
    Frame();
    ASSERT_EQ(Welcome()->GetPropertyString("text"), "Hello Ann!");
    // Deleting the current player leaves nobody selected; the next update empties the greeting
    // entirely instead of joining the phrases around an empty name.
    ASSERT_TRUE(Profiles()->DeleteProfile(u"Ann"));
    ASSERT_EQ(Profiles()->GetCurrentProfileName(), u"");
    Frame();
    EXPECT_EQ(Welcome()->GetPropertyString("text"), "") << "no \"Hello !\" greeting nobody";
}

TEST_F(MainMenuTest, QuitAsksFirstAndYesEndsTheProgram)
{
    Build();
    ShowAndWork();
    // The quit button only asks; the program is asked to end only by the question box's "yes".
    Click("quit");
    EXPECT_FALSE(cWin32Application::GetInstance()->IsQuitRequested());
    Press(GetQuestionBox(), "yes");
    EXPECT_TRUE(cWin32Application::GetInstance()->IsQuitRequested());
}

TEST_F(MainMenuTest, StartWaitsForItsAnimationThenTellsTheGame)
{
    // A selected player keeps the name box from taking the first show, so the start button can
    // act.
    ASSERT_TRUE(Profiles()->CreateProfile(u"Bob"));
    ASSERT_TRUE(Profiles()->SelectProfile(u"Bob"));
    Build();
    ShowAndWork();
    Frame();
    cEventCounter game;
    menu->SetEventHandler("on_game", game.Handler());
    menu->FindDescendant("start")->FireEvent("on_click");
    // The click disables the menu and marks the start as pending until the menu's start motion
    // ends; "on_game" is fired from the next update, not from the click.
    EXPECT_FALSE(menu->IsEnabled());
    EXPECT_TRUE(menu->IsStartPending());
    Frame(); // nothing named "game_start" plays in the plain scene: it has ended
    EXPECT_EQ(game.count, 1);
    EXPECT_TRUE(menu->IsEnabled());
    EXPECT_FALSE(menu->IsStartPending());
}

TEST_F(MainMenuTest, TheButtonsOpenTheChildFormsAndTellTheGame)
{
    Build();
    ShowAndWork();
    ASSERT_NE(menu->GetOptions(), nullptr);
    ASSERT_NE(menu->GetProfileMenu(), nullptr);
    // The child forms hang under the root, not under the menu.
    EXPECT_EQ(menu->GetOptions()->GetParent(), &manager->GetRoot());
    cEventCounter options;
    cEventCounter profile;
    menu->SetEventHandler("on_options", options.Handler());
    menu->SetEventHandler("on_profile", profile.Handler());

    Click("options");
    EXPECT_EQ(options.count, 1);
    EXPECT_NE(menu->GetOptions()->GetState(), cGameForm::STATE_HIDDEN);
    // The opened options form becomes the root's last child, as a shown form does.
    EXPECT_EQ(manager->GetRoot().GetChildren()[manager->GetRoot().GetChildren().Size() - 1], menu->GetOptions());

    Click("text_profile_select");
    EXPECT_EQ(profile.count, 1);
    EXPECT_NE(menu->GetProfileMenu()->GetState(), cGameForm::STATE_HIDDEN);
    // The jump button stays hidden while cheat mode is off.
    EXPECT_FALSE(menu->FindDescendant("jump")->IsVisible()); // cheat mode is off
}

TEST_F(MainMenuTest, InCheatModeTheJumpButtonOpensTheSaveSlotMenu)
{
    // Cheat mode is set before Build so the menu builds its save-slot menu, hidden until asked
    // for.
    GetCheatManager()->SetEnabled(true, false, false);
    Build();
    ShowAndWork();
    cGameForm* slots = menu->GetSaveSlots();
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->GetName(), "save_slots_menu");
    EXPECT_EQ(slots->GetState(), cGameForm::STATE_HIDDEN);
    Click("jump");
    EXPECT_NE(slots->GetState(), cGameForm::STATE_HIDDEN);
    // The slot menu opens modally: it tops the modal stack and is moved to the root's end.
    EXPECT_EQ(manager->GetModalTop(), slots);
    EXPECT_EQ(manager->GetRoot().GetChildren()[manager->GetRoot().GetChildren().Size() - 1], slots);
}

TEST_F(MainMenuTest, WithoutAProfileMenuSceneTheProfileButtonDoesNothing)
{
    // Without a registered "profile_menu" scene, the menu builds no profile menu.
    cSceneTreeHandle("profile_menu")->UnregisterName();
    Build();
    ShowAndWork();
    EXPECT_EQ(menu->GetProfileMenu(), nullptr);
    cEventCounter profile;
    menu->SetEventHandler("on_profile", profile.Handler());
    Click("text_profile_select");
    EXPECT_EQ(profile.count, 0);
    Frame();
    // No player exists here, yet no name is asked: the name entry needs the profile menu.
    EXPECT_FALSE(GetEditBox()->IsBusy()); // no profile menu: no name is asked either
}

TEST_F(MainMenuTest, TheRatingButtonStaysOnlyForLaterOrNoThanks)
{
    Build();
    cGameObject* rating = menu->FindDescendant("rating");
    const struct
    {
        int32_t result;
        bool visible;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases)
    {
        // The button is first set to the opposite of the expected visibility, so each row proves
        // that the call changed it.
        rating->SetVisible(!c.visible);
        EXPECT_EQ(menu->OnRateMenuClosed(c.result), c.visible) << c.result;
        EXPECT_EQ(rating->IsVisible(), c.visible) << c.result;
    }
}

TEST_F(MainMenuTest, AMissingSoundDeviceIsReportedOnceWhenTheMenuFirstWorks)
{
    // The sound device reports itself closed; a selected player leaves the warning as the only
    // box.
    sound.m_bDeviceOpen = false;
    ASSERT_TRUE(Profiles()->CreateProfile(u"Bob"));
    ASSERT_TRUE(Profiles()->SelectProfile(u"Bob"));
    Build();
    ShowAndWork();
    ASSERT_TRUE(GetOkMessageBox()->IsBusy());
    EXPECT_EQ(Said(GetOkMessageBox()), "no sound");
    Frame();
    // While the warning is up, the first showing waits and the menu stays disabled.
    EXPECT_FALSE(menu->IsEnabled()); // the box is up: the first showing waits
    Press(GetOkMessageBox(), "ok");
    // Two updates after OK: the box goes away, and then the menu finishes its first showing and
    // enables itself.
    Frame();
    Frame();
    EXPECT_TRUE(menu->IsEnabled());

    menu->Hide();
    Frame();
    ShowAndWork();
    // Hidden and shown again: the warning does not return.
    EXPECT_FALSE(GetOkMessageBox()->IsBusy());
}

} // namespace
