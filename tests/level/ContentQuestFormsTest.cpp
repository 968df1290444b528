#include "engine/scene/cSceneTreeResource.h"
#include "game/level/cTaskScript.h"
#include "tests/level/ContentScriptText.h"
#include "tests/progress/QuestTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace {

// The quests' speech bubbles and notes as the level map shows them: beside the portrait of the character who
// speaks, under the form's name with the side's suffix ("_r" for the first three portraits, "_l" for later ones).
// A quest answer that announces a note on the map must find the note under that name, or nothing shows.

constexpr const char* kQuestScriptFolder = FM_SOURCE_DIR "/content/data/scripts";

// Every form a content script shows through quest_display_dlg is made by that script, or by a script it runs
// through "using", under its own name and with each side's suffix, and every form a script makes has its scene in
// the content.
TEST(ContentQuestForms, EveryShownFormIsMadeForBothSidesOfTheMapAndHasItsScene)
{
    const std::regex shown(R"re(quest_display_dlg\(\s*"[^"]*"\s*,\s*"([^"]+)")re");
    const std::regex made(R"re(add_dialog_form\(\s*"([^"]+)"\s*\))re");
    const std::regex used(R"re(using\(\s*"([a-z_0-9]+)"\s*\))re");
    const std::filesystem::path scenes = FM_SOURCE_DIR "/content/data/scenes";
    size_t shownForms = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kQuestScriptFolder))
    {
        const std::string text = ContentScriptText::Read(entry.path());
        std::set<std::string> makes = ContentScriptText::Captures(text, made);
        for (const std::string& shared : ContentScriptText::Captures(text, used))
        {
            const std::string sharedText = ContentScriptText::Read(entry.path().parent_path() / (shared + ".lua"));
            makes.merge(ContentScriptText::Captures(sharedText, made));
        }
        for (const std::string& form : ContentScriptText::Captures(text, shown))
        {
            ++shownForms;
            for (const char* side : {"", "_r", "_l"})
                EXPECT_TRUE(makes.count(form + side)) << entry.path().filename() << " shows \"" << form
                                                      << "\" but never makes \"" << form + side << "\"";
        }
        for (const std::string& form : makes)
            EXPECT_TRUE(std::filesystem::is_regular_file(scenes / (form + ".rscene"))) << form;
    }
    EXPECT_GE(shownForms, 4u) << "the quests' bubbles and notes";
}

// A host with the level map showing and the quest's character on the panel's right side.
class cMapQuestHost : public cRecordingQuestHost
{
public:
    using cRecordingQuestHost::cRecordingQuestHost;
    bool IsLevelMapVisible() const override { return true; }
    std::string GetCharacterSide(const std::string& character) const override
    {
        return character == "grandpa" ? "_r" : "";
    }
};

// The game's two quests answered "yes" on the map: each shows the note its answer announces.
class QuestAnswersOnTheMap : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        quests->SetHost(std::make_unique<cMapQuestHost>(hostCalls));
        cTaskScript::GetInstance();
        for (const char* quest : {"first_steps", "grand_hotel"})
            WriteContentQuest(quest);
        Open();
    }
};

TEST_F(QuestAnswersOnTheMap, EachYesShowsTheNoteItAnnouncesBesideGrandpa)
{
    const struct
    {
        const char* quest;
        const char* yes;
        const char* note;
    } cases[] = {
        {"first_steps", "on_yes", "quests/first_steps/open"},
        {"grand_hotel", "on_accept", "quests/grand_hotel/goal"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.quest);
        Activate({each.quest});
        Frame();
        EXPECT_TRUE(ShowsDialog("quest_bubble_r"));
        hostCalls.clear();
        CallInQuest(each.quest, each.yes);
        EXPECT_TRUE(ShowsDialog("quest_note_r"));
        EXPECT_THAT(hostCalls, ::testing::Contains(std::string("text quest_note_r ") + each.note));
        quests->HideAll();
    }
}

} // namespace
