/*
 * Tests the paged save-slot list menu. Each test writes a save-slot list file into a temporary
 * working folder and starts the profile manager with a current player named "player". It then
 * builds the menu from a generated scene whose "window_users" panel holds a chosen number of row
 * objects, and inspects pages, rows, the clip object and profile state. The tests call Slots
 * before building the menu. The table tests call SetUp and TearDown themselves around each row, so
 * every row starts from fresh fixture state.
 */
#include "engine/app/profiles/ProfileFiles.h"
#include "engine/app/profiles/ProfileStreamIO.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/forms/menus/cPagedProfileMenu.h"
#include "engine/graphics/device/cGraphics.h"
#include "tests/app/profiles/ProfileTestSupport.h"
#include "tests/forms/FormKindFakes.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/scene/FakeInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using NameList = std::vector<std::u16string>;

// The same value is written into the list's header and passed to Init, so the list file and the
// manager agree.
constexpr int kCompatibility = 10;

// The list scene with `rows` rows beside its buttons; the list parent's box is 300 wide.
std::string ListScene(int rows)
{
    std::string scene = R"(<profile_menu>
        <fake_panel name="window_users" box="-150 -100 0 150 100 0"><object name="title"/>)";
    // Rows stand 30 apart downward: row 2's last three matrix numbers are "0 -60 0".
    for (int i = 0; i < rows; ++i)
        scene += "<object name=\"user_text_" + std::to_string(i) + "\" local=\"1 0 0 0 1 0 0 0 1 0 " +
                 std::to_string(-30 * i) + " 0\"/>";
    // The buttons are siblings of the rows inside the panel, so the tests can check they stay
    // there once the rows are moved into pages.
    scene += R"(<button name="create"><object name="label"/></button><button name="delete"/><button name="ok"/>
        </fake_panel></profile_menu>)";
    return scene;
}

class PagedProfileMenuTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Lets the scene's fake_panel element create a cFakePanel.
        manager->GetKinds().Register("fake_panel", cObjectKindRegistry::CreatorOf<cFakePanel>);
        // engine_directory points at the temporary folder, so the profile files written here stay
        // inside it.
        settings.values = {{"engine_directory", dir.Str()}};
        Profiles()->SetSettingsStore(&settings);
        Profiles()->GetHooks().isCheatModeEnabled = [] { return true; };
        std::filesystem::create_directories(dir.Path() / "work");
        // Popped again in TearDown, so each SetUp/TearDown pair leaves the process's current
        // directory as it found it.
        PushCurrentDirectory((dir.Path() / "work").string());
    }
    void TearDown() override
    {
        PopCurrentDirectory();
        FormTest::TearDown();
    }

    static cProfileManager* Profiles() { return cProfileManager::GetInstance(); }

    // The save-slot list of the working folder, then the profile manager with a current player.
    void Slots(const NameList& names)
    {
        CreateDirectoryPath(GetSaveSlotFolder());
        // Payload layout, in order: list magic, format version, compatibility, name count, then
        // each name as a wide string.
        cMemoryStream payload;
        WriteListMagic(payload);
        StreamWriteU32(payload, uint32_t(cProfileManager::kFormatVersion));
        StreamWriteU32(payload, uint32_t(kCompatibility));
        StreamWriteU32(payload, uint32_t(names.size()));
        for (const std::u16string& name : names)
            WriteWideString(payload, name);
        ASSERT_TRUE(WritePlayerFile(GetSaveSlotFolder() + "saveslots.data", payload, false));
        // The factory makes cTestProfile objects, which is why later tests can cast the current
        // profile to cTestProfile.
        Profiles()->Init([] { return std::make_unique<cTestProfile>(); }, nullptr, kCompatibility, 0);
        // The table tests build again over the same folder, where the player already exists.
        ASSERT_TRUE(Profiles()->ProfileExists(u"player") || Profiles()->CreateProfile(u"player"));
        ASSERT_TRUE(Profiles()->GetCurrentProfileName() == u"player" || Profiles()->SelectProfile(u"player"));
    }
    cPagedProfileMenu* Build(int rows)
    {
        dir.Write("data/profile_menu.rscene", ListScene(rows));
        cResourceManager::GetInstance()->AddResourceFile((dir.Path() / "data").string());
        // The menu is named by its slot list; the zero-length manager update that follows builds
        // it, so rows and pages exist after Build returns.
        menu = new cPagedProfileMenu("save_slots_menu");
        manager->Update(0.0f);
        return menu;
    }
    cGameObject* Users() const { return menu->FindDescendant("window_users"); }
    std::vector<std::string> RowTexts() const
    {
        std::vector<std::string> texts;
        for (cGameObject* row : menu->GetRows())
            texts.push_back(row->GetPropertyString("text") + (row->IsEnabled() ? "" : " (off)"));
        return texts;
    }
    NameList SlotNames() const
    {
        NameList names;
        Profiles()->GetSaveSlotNames(names);
        return names;
    }

    TempDir dir;
    cMapSettingsStore settings;
    cPagedProfileMenu* menu = nullptr;
};

