/*
 * Tests the in-game menu over a plain scene of five buttons. Restart, map and main menu each ask a
 * question and fire their event only after yes, close hides the menu, and options opens a window
 * handed over beforehand. The fixture records each fired event together with whether the menu was
 * still working, and records the quest forms' calls, then checks both after the answer.
 */
#include "engine/app/shell/cWin32Application.h"
#include "game/flow/cInGameMenu.h"
#include "tests/forms/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const char* const kTexts = R"(<phrase name="warning_title" text="Careful"/>
    <phrase name="warning_message" text="lose the level?"/>)";

// The menu over a plain scene, its three events recorded in the order they arrive together with whether the menu
// was still shown then, and the quest forms' calls recorded.
class InGameMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The menu scene holds window_options with the five buttons that Click finds by path.
        dir.Write("data/in_game_options.rscene", PlainScene("in_game_options", "window_options",
                                                            {"restart", "map", "to_main_menu", "options", "close"}));
        Start();
        LoadTexts(kTexts);
        // Quest calls go to the recording object, which TearDown unsets before the base teardown.
        manager->SetQuests(&quests);
        menu = new cInGameMenu("in_game_options", &manager->GetRoot());
        for (const char* event : {"on_restart", "on_map", "on_main_menu"})
            menu->SetEventHandler(event, Recorder(event));
        menu->Show();
        Frame();
        Frame();
        ASSERT_EQ(menu->GetState(), cGameForm::STATE_WORKING);
        // Two frames bring the menu to working. The sound calls from this first show are cleared
        // so that each test counts only its own.
        sound.calls.clear();
    }
    void TearDown() override
    {
        manager->SetQuests(nullptr);
        MenuTest::TearDown();
    }

    cFunctorRef Recorder(const std::string& event)
    {
        return TestHandler([this, event](uintptr_t sender) {
            // Every recorded event must come from the menu itself.
            EXPECT_EQ(sender, reinterpret_cast<uintptr_t>(menu)) << event;
            // The state at the moment of the event separates the map's event, fired while the menu
            // is shown, from the main menu's, fired after hiding began.
            const bool shown = menu->GetState() == cGameForm::STATE_WORKING;
            fired.push_back(event + (shown ? " while shown" : " while hiding"));
        });
    }
    void Click(const char* button)
    {
        menu->FindByPath(std::string("window_options/") + button)->FireEvent("on_click");
        Frame();
    }
    bool Hiding() const
    {
        // After the answer the menu may be disappearing or already closed depending on frames, and
        // both count as hiding.
        return menu->GetState() == cGameForm::STATE_DISAPPEAR || menu->GetState() == cGameForm::STATE_CLOSED;
    }

    cRecordingQuests quests;
    cInGameMenu* menu = nullptr;
    std::vector<std::string> fired;
};

struct sWayOut
{
    const char* button;
    std::vector<std::string> fired;
    std::vector<std::string> questCalls;
};

// Gives gtest a readable parameter value, the button name.
void PrintTo(const sWayOut& wayOut, std::ostream* out)
{
    *out << wayOut.button;
}

class InGameMenuWayOutTest : public InGameMenuTest, public testing::WithParamInterface<sWayOut>
{
};

TEST_P(InGameMenuWayOutTest, WarnsAndFiresItsEventOnlyAfterYes)
{
    const sWayOut& c = GetParam();
    Click(c.button);
    EXPECT_TRUE(fired.empty()) << "nothing before the answer";
    EXPECT_EQ(Said(GetQuestionBox()), "lose the level?");
    EXPECT_EQ(GetQuestionBox()->FindDescendant("text_title")->GetPropertyString("text"), "Careful");
    // Yes fires the way out's event and the expected quest calls, and starts hiding the menu.
    Press(GetQuestionBox(), "yes");
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(quests.calls, c.questCalls);
    EXPECT_TRUE(Hiding()) << "the menu goes after the answer";
}

// The map's owner hears of it while the menu is still shown; the main menu's owner once it has been told to hide.
INSTANTIATE_TEST_SUITE_P(WaysOut, InGameMenuWayOutTest,
                         testing::Values(sWayOut{"restart", {"on_restart while shown"}, {}},
                                         sWayOut{"map", {"on_map while shown"}, {"hide all"}},
                                         sWayOut{"to_main_menu", {"on_main_menu while hiding"}, {"hide all"}}),
                         [](const testing::TestParamInfo<sWayOut>& info) { return std::string(info.param.button); });

TEST_F(InGameMenuTest, NoKeepsTheMenuAndFiresNothing)
{
    for (const char* button : {"restart", "map", "to_main_menu"})
    {
        SCOPED_TRACE(button);
        Click(button);
        // After no, two frames let the question box close. The menu stays working, so the next
        // button can be clicked in the same loop.
        Press(GetQuestionBox(), "no");
        Frame();
        Frame();
        EXPECT_TRUE(fired.empty());
        EXPECT_TRUE(quests.calls.empty());
        EXPECT_EQ(menu->GetState(), cGameForm::STATE_WORKING);
    }
}

TEST_F(InGameMenuTest, AnUnboundEventStillHidesTheMenu)
{
    // With no handler bound, yes still hides the menu and nothing is recorded.
    menu->SetEventHandler("on_map", cFunctorRef());
    Click("map");
    Press(GetQuestionBox(), "yes");
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(Hiding());
}

TEST_F(InGameMenuTest, EveryShowAndHidePlaysItsSound)
{
    // Close plays the hide sound and Show plays the show sound, so the same call appears twice.
    Click("close");
    EXPECT_TRUE(Hiding());
    menu->Show();
    // Once, no fade, full volume.
    const std::vector<std::string> expected(2, "sound ingame_menu 0 0.000000 1.000000");
    EXPECT_EQ(sound.calls, expected);
}

TEST_F(InGameMenuTest, OptionsShowTheWindowHandedOverAndNothingBefore)
{
    testing::internal::CaptureStderr();
    // Before a window is handed over, the click only logs. Afterwards the same click takes the
    // window out of hidden.
    Click("options");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no options window"), std::string::npos);

    auto* options = new cGameForm("options", &manager->GetRoot());
    menu->SetOptionsWindow(options);
    Click("options");
    EXPECT_NE(options->GetState(), cGameForm::STATE_HIDDEN);
}

class InGameMenuWithoutSceneTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Start();
    }
};

TEST_F(InGameMenuWithoutSceneTest, AMissingSceneLeavesAnEmptyMenuThatStillShowsAndHides)
{
    testing::internal::CaptureStderr();
    // No in_game_options scene is written here, so the constructor logs that window_options is
    // absent. Show followed at once by Hide leaves the menu disappearing.
    auto* bare = new cInGameMenu("in_game_options", &manager->GetRoot());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("has no \"window_options\""), std::string::npos);
    bare->Show();
    bare->Hide();
    EXPECT_EQ(bare->GetState(), cGameForm::STATE_DISAPPEAR);
}

} // namespace
