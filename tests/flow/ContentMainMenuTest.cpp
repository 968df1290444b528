#include "engine/app/profiles/cProfileManager.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cEditMessageBox.h"
#include "engine/forms/menus/cProfileMenu.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/drawables/cTextDrawable.h"
#include "game/flow/cCreditsWindow.h"
#include "game/flow/cGame.h"
#include "game/flow/cMainMenu.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/flow/kinds/cIconSwitcher.h"
#include "game/progress/cGameState.h"
#include "tests/app/profiles/ProfileTestSupport.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Where the object stands on the logical screen (1024 by 768, y up).
cVector3 ScreenPlace(const cGameObject& object)
{
    return object.GetNode().GetWorldMatrix().GetTranslation();
}

// The game's main menu over the game's own content, with a current player the test chooses: the player's figure,
// badge and name that the game shows on it.
class ContentMainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.StartIn(FM_SOURCE_DIR "/content");
        RegisterFlowKinds(GetSceneManager()->GetKinds());
        settings.values = {{"engine_directory", profiles.Str()}};
        Profiles()->SetSettingsStore(&settings);
        Profiles()->Init(CreateGameState, nullptr, cGameState::kGameDataVersion, 0);
        game.emplace();
        // The game's own hook makes a new player current and then starts their story, which this test skips.
        Profiles()->GetHooks().onNewProfile = [](const std::u16string& player) { Profiles()->SelectProfile(player); };
        testing::internal::CaptureStderr(); // the menu alone misses the screens the start screen builds with it
        menu = new cMainMenu(&*game);
        kit.Step();
        testing::internal::GetCapturedStderr();
        // On screen, as the menu is while it greets a player: motions of hidden objects stand still.
        menu->SetVisible(true);
        male = menu->FindByPath("figure/stand/male");
        female = menu->FindByPath("figure/stand/female");
        logo = dynamic_cast<cIconSwitcher*>(menu->FindChild("logo"));
        cGameObject* nameObject = menu->FindChild("name");
        name = nameObject ? dynamic_cast<cTextDrawable*>(nameObject->GetDrawable()) : nullptr;
        ASSERT_TRUE(male && female && logo && name);
    }
    void TearDown() override { game.reset(); }
    static cProfileManager* Profiles() { return cProfileManager::GetInstance(); }
    // The player list on screen, filled from the profiles.
    cProfileMenu* OpenPlayerList()
    {
        auto* list = new cProfileMenu(&GetSceneManager()->GetRoot());
        kit.Step();
        list->Show();
        kit.StepFrames(30);
        return list;
    }
    // The badge a row of the list shows: its number, or -1 when the row shows none.
    static int32_t RowBadge(const cGameObject* row)
    {
        const auto* badge = dynamic_cast<const cIconSwitcher*>(row->FindChild("logo"));
        if (!badge)
            return -2;
        return badge->IsVisible() ? badge->GetSelected() : -1;
    }
    static std::vector<int32_t> RowBadges(const cProfileMenu& list)
    {
        std::vector<int32_t> badges;
        for (const cGameObject* row : list.GetRows())
            badges.push_back(RowBadge(row));
        return badges;
    }
    // A new player of that gender and badge, made current, and the game told of the change.
    void Play(const char16_t* playerName, bool isMale, int32_t logoNumber)
    {
        ASSERT_TRUE(Profiles()->CreateProfile(playerName));
        cGameState::GetCurrent()->m_bMale = isMale;
        cGameState::GetCurrent()->m_nLogo = logoNumber;
        game->OnChangeProfile(menu);
        kit.StepFrames(60);
    }
    // The index of the one badge on show, -1 when none or several are.
    int32_t ShownBadge() const
    {
        int32_t shown = -1;
        for (size_t i = 0; i < logo->GetIcons().size(); ++i)
        {
            if (!logo->GetIcons()[i]->IsVisible())
                continue;
            if (shown >= 0)
                return -1;
            shown = int32_t(i);
        }
        return shown;
    }

    TempDir profiles;
    cMapSettingsStore settings;
    cGameLogicKit kit;
    std::optional<cGame> game;
    cMainMenu* menu = nullptr;
    cGameObject* male = nullptr;
    cGameObject* female = nullptr;
    cIconSwitcher* logo = nullptr;
    cTextDrawable* name = nullptr;
};

