/*
 * Checks how the dialog script is parsed. ReadDialogStep turns one element's name and text
 * attributes into a step, and ReadDialogScript walks a parsed strings document into a table of
 * dialogs keyed by name. The first tests build XML in memory and call the readers directly. The
 * last uses the DialogTest fixture to start the dialog manager over a content folder without a
 * strings file, and checks that a script asking for a dialog then gets a logged error instead of a
 * window.
 */
#include "engine/core/xml/cXmlDocument.h"
#include "game/flow/dialogs/DialogScript.h"
#include "tests/flow/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Builds a document holding one "step" element with both attributes set, so each case exercises
// ReadDialogStep alone, with no text parsing.
cDialogStep StepOf(const std::string& name, const std::string& text)
{
    cXmlDocument document;
    cXmlNode* element = document.root.AppendChild("step");
    element->AddAttribute("name")->value = name;
    element->AddAttribute("text")->value = text;
    return ReadDialogStep(*element);
}

TEST(DialogScript, StepsAreLinesOrCommandsWithAKeywordAndAnArgument)
{
    // Each row gives raw attributes and the expected name, keyword and argument. The name is
    // trimmed of blanks, tabs and line ends. Only a name exactly "command" splits its text: a
    // leading "@" starts the keyword, which runs to the next "@", and the rest is the argument;
    // without that "@" the whole text is the argument. Text is decoded from UTF-8 into UTF-16.
    const struct
    {
        const char* name;
        const char* text;
        const char* step;
        const char* keyword;
        std::u16string argument;
    } cases[] = {
        {"grandpa", "Hello there", "grandpa", "", u"Hello there"},
        {" \tgrandpa\r\n", "Gr\xc3\xbc\xc3\x9f Gott", "grandpa", "", u"Gr\u00fc\u00df Gott"}, // trimmed, UTF-8
        {"command", "@sound@knock", "command", "sound", u"knock"},
        {"  command ", "@animation@wave", "command", "animation", u"wave"}, // blanks around the word
        {"command", "@music", "command", "music", u""},                      // a keyword alone
        {"command", "@wait_click", "command", "wait_click", u""},
        {"command", "@@name", "command", "", u"name"},                       // an empty keyword
        {"command", "sound knock", "command", "", u"sound knock"},           // no leading "@": all argument
        {"command", "@sound@", "command", "sound", u""},
        {"Command", "@sound@knock", "Command", "", u"@sound@knock"},         // the word is exact: a line
        {"", "", "", "", u""},
    };
    for (const auto& c : cases)
    {
        const cDialogStep step = StepOf(c.name, c.text);
        // The streamed name and text identify the failing row, since every row reports under one
        // test.
        EXPECT_EQ(step.name, c.step) << c.name << " " << c.text;
        EXPECT_EQ(step.keyword, c.keyword) << c.name << " " << c.text;
        EXPECT_EQ(step.text, c.argument) << c.name << " " << c.text;
    }
}

TEST(DialogScript, OnlyTheFirstListOfTheDialogsGroupIsReadAndDialogsOfOneNameJoin)
{
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText(R"(<strings>
        <dialogs><list><d name="ignored"/></list></dialogs>
        <group>
          <group name="menus"><list><d name="menu"/></list></group>
          <group name="dialogs">
            <list>
              <dialog name="intro"><step name="grandpa" text="one"/><step name="command" text="@wait"/></dialog>
              <dialog name="empty"/>
              <dialog name="intro"><step name="girl" text="two"/></dialog>
              <dialog><step name="nobody" text="unnamed"/></dialog>
            </list>
            <list><dialog name="second_list"><step name="a" text="x"/></dialog></list>
          </group>
          <group name="dialogs"><list><dialog name="second_group"/></list></group>
        </group>
        <group><group name="dialogs"><list><dialog name="second_container"/></list></group></group>
    </strings>)"));
    cDialogTable dialogs;
    ReadDialogScript(document.root, dialogs);
    // The first "group" of the top element is the container; in it the first group named "dialogs", and in that
    // only the first list.
    ASSERT_EQ(dialogs.size(), 3u);
    // "intro" appears twice in the first list, and the second's steps are appended to the first's,
    // giving three steps in order: "one", "@wait", "girl".
    ASSERT_EQ(dialogs.count("intro"), 1u);
    const std::vector<cDialogStep>& intro = dialogs.at("intro");
    ASSERT_EQ(intro.size(), 3u);
    EXPECT_EQ(intro[0].text, u"one");
    EXPECT_EQ(intro[1].keyword, "wait");
    EXPECT_EQ(intro[2].name, "girl");
    // An empty dialog element still creates its entry, with no steps.
    EXPECT_TRUE(dialogs.at("empty").empty());
    // A dialog without a name attribute is still read, under the empty name, and is the third
    // entry counted above.
    EXPECT_EQ(dialogs.at("").size(), 1u);
}

TEST(DialogScript, MissingLevelsLeaveTheTableEmpty)
{
    // Each document stops one level short: no container group, a container without a dialogs
    // group, a group named "dialog" instead of "dialogs", and a dialogs group with no list.
    for (const char* text : {"<strings/>", "<strings><group/></strings>",
                             "<strings><group><group name=\"dialog\"><list/></group></group></strings>",
                             "<strings><group><group name=\"dialogs\"/></group></strings>"})
    {
        cXmlDocument document;
        ASSERT_TRUE(document.ParseText(text));
        cDialogTable dialogs;
        ReadDialogScript(document.root, dialogs);
        EXPECT_TRUE(dialogs.empty()) << text;
    }
}

TEST_F(DialogTest, WithoutTheDialogScriptNoDialogShows)
{
    // No strings.xml is written, so Start logs that "strings" is missing and the manager's table
    // stays empty.
    WriteStory("dialog", "intro");
    CaptureStderr();
    cDialogManager* dialogs = Start();
    EXPECT_NE(GetCapturedStderr().find("\"strings\" is missing"), std::string::npos);
    EXPECT_TRUE(dialogs->GetDialogs().empty());
    // The root's children are counted before the call, so any window that show_dialog added would
    // show up as a change.
    const size_t before = RootChildren();
    CaptureStderr();
    Call("story", "open");
    EXPECT_NE(GetCapturedStderr().find("no dialog \"intro\""), std::string::npos);
    EXPECT_EQ(RootChildren(), before);
    EXPECT_FALSE(dialogs->IsBusy());
}

} // namespace
