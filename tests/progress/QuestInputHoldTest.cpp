#include "tests/progress/QuestTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr eQuestScreen kMap = eQuestScreen::LevelMap;
constexpr eQuestScreen kGlobalPanel = eQuestScreen::GlobalPanel;
constexpr eQuestScreen kLab = eQuestScreen::ResearchLab;
constexpr eQuestScreen kGamePanel = eQuestScreen::GamePanel;
constexpr eQuestScreen kField = eQuestScreen::LevelField;

struct sScreen
{
    eQuestScreen screen;
    const char* name;
};

const sScreen kScreens[] = {
    {kMap, "level map"}, {kGlobalPanel, "global panel"}, {kLab, "research lab"}, {kGamePanel, "game panel"},
    {kField, "level field"},
};

// What the quests did (as the game's own script state, with the speech bubble "bubble" and an object marked
// "target" in the scene), whether a story window is open and whether the target shows; then the screens held.
struct sHoldCase
{
    const char* what;
    const char* lua;
    bool storyWindowOpen;
    bool targetShows;
    std::set<eQuestScreen> held;
};

// The quest manager's own answers under the one rule every screen asks: the map and a screen beside it differ.
class QuestInputHold : public QuestTest
{
};

TEST_F(QuestInputHold, WhatHoldsThePlayersInputOnEachScreen)
{
    const std::set<eQuestScreen> all = {kMap, kGlobalPanel, kLab, kGamePanel, kField};
    const std::set<eQuestScreen> allButTheMap = {kGlobalPanel, kLab, kGamePanel, kField};
    const sHoldCase cases[] = {
        {"nothing", "", false, true, {}},
        {"a quest withholds control", "allow_control(false)", false, true, all},
        {"a story window is open", "", true, true, all},
        {"a quest asks a question", "quest_display_dlg('anna', 'bubble', 'quest/ask', 'yes', 'no')", false, true,
         {kMap}},
        {"a note the player clicks away", "quest_display_dlg('anna', 'bubble', 'quest/note')", false, true, {kMap}},
        {"a note the quest closes itself", "quest_display_dlg('anna', 'bubble', 'quest/go') dlg_manual_stop(true)",
         false, true, {}},
        {"a click awaited on an object that shows", "check_click('target', 'clicked')", false, true, allButTheMap},
        {"a click awaited on an object that does not show", "check_click('target', 'clicked')", false, false, {}},
        // The step that once locked the map: it waited for a page that exists only in a level.
        {"a note the quest keeps and a click on an object that does not show",
         "quest_display_dlg('anna', 'bubble', 'quest/go') dlg_manual_stop(true) check_click('target', 'clicked')",
         false, false, {}},
        {"a question and a click awaited", "quest_display_dlg('anna', 'bubble', 'quest/ask', 'yes') "
                                           "check_click('target', 'clicked')",
         false, true, all},
        {"control withheld beside a note the quest keeps",
         "quest_display_dlg('anna', 'bubble', 'quest/go') dlg_manual_stop(true) allow_control(false)", false, true,
         all},
    };
    Open();
    RunAsGame("add_dialog_form('bubble')");
    // Owned by the scene's root.
    auto* target = new cMarkedProbe("target_object", &manager->GetRoot());
    target->SetProperty("marker", "target");
    for (const sHoldCase& hold : cases)
    {
        SCOPED_TRACE(hold.what);
        quests->HideAll();
        RunAsGame("allow_control(true) dlg_manual_stop(false)");
        target->SetVisible(hold.targetShows);
        RunAsGame(hold.lua);
        for (const sScreen& screen : kScreens)
            EXPECT_EQ(quests->HoldsInput(screen.screen, hold.storyWindowOpen), hold.held.count(screen.screen) != 0)
                << screen.name;
    }
}

} // namespace