TEST_F(ContentMainMenuTest, TheMenuShowsEachPlayersFigureBadgeAndName)
{
    EXPECT_EQ(female->GetWorldAlpha(), 1.0f) << "before any player the woman stands there";
    EXPECT_EQ(male->GetWorldAlpha(), 0.0f);
    struct
    {
        const char16_t* name;
        bool male;
        int32_t logo;
    } const players[] = {
        {u"Ann", false, 3},
        {u"Bob", true, 7},
        {u"Cid", true, 0},
        {u"Dee", false, 5},
    };
    for (const auto& player : players)
    {
        SCOPED_TRACE(player.logo);
        Play(player.name, player.male, player.logo);
        EXPECT_EQ(name->GetText(), player.name);
        EXPECT_EQ(logo->GetPropertyString("logo"), std::to_string(player.logo));
        EXPECT_EQ(ShownBadge(), player.logo);
        EXPECT_EQ(male->GetWorldAlpha(), player.male ? 1.0f : 0.0f);
        EXPECT_EQ(female->GetWorldAlpha(), player.male ? 0.0f : 1.0f);
        // The figure that came in last has settled where the figures stand.
        EXPECT_EQ(ScreenPlace(*(player.male ? male : female)).y, ScreenPlace(*male->GetParent()).y);
    }
}

// Every badge a player can have is one the menu can show, each a picture of its own.
TEST_F(ContentMainMenuTest, EveryBadgeHasAPictureOfItsOwn)
{
    ASSERT_EQ(logo->GetIcons().size(), 8u);
    std::set<const cMesh*> pictures;
    for (const cGameObject* icon : logo->GetIcons())
    {
        SCOPED_TRACE(icon->GetName());
        ASSERT_NE(icon->GetDrawable(), nullptr);
        const cMesh* picture = icon->GetDrawable()->GetMesh();
        ASSERT_NE(picture, nullptr);
        pictures.insert(picture);
    }
    EXPECT_EQ(pictures.size(), logo->GetIcons().size());
}

// A new player picks a figure and a badge in the box that asks their name, and the menu shows what they picked.
TEST_F(ContentMainMenuTest, WhatANewPlayerPicksInTheNameBoxIsWhatTheMenuShows)
{
    CreateMessageBoxes();
    kit.Step();
    ASSERT_NE(GetEditBox(), nullptr);
    cGameObject* window = GetEditBox()->FindChild("window_profile_small_q");
    ASSERT_NE(window, nullptr);
    cGameObject* checkbox = window->FindByPath("choices/male");
    auto* badges = dynamic_cast<cIconSwitcher*>(window->FindByPath("choices/logo"));
    ASSERT_TRUE(checkbox && badges);
    EXPECT_STREQ(checkbox->GetTypeName(), "checkbox");
    ASSERT_EQ(badges->GetIcons().size(), logo->GetIcons().size()) << "the box offers every badge the menu shows";

    checkbox->SetProperty("checked", "true");
    for (int click = 0; click < 3; ++click)
        badges->OnNextClick(nullptr);
    Profiles()->GetHooks().onNewProfile = [this](const std::u16string& player) { game->OnNewProfile(player); };
    testing::internal::CaptureStderr(); // the story that follows needs the quests, which this test leaves out
    const bool created = Profiles()->CreateProfile(u"Gus");
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(created);
    game->OnChangeProfile(menu);
    kit.StepFrames(60);
    EXPECT_EQ(name->GetText(), u"Gus");
    EXPECT_EQ(ShownBadge(), 3);
    EXPECT_EQ(male->GetWorldAlpha(), 1.0f);
    EXPECT_EQ(female->GetWorldAlpha(), 0.0f);
}

// The player stands right of the menu's buttons, wholly on the logical screen, the badge beside the figure and
// the name under it.
TEST_F(ContentMainMenuTest, ThePlayerStandsBesideTheButtonsOnTheScreen)
{
    Play(u"Eve", false, 1);
    const cVector3 figure = ScreenPlace(*female);
    const cVector3 badge = ScreenPlace(*logo->GetIcons()[1]);
    const cVector3 label = ScreenPlace(*menu->FindChild("name"));
    const float buttonsRight = ScreenPlace(*menu->FindByPath("buttons/start")).x + 70.0f;
    for (const cVector3& place : {figure, badge, label})
    {
        EXPECT_GT(place.x - 65.0f, buttonsRight);
        EXPECT_LT(place.x + 65.0f, 1024.0f);
        EXPECT_GT(place.y, 0.0f);
        EXPECT_LT(place.y, 768.0f);
    }
    EXPECT_LT(badge.x, figure.x);
    EXPECT_LT(label.y + 20.0f, figure.y - 130.0f) << "the name under the feet";
}

