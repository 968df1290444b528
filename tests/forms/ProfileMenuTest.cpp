/*
 * Tests the profile menu and its plain player-list form. The fixture writes a plain scene with
 * three rows and create, rename, delete and ok buttons. Open creates players through the profile
 * manager, then builds, attaches and shows the menu, running a frame after each step. Click fires
 * a part's on_click and runs a frame, and the edit, message and question boxes are answered
 * through the MenuTest helpers. The menu compares new names ignoring case, and rejects names too
 * long for a file, while the plain list compares exactly.
 */
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/forms/menus/cProfileMenu.h"
#include "tests/forms/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The texts the list asks with, under short stand-ins.
const char* const kPhrases = R"(<phrase name="player" text="Newcomer"/><phrase name="name_conflict_text" text="taken"/>
    <phrase name="quit_game" text="quit?"/><phrase name="delete_profile_text_0" text="delete "/>
    <phrase name="delete_profile_text_1" text="?"/>)";

class ProfileMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        dir.Write("data/profile_menu.rscene",
                  PlainScene("profile_menu", "window_users",
                             {"user_text_0", "user_text_1", "user_text_2", "create", "rename", "delete", "ok"}));
        Start();
    }
    // Optional: a test that skips it gets "Player" rather than the "player" phrase as the first
    // player's default name.
    void LoadTexts() { MenuTest::LoadTexts(kPhrases); }
    // The players on record, then the menu built, attached and shown.
    void Open(std::initializer_list<const char16_t*> players)
    {
        for (const char16_t* player : players)
            ASSERT_TRUE(Profiles()->CreateProfile(player));
        menu = new cProfileMenu();
        Frame();
        // The first frame attaches the new menu to the default camera.
        ASSERT_EQ(menu->GetParent(), manager->GetDefaultCamera());
        menu->Show();
        Frame();
    }
    cGameObject* Part(const char* name) const { return menu->FindDescendant(name); }
    void Click(const char* name)
    {
        Part(name)->FireEvent("on_click");
        Frame();
    }
    std::vector<std::string> RowTexts() const
    {
        std::vector<std::string> texts;
        for (cGameObject* row : menu->GetRows())
            texts.push_back(row->GetPropertyString("text"));
        return texts;
    }

    cProfileMenu* menu = nullptr;
};

