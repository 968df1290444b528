#include "game/flow/dialogs/cQuestMessageForm.h"
#include "tests/flow/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The bubble scenes: "bubble" with three answer buttons, "note" without any.
constexpr const char* kBubbleScene = R"(<bubble>
    <object name="back"><object name="message"/><object name="b_1"/><object name="b_2"/><object name="b_3"/>
    <object name="b_5"/></object>
</bubble>)";
constexpr const char* kNoteScene = R"(<note><object name="back"><object name="message"/></object></note>)";

class QuestMessageFormTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        WriteScene("bubble", kBubbleScene);
        WriteScene("note", kNoteScene);
        Write("scripts/quest.lua", "function yes() record(\"yes\") end\nfunction no() record(\"no\") end\n"
                                   "function state() end\n");
        Start();
        Call("quest", "state");
    }
    cScriptInterface* Quest() { return scripts["quest"]->GetInterface(); }
    // A form under the scene root, filled with the text and the functions, shown.
    cQuestMessageForm* Show(const char* scene, std::vector<std::string> functions)
    {
        auto* form = new cQuestMessageForm(scene);
        form->SetParent(&manager->GetRoot(), false);
        form->SetText("quests/first/greeting", Quest());
        for (const std::string& function : functions)
            form->AddFunction(function);
        form->Show();
        return form;
    }
    void PressButton(cQuestMessageForm& form, const char* name)
    {
        form.FindByPath(std::string("back/") + name)->FireEvent("on_click");
    }
};

TEST_F(QuestMessageFormTest, AnswersCallTheirFunctionsAndAButtonWithoutOneOnlyCloses)
{
    cQuestMessageForm* form = Show("bubble", {"yes", "no"});
    EXPECT_EQ(form->GetButtons().size(), 3u); // numbering stops at the first missing number
    EXPECT_EQ(form->FindByPath("back/message")->GetPropertyString("text_id"), "quests/first/greeting");
    EXPECT_EQ(sound.calls, std::vector<std::string>{"sound show_bubble 0 0.000000 1.000000"});
    Frame();

    PressButton(*form, "b_2");
    EXPECT_EQ(Records(), std::vector<std::string>{"no"});
    EXPECT_TRUE(IsClosing(*form));

    form->Show();
    Frame();
    PressButton(*form, "b_3");
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_TRUE(IsClosing(*form));
    // With buttons, a click elsewhere does nothing.
    form->Show();
    Frame();
    Click();
    EXPECT_FALSE(IsClosing(*form));
}

TEST_F(QuestMessageFormTest, WithoutButtonsAnyClickClosesButNotInTheFirstFrameAfterShow)
{
    cQuestMessageForm* form = Show("note", {"yes", "no"});
    // The click of the frame right after Show is ignored.
    Frame(0.1f, true);
    EXPECT_FALSE(IsClosing(*form));
    Frame(0.1f, false);
    Click();
    EXPECT_TRUE(IsClosing(*form));
    EXPECT_EQ(Records(), std::vector<std::string>{"yes"});
    // Refilled, the list starts empty: a click closes and calls nothing.
    form->SetText("quests/first/bye", Quest());
    form->Show();
    Frame();
    Click();
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(QuestMessageFormTest, UnderManualStopClicksAnswerButLeaveTheFormOpen)
{
    quests.m_bManualStop = true;
    cQuestMessageForm* bubble = Show("bubble", {"yes"});
    cQuestMessageForm* note = Show("note", {"no"});
    Frame();
    PressButton(*bubble, "b_1");
    Click();
    EXPECT_EQ(Records(), (std::vector<std::string>{"yes", "no"}));
    EXPECT_FALSE(IsClosing(*bubble));
    EXPECT_FALSE(IsClosing(*note));
}

// The next quest's question may take the screen once this one has gone: the quests hear of the close, not of the
// answer (a form the quest keeps open still stands where the next would show).
TEST_F(QuestMessageFormTest, TheQuestsHearWhenTheFormHasClosed)
{
    cQuestMessageForm* bubble = Show("bubble", {"yes"});
    Frame();
    quests.m_bManualStop = true;
    PressButton(*bubble, "b_1");
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_TRUE(quests.calls.empty()) << "answered, but kept open";

    quests.m_bManualStop = false;
    PressButton(*bubble, "b_1");
    EXPECT_TRUE(quests.calls.empty()) << "still going";
    for (int frame = 0; frame < 20 && bubble->IsVisible(); ++frame)
        Frame();
    EXPECT_FALSE(bubble->IsVisible());
    EXPECT_EQ(quests.calls, std::vector<std::string>{"closed bubble"});
}

TEST_F(QuestMessageFormTest, NothingIsCalledOnceTheQuestsScriptIsGone)
{
    cQuestMessageForm* bubble = Show("bubble", {"yes"});
    cQuestMessageForm* note = Show("note", {"no"});
    Frame();
    scripts.clear();
    PressButton(*bubble, "b_1");
    Click();
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(IsClosing(*bubble));
    EXPECT_TRUE(IsClosing(*note));
}

} // namespace