TEST_F(PagedProfileMenuTest, PagesHoldEveryNameAndNoneAreBuiltWhenTheRowsSuffice)
{
    struct sCase
    {
        int rows;
        int slots;
        size_t pages;
    };
    // Pages follow the slot count when it exceeds the rows: 4 or 6 slots over 3 rows need 2 pages,
    // and 7 need 3. 3 slots fit the 3 rows, so no page is built.
    const sCase cases[] = {
        {3, 3, 0},
        {3, 4, 2},
        {3, 6, 2},
        {3, 7, 3},
        // No rows: no page could hold a name, so none is built (and paging ends).
        {0, 2, 0},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, " + std::to_string(c.slots) + " slots");
        SetUp();
        NameList names;
        for (int i = 0; i < c.slots; ++i)
            names.push_back(u"slot " + std::u16string(1, char16_t(u'A' + i)));
        Slots(names);
        Build(c.rows);
        EXPECT_EQ(menu->GetPageObjects().size(), c.pages);
        EXPECT_EQ(menu->GetPageCount(), c.pages);
        // When paged, every page carries a copy of the row block: 7 slots over 3 rows give 3 pages
        // and 9 rows. Unpaged, the scene's own rows remain.
        EXPECT_EQ(menu->GetRows().size(), c.pages ? c.pages * size_t(c.rows) : size_t(c.rows));
        // The clip object exists only when pages were built.
        EXPECT_EQ(Users()->FindChild("pages_clip") != nullptr, c.pages > 0);
        TearDown();
    }
}

TEST_F(PagedProfileMenuTest, TheSecondPageCopiesTheRowBlockAndTheButtonsStayWithTheList)
{
    Slots({u"One", u"Two", u"Three", u"Four"});
    Build(3);
    cGameObject* clip = Users()->FindChild("pages_clip");
    ASSERT_NE(clip, nullptr);
    // The clip spans the panel's box, -150 to 150.
    EXPECT_EQ(clip->GetNode().GetLocalBox().m_min.x, -150.0f);
    EXPECT_EQ(clip->GetNode().GetLocalBox().m_max.x, 150.0f);
    cGameObject* pages = clip->FindChild("pages_parent");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(menu->GetContainer(), pages);
    // The row block moves last first, so it stands in the page in reverse order.
    std::vector<std::string> names;
    for (cGameObject* child : pages->FindChild("page_0")->GetChildren())
        names.push_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"user_text_2", "user_text_1", "user_text_0", "title"}));
    // Each page stands one panel width (300) right of the one before.
    EXPECT_EQ(pages->FindChild("page_1")->GetNode().GetLocalMatrix().GetTranslation().x, 300.0f);
    // Three copied rows plus the copied title.
    EXPECT_EQ(pages->FindChild("page_1")->GetChildren().Size(), 4u);
    for (const char* button : {"create", "delete", "ok"})
        EXPECT_NE(Users()->FindChild(button), nullptr) << button;
    // The first page is selected; the second shows one name and two disabled rows.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"One", "Two", "Three", "Four", " (off)", " (off)"}));
    EXPECT_EQ(menu->GetRows()[0]->GetPropertyString("checked"), "true");
    // A row of the second page is bound like the first page's.
    menu->GetRows()[3]->FireEvent("on_click");
    EXPECT_EQ(menu->GetCurrentName(), u"Four");
}

TEST_F(PagedProfileMenuTest, TheGamesSceneGivesEveryPageThePanelsWidth)
{
    // Seven slots over the game scene's six rows per page give two pages.
    Slots({u"1", u"2", u"3", u"4", u"5", u"6", u"7"});
    cGraphics::GetInstance(); // models load through the graphics object
    cResourceManager::GetInstance()->AddResourceFile(std::string(FM_SOURCE_DIR "/content/data"));
    menu = new cPagedProfileMenu("save_slots_menu");
    manager->Update(0.0f);
    ASSERT_EQ(menu->GetPageObjects().size(), 2u);
    EXPECT_EQ(menu->GetRowsPerPage(), 6);
    // The game panel is 520 wide, so page 1 starts at 520.
    EXPECT_FLOAT_EQ(menu->GetPageObjects()[1]->GetNode().GetLocalMatrix().GetTranslation().x, 520.0f);
    EXPECT_EQ(Users()->FindChild("pages_clip")->GetNode().GetLocalBox().m_max.y, 220.0f);
    EXPECT_STREQ(Users()->FindChild("pages_clip")->GetTypeName(), "clip_rect");
    for (const char* button : {"create", "rename", "delete", "ok"})
        EXPECT_NE(Users()->FindChild(button), nullptr) << button;
}