// The credits take the player off the menu while they are open and bring them back as they close.
TEST_F(ContentMainMenuTest, TheCreditsTakeThePlayerAsideAndBringThemBack)
{
    Play(u"Fay", true, 2);
    const cVector3 figure = ScreenPlace(*male);
    const cVector3 badge = ScreenPlace(*logo->GetIcons()[2]);
    cGameObject* label = menu->FindChild("name");

    menu->ShowCredits(nullptr);
    kit.StepFrames(90);
    ASSERT_NE(menu->GetCredits(), nullptr);
    EXPECT_GT(ScreenPlace(*male).x - 65.0f, 1024.0f) << "the figure is off the screen";
    EXPECT_GT(ScreenPlace(*logo->GetIcons()[2]).x - 36.0f, 1024.0f) << "so is the badge";
    EXPECT_EQ(label->GetWorldAlpha(), 0.0f);

    menu->GetCredits()->Hide();
    kit.StepFrames(90);
    EXPECT_EQ(ScreenPlace(*male).x, figure.x);
    EXPECT_EQ(ScreenPlace(*logo->GetIcons()[2]).x, badge.x);
    EXPECT_EQ(label->GetWorldAlpha(), 1.0f);
}

// The current player's row in the player list carries their badge; every other row, empty ones too, carries none,
// also after a deletion moved the player up a row and after another player was chosen.
TEST_F(ContentMainMenuTest, ThePlayerListShowsTheCurrentPlayersBadgeInTheirRow)
{
    Play(u"Ann", false, 3);
    Play(u"Bob", true, 6);
    Play(u"Cid", true, 1);
    cProfileMenu* list = OpenPlayerList();
    ASSERT_EQ(list->GetRows().size(), 6u);
    EXPECT_EQ(RowBadges(*list), (std::vector<int32_t>{-1, -1, 1, -1, -1, -1}));

    list->OnRowClicked(list->GetRows()[0]);
    list->OnDeleteConfirmed(nullptr);
    kit.Step();
    EXPECT_EQ(list->GetNames(), (std::vector<std::u16string>{u"Bob", u"Cid"}));
    EXPECT_EQ(RowBadges(*list), (std::vector<int32_t>{-1, 1, -1, -1, -1, -1})) << "no badge stays behind";

    list->OnRowClicked(list->GetRows()[0]);
    list->OnOkClicked(nullptr);
    kit.StepFrames(30);
    ASSERT_EQ(Profiles()->GetCurrentProfileName(), u"Bob");
    list->Show();
    kit.StepFrames(30);
    EXPECT_EQ(RowBadges(*list), (std::vector<int32_t>{6, -1, -1, -1, -1, -1})) << "Bob's own badge, read from his file";
}

// A player made in the list becomes the current player and shows in it with the badge they picked in the name box,
// at once; the player who was current before loses theirs.
TEST_F(ContentMainMenuTest, APlayerMadeInTheListShowsTheBadgeTheyPicked)
{
    CreateMessageBoxes();
    kit.Step();
    Play(u"Ann", false, 3);
    cProfileMenu* list = OpenPlayerList();
    Profiles()->GetHooks().onNewProfile = [this](const std::u16string& player) { game->OnNewProfile(player); };
    list->OpenCreateEntry(list->FindDescendant("create"));
    kit.StepFrames(30);
    cGameObject* window = GetEditBox()->FindChild("window_profile_small_q");
    ASSERT_TRUE(window && GetEditBox()->IsBusy());
    window->FindChild("edit_box")->SetProperty("text", "Bob");
    window->FindByPath("choices/logo")->SetProperty("logo", "6");
    testing::internal::CaptureStderr(); // the story that follows needs the quests, which this test leaves out
    window->FindChild("ok")->FireEvent("on_click");
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(Profiles()->GetCurrentProfileName(), u"Bob");
    EXPECT_EQ(RowBadges(*list), (std::vector<int32_t>{-1, 6, -1, -1, -1, -1}));
}