TEST_F(ProfileMenuTest, NewNamesAreCheckedAgainstThePlayersIgnoringCase)
{
    LoadTexts();
    Open({u"Bob"});
    // A player's file is named by two to four characters per byte of the name ("x" is "120"), in 255 at most.
    const std::string longest(82, 'x'); // 246 characters and ".profile"
    // 82 x's encode to 246 characters plus ".profile" = 254, which fits in 255. 83 give 249 + 8 =
    // 257, and 42 two-byte letters give 252 + 8 = 260, so both are refused.
    const std::string tooLong(83, 'x');
    std::string tooLongHebrew;
    for (int i = 0; i < 42; ++i) // six characters a letter
        tooLongHebrew += "\xd7\xa9";
    struct Case
    {
        std::string typed;
        bool created;
    };
    const Case cases[] = {
        {"bob", false},    {"BOB", false},   {"Bob", false},     {"Zo\xc3\xab", true},    {"\xd7\xa9\xd7\x9c", true},
        {"  Ann  ", true}, {longest, true}, {tooLong, false}, {tooLongHebrew, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        std::vector<std::u16string> before;
        Profiles()->GetProfileNames(before);
        Click("create");
        ASSERT_TRUE(GetEditBox()->IsBusy());
        Enter(c.typed);
        std::vector<std::u16string> after;
        Profiles()->GetProfileNames(after);
        // The player count grows by one only for an accepted name.
        EXPECT_EQ(after.size(), before.size() + (c.created ? 1 : 0));
        const std::u16string name = ToWide(GetEditBoxText());
        if (c.created)
        {
            EXPECT_EQ(menu->GetCurrentName(), name);
            EXPECT_FALSE(GetOkMessageBox()->IsBusy());
            continue;
        }
        // Refused: the conflict box, then the entry again with what was typed.
        EXPECT_EQ(Said(GetOkMessageBox()), "taken");
        Press(GetOkMessageBox(), "ok");
        Frame();
        ASSERT_TRUE(GetEditBox()->IsBusy());
        EXPECT_EQ(GetEditBox()->GetEditText(), c.typed);
        Press(GetEditBox(), "cancel"); // players exist: cancelling asks nothing
        Frame();
        EXPECT_FALSE(GetQuestionBox()->IsBusy());
    }
    std::vector<std::u16string> names;
    Profiles()->GetProfileNames(names);
    // Bob plus the four accepted names.
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(Profiles()->GetCurrentProfileName(), u""); // created players become current only through OK

    // The profile manager refuses such a name from any caller.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Profiles()->CreateProfile(ToWide(tooLong)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("too long for a player file"), std::string::npos);

    // An empty entry adds nobody while players exist.
    Click("create");
    Enter("");
    Profiles()->GetProfileNames(names);
    EXPECT_EQ(names.size(), 5u);
}

TEST_F(ProfileMenuTest, ThePlainListComparesNamesExactly)
{
    cPlayerListForm list("list", &manager->GetRoot());
    auto* users = new cGameObject("users", &list);
    new cGameObject("user_text_0", users);
    new cGameObject("user_text_1", users);
    // The last argument lets the list grow, unlike the list in the final test.
    list.SetupList(users, {u"Bob"}, u"Bob", true);
    EXPECT_FALSE(list.IsNameFree(u"Bob"));
    EXPECT_TRUE(list.IsNameFree(u"bob"));
    EXPECT_FALSE(list.IsNameFree(u""));
    // Case counts here, so "BOB" is a different name from "Bob".
    EXPECT_TRUE(list.CanRename(u"Bob", u"BOB"));
    EXPECT_FALSE(list.CanRename(u"Ann", u"Eve"));
    list.SetupList(nullptr, {}, u"", true); // only once
    // The second SetupList call changed nothing, so the names are still those of the first.
    EXPECT_EQ(list.GetNames(), std::vector<std::u16string>{u"Bob"});
}

TEST_F(ProfileMenuTest, TheCurrentPlayerIsRenamedUnlessTheNewNameIsTaken)
{
    LoadTexts();
    Open({u"Bob", u"Carl"});
    Click("user_text_0");
    ASSERT_EQ(menu->GetCurrentName(), u"Bob");
    struct Case
    {
        std::string typed;
        bool conflict;
        const char16_t* current;
    };
    const Case cases[] = {
        {"Bob", false, u"Bob"},  // the same name: nothing happens
        {"CARL", true, u"Bob"},  // another player's name in other case
        {"bOB", true, u"Bob"},   // its own name in other case is taken too
        {"", true, u"Bob"},      // no name
        {std::string(83, 'x'), true, u"Bob"}, // too long for a file name
        {"Robert", false, u"Robert"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Click("rename");
        // Every rename entry opens filled with the current name.
        ASSERT_EQ(GetEditBox()->GetEditText(), ToUtf8(menu->GetCurrentName()));
        Enter(c.typed);
        EXPECT_EQ(GetOkMessageBox()->IsBusy(), c.conflict);
        if (c.conflict)
        {
            Press(GetOkMessageBox(), "ok");
            Frame();
            EXPECT_EQ(GetEditBox()->GetEditText(), c.typed);
            Press(GetEditBox(), "cancel");
            Frame();
        }
        EXPECT_EQ(menu->GetCurrentName(), c.current);
    }
    EXPECT_TRUE(Profiles()->ProfileExists(u"Robert"));
    EXPECT_FALSE(Profiles()->ProfileExists(u"Bob"));
    // The renamed player keeps its row, and the third row is empty.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Robert", "Carl", ""}));
}

TEST_F(ProfileMenuTest, TheFirstPlayerTakesTheDefaultNameAndCancellingAsksToQuit)
{
    LoadTexts();
    Open({});
    Click("create");
    GetEditBox()->SetEditText("Al");
    // With no players, cancelling the entry asks to quit. Staying reopens the entry.
    CancelEntryAndStay();
    EXPECT_EQ(GetEditBox()->GetEditText(), "Al"); // the entry reopens with the text last typed

    Enter("");
    // An empty first name takes the "player" phrase as its default.
    EXPECT_TRUE(Profiles()->ProfileExists(u"Newcomer"));
    EXPECT_EQ(menu->GetCurrentName(), u"Newcomer");
    EXPECT_FALSE(cWin32Application::GetInstance()->IsQuitRequested());
}

TEST_F(ProfileMenuTest, WithoutAPlayerTextTheFirstPlayerIsCalledPlayerAndYesQuits)
{
    Open({});
    Click("create");
    Enter("");
    EXPECT_TRUE(Profiles()->ProfileExists(u"Player"));

    Click("user_text_0");
    Click("delete");
    Press(GetQuestionBox(), "yes");
    Frame();
    // Deleting the only player opens the entry at once, so a player can be created again.
    ASSERT_TRUE(GetEditBox()->IsBusy()); // the last player gone: the entry opens at once, empty
    EXPECT_EQ(GetEditBox()->GetEditText(), "");
    Press(GetEditBox(), "cancel");
    Frame();
    // Cancelling the entry with no players asks the quit question; yes requests the quit.
    Press(GetQuestionBox(), "yes");
    EXPECT_TRUE(cWin32Application::GetInstance()->IsQuitRequested());
}

TEST_F(ProfileMenuTest, DeletingThePlayerMakesTheNextOneCurrentOrTheOneBeforeAtTheEnd)
{
    LoadTexts();
    struct Case
    {
        const char* row;
        const char16_t* deleted;
        const char16_t* current;
    };
    // Deleting a middle row makes the next player current; deleting the last row makes the one
    // before current.
    for (const Case& c : {Case{"user_text_1", u"Bea", u"Cid"}, Case{"user_text_2", u"Cid", u"Bea"}})
    {
        SCOPED_TRACE(c.row);
        if (!menu)
            Open({u"Ann", u"Bea", u"Cid"});
        else
        {
            // The second pass recreates Bea and shows the menu again, since every Show reloads the
            // players.
            ASSERT_TRUE(Profiles()->CreateProfile(u"Bea"));
            menu->Show();
        }
        Click(c.row);
        Click("delete");
        EXPECT_EQ(Said(GetQuestionBox()), "delete " + ToUtf8(c.deleted) + "?");
        Press(GetQuestionBox(), "yes");
        Frame();
        EXPECT_FALSE(Profiles()->ProfileExists(c.deleted));
        EXPECT_EQ(menu->GetCurrentName(), c.current);
        EXPECT_EQ(menu->GetNames().size(), 2u);
        menu->Hide();
        Frame();
    }
}

TEST_F(ProfileMenuTest, RowsShowTheNamesUpToTheirCountAndOnlyOkSwitchesThePlayer)
{
    Open({u"Ann", u"Bea", u"Cid", u"Dan"});
    // Four players over three rows: only the first three show, and create is disabled.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Ann", "Bea", "Cid"}));
    EXPECT_FALSE(Part("create")->IsEnabled());
    EXPECT_TRUE(Part("delete")->IsEnabled());

    Profiles()->DeleteProfile(u"Cid");
    Profiles()->DeleteProfile(u"Dan");
    menu->Show(); // every opening reloads the players
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Ann", "Bea", ""}));
    // An empty row is disabled, and create is enabled again once a row is free.
    EXPECT_FALSE(Part("user_text_2")->IsEnabled());
    EXPECT_TRUE(Part("create")->IsEnabled());

    int back = 0;
    menu->SetEventHandler("on_back", TestHandler([&back](uintptr_t) { ++back; }));
    Click("user_text_1");
    EXPECT_EQ(Part("user_text_0")->GetPropertyString("checked"), "false");
    EXPECT_EQ(Part("user_text_1")->GetPropertyString("checked"), "true");
    Click("user_text_2"); // an empty row changes nothing
    EXPECT_EQ(menu->GetCurrentName(), u"Bea");
    // Clicking a row changes only the menu's choice; the profile manager's current player stays
    // unset.
    EXPECT_EQ(Profiles()->GetCurrentProfileName(), u"");

    Click("ok");
    EXPECT_EQ(Profiles()->GetCurrentProfileName(), u"Bea");
    EXPECT_EQ(back, 1);
    // OK selects the chosen player, fires on_back once and closes the menu.
    EXPECT_EQ(menu->GetState(), cGameForm::STATE_CLOSED);
}

TEST_F(ProfileMenuTest, OkWithoutPlayersSelectsNobodyAndGoesBack)
{
    Open({});
    int back = 0;
    menu->SetEventHandler("on_back", TestHandler([&back](uintptr_t) { ++back; }));
    EXPECT_FALSE(Part("delete")->IsEnabled());
    EXPECT_FALSE(Part("rename")->IsEnabled());
    Click("ok");
    EXPECT_EQ(back, 1);
    EXPECT_EQ(Profiles()->GetCurrentProfileName(), u"");
    // With no players OK still fires on_back, selects nobody and leaves the working state.
    EXPECT_NE(menu->GetState(), cGameForm::STATE_WORKING);
}

TEST_F(ProfileMenuTest, AHebrewNameIsShownInDisplayOrder)
{
    Open({u"\u05d0\u05d1\u05d2"});
    // The stored order alef-bet-gimel is shown reversed, as gimel-bet-alef.
    EXPECT_EQ(RowTexts()[0], ToUtf8(u"\u05d2\u05d1\u05d0"));
}

TEST_F(ProfileMenuTest, AListThatCannotGrowTurnsItsCreateButtonIntoRename)
{
    cPlayerListForm list("list", &manager->GetRoot());
    auto* users = new cGameObject("users", &list);
    new cGameObject("user_text_0", users);
    auto* create = new cGameObject("create", users);
    auto* label = new cGameObject("label", create);
    // A list that cannot grow relabels its create button "rename", and clicking it opens the entry
    // with the current name.
    list.SetupList(users, {u"Bob"}, u"Bob", false);
    EXPECT_EQ(label->GetPropertyString("text_id"), "rename");
    create->FireEvent("on_click");
    Frame();
    ASSERT_TRUE(GetEditBox()->IsBusy());
    EXPECT_EQ(GetEditBox()->GetEditText(), "Bob");
}

} // namespace