TEST_F(PagedProfileMenuTest, TheArrowKeysPageTheStripOnlyWhenThereArePages)
{
    for (int slots : {3, 4})
    {
        SCOPED_TRACE(slots);
        SetUp();
        // Filled with empty names first, then each is set in place.
        NameList names(size_t(slots), u"");
        for (int i = 0; i < slots; ++i)
            names[size_t(i)] = u"slot " + std::u16string(1, char16_t(u'0' + i));
        Slots(names);
        Build(3);
        cFakeInput input;
        menu->Show();
        // The fake input delivers a frame with this key code, which OnInput then reads.
        input.Frame(false, {0xCD});
        menu->OnInput();
        // One hundred steps of 0.01 seconds give the strip a full second to settle.
        for (int i = 0; i < 100; ++i)
            menu->Update(0.01f);
        EXPECT_EQ(menu->GetCurrentPage(), slots > 3 ? 1 : 0);
        if (menu->GetContainer())
        {
            // With 4 slots the strip has moved one 300-wide page left, showing page 1.
            EXPECT_FLOAT_EQ(menu->GetContainer()->GetNode().GetLocalMatrix().GetTranslation().x, -300.0f);
        }
        TearDown();
    }
}

TEST_F(PagedProfileMenuTest, EveryShowSelectsTheFirstSlotAndTakesTheInput)
{
    Slots({u"First", u"Second"});
    Build(3);
    // Selects the second slot, which Show must undo.
    menu->GetRows()[1]->FireEvent("on_click");
    EXPECT_EQ(menu->GetCurrentName(), u"Second");
    menu->Show();
    EXPECT_EQ(menu->GetCurrentName(), u"First");
    EXPECT_EQ(menu->GetRows()[0]->GetPropertyString("checked"), "true");
    EXPECT_EQ(menu->GetRows()[1]->GetPropertyString("checked"), "false");
    // Show makes the menu the manager's modal top; Hide releases it.
    EXPECT_EQ(manager->GetModalTop(), menu);
    menu->Hide();
    EXPECT_EQ(manager->GetModalTop(), nullptr);
}

TEST_F(PagedProfileMenuTest, OkLoadsTheChosenSlotAndHides)
{
    Slots({u"First", u"Second"});
    // The fixture is stored under the encoded file name of "Second", so picking that slot loads
    // it.
    std::filesystem::copy_file(FixturePath("profiles/slot_good.profile"),
                               GetSaveSlotFolder() + EncodeProfileFileName(u"Second", true));
    static_cast<cTestProfile*>(Profiles()->GetCurrentProfile())->gameData = "player's own game";
    Build(3);
    menu->Show();
    menu->GetRows()[1]->FireEvent("on_click");
    Users()->FindChild("ok")->FireEvent("on_click");
    // The slot's game data replaces the current profile's, while the profile keeps the player's
    // name.
    EXPECT_EQ(static_cast<cTestProfile*>(Profiles()->GetCurrentProfile())->gameData, "slot-game");
    EXPECT_EQ(Profiles()->GetCurrentProfile()->GetName(), u"player");
    EXPECT_EQ(menu->GetState(), cGameForm::STATE_DISAPPEAR);
}

TEST_F(PagedProfileMenuTest, OkWithNoSlotsLoadsNothingAndHides)
{
    // An empty list: OK has no slot to load, so the player's data must stay unchanged.
    Slots({});
    static_cast<cTestProfile*>(Profiles()->GetCurrentProfile())->gameData = "player's own game";
    Build(3);
    menu->Show();
    Users()->FindChild("ok")->FireEvent("on_click");
    EXPECT_EQ(static_cast<cTestProfile*>(Profiles()->GetCurrentProfile())->gameData, "player's own game");
    EXPECT_EQ(menu->GetState(), cGameForm::STATE_DISAPPEAR);
}

TEST_F(PagedProfileMenuTest, SlotNamesAreComparedExactlyAndCreatingServesAsRenaming)
{
    Slots({u"First", u"Second"});
    Build(3);
    // Names are compared case-sensitively, so "second" is free beside "Second". Renaming a name
    // not in the list is refused, and an empty name is never free.
    EXPECT_TRUE(menu->CanRename(u"First", u"second"));
    EXPECT_FALSE(menu->CanRename(u"First", u"Second"));
    EXPECT_FALSE(menu->CanRename(u"Third", u"Fourth"));
    EXPECT_FALSE(menu->IsNameFree(u""));
    // The list cannot grow: its create button is the rename button and says so.
    EXPECT_EQ(Users()->FindByPath("create/label")->GetPropertyString("text_id"), "rename");
}

TEST_F(PagedProfileMenuTest, DeletingTheLastSlotEmptiesTheListWithoutAskingForAName)
{
    Slots({u"Only"});
    Build(3);
    menu->Show();
    // A null argument here confirms deleting the current and only slot.
    menu->OnDeleteConfirmed(nullptr);
    EXPECT_TRUE(SlotNames().empty());
    EXPECT_TRUE(menu->GetNames().empty());
    EXPECT_EQ(menu->GetCurrentName(), u"");
    // The menu stays open and modal after the list empties, and delete is disabled with nothing to
    // delete.
    EXPECT_EQ(manager->GetModalTop(), menu);
    EXPECT_FALSE(Users()->FindChild("delete")->IsEnabled());
}

} // namespace