// The badge stands left of its row's name box, beside it at the same height, inside the list's panel.
TEST_F(ContentMainMenuTest, TheBadgeStandsBesideItsRowInsideThePanel)
{
    Play(u"Eve", false, 4);
    cProfileMenu* list = OpenPlayerList();
    const cGameObject* row = list->GetRows()[0];
    const auto* badge = dynamic_cast<const cIconSwitcher*>(row->FindChild("logo"));
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(RowBadge(row), 4);
    const cVector3 icon = ScreenPlace(*badge->GetIcons()[4]);
    const cVector3 rowPlace = ScreenPlace(*row);
    const cVector3 panel = ScreenPlace(*list->FindDescendant("window_users"));
    // The row's name box is 300 wide, the panel's dark ground 560, the badge 36.
    EXPECT_LT(icon.x + 18.0f, rowPlace.x - 150.0f) << "clear of the name";
    EXPECT_GT(icon.x - 18.0f, panel.x - 280.0f) << "inside the panel";
    EXPECT_NEAR(icon.y, rowPlace.y, 1.0f);
}

// The places in the text-entry box's window that show whether it fits what it shows (the logical screen, y up).
struct sEditBoxLayout
{
    float frameMiddle;
    // From the OK button down to the frame's bottom edge.
    float okToBottom;
    // From the edit field down to the row under it: the look's row, or the buttons when the look is hidden.
    float editToNextRow;
};

sEditBoxLayout EditBoxLayout(const cGameObject& window)
{
    const cMatrix& frame = window.FindChild("frame")->GetNode().GetWorldMatrix();
    const float ok = ScreenPlace(*window.FindChild("ok")).y;
    const cGameObject* choices = window.FindChild("choices");
    const float nextRow = choices->IsVisible() ? ScreenPlace(*choices).y : ok;
    return {frame.m[3][1], ok - (frame.m[3][1] - frame.m[1][1] / 2.0f),
            ScreenPlace(*window.FindChild("edit_box")).y - nextRow};
}

// Renaming keeps the player's look: the box asks for the name alone, without an empty band where the look's row
// stands in the new player's box, and the next new player's box offers the look again.
TEST_F(ContentMainMenuTest, TheRenameBoxAsksForTheNameAloneAndTheLookStays)
{
    CreateMessageBoxes();
    kit.Step();
    Play(u"Ann", true, 5);
    cProfileMenu* list = OpenPlayerList();
    cGameObject* window = GetEditBox()->FindChild("window_profile_small_q");
    ASSERT_NE(window, nullptr);
    cGameObject* checkbox = window->FindByPath("choices/male");
    cGameObject* arrow = window->FindByPath("choices/logo/next");
    ASSERT_TRUE(checkbox && arrow);

    list->OpenRenameEntry(list->FindDescendant("rename"));
    kit.StepFrames(30);
    ASSERT_TRUE(GetEditBox()->IsBusy());
    EXPECT_EQ(GetEditBoxText(), "Ann");
    EXPECT_FALSE(checkbox->IsVisibleInTree());
    EXPECT_FALSE(arrow->IsVisibleInTree());
    const sEditBoxLayout rename = EditBoxLayout(*window);
    window->FindChild("edit_box")->SetProperty("text", "Anne");
    window->FindChild("ok")->FireEvent("on_click");
    kit.StepFrames(30);
    ASSERT_EQ(Profiles()->GetCurrentProfileName(), u"Anne");
    EXPECT_TRUE(cGameState::GetCurrent()->m_bMale);
    EXPECT_EQ(cGameState::GetCurrent()->m_nLogo, 5);
    EXPECT_EQ(RowBadges(*list)[0], 5) << "the renamed row keeps the badge";

    list->OpenCreateEntry(list->FindDescendant("create"));
    kit.StepFrames(30);
    ASSERT_TRUE(GetEditBox()->IsBusy());
    EXPECT_TRUE(checkbox->IsVisibleInTree());
    EXPECT_TRUE(arrow->IsVisibleInTree());
    const sEditBoxLayout create = EditBoxLayout(*window);
    EXPECT_FLOAT_EQ(rename.frameMiddle, 384.0f) << "the rename box stands in the middle";
    EXPECT_FLOAT_EQ(create.frameMiddle, 384.0f);
    EXPECT_FLOAT_EQ(rename.okToBottom, create.okToBottom) << "the same margin under the buttons";
    EXPECT_FLOAT_EQ(rename.editToNextRow, create.editToNextRow) << "the buttons take the look's row";
}

} // namespace
