/*
 * Tests the promotional links and buttons against a recording report sink and a recording opener.
 * The fixture sets the game's short name and installs reporting with the content event
 * definitions. Each test then builds links, binds menu buttons or clicks api buttons, and checks
 * what was reported and what the opener received. The opener runs detached, so checks on a link
 * wait for its bytes through Opened, while checks that nothing opened use StartedAtAll, which
 * reflects what ShellOpen decided at the call.
 */
#include "engine/core/cConfig.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/io/cStream.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/cGameApiButton.h"
#include "engine/forms/cPromoButtons.h"
#include "engine/forms/cPromoLinks.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/forms/PromoTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>

namespace {

class PromoLinksTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The short name is the middle part of every expected link, so it must be set before any
        // link is built or opened.
        cConfig::GetInstance()->SetText("short_name", "FrostmarrowBay");
        // Every report sent during a test lands in events, which the assertions read by index.
        ReportingWithContentEvents(events);
    }

    // The form of a menu with the two promotional buttons, or only some of them.
    cGameObject* MakeMenu(std::initializer_list<const char*> buttons)
    {
        // The menu is parented under the scene root, so the tests never delete it themselves.
        auto* menu = new cGameObject("menu", &manager->GetRoot());
        auto* panel = new cGameObject("panel", menu);
        // The buttons are children of the panel, not of the menu, so lookups go through
        // FindDescendant rather than FindChild.
        for (const char* name : buttons)
            new cGameObject(name, panel);
        return menu;
    }

    cEventRecorder events;
};

TEST_F(PromoLinksTest, LinksJoinTheBaseAddressTheShortNameAndTheSuffix)
{
    const auto& links = cPromoLinks::GetInstance()->GetLinks();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links.at(cPromoLinks::LINK_MORE_GAMES), "https://bit.ly/FrostmarrowBay-More");
    EXPECT_EQ(links.at(cPromoLinks::LINK_RATE), "https://bit.ly/FrostmarrowBay-Rate");
}

TEST_F(PromoLinksTest, MoreGamesReportsItsClickAndOpensItsLinkAsOneArgument)
{
    cOpenerRecorder opener;
    cGameObject* menu = MakeMenu({"newsletter_hwr", "more_games"});
    BindPromoButtons(menu);
    menu->FindDescendant("more_games")->FireEvent("on_click");
    const std::string link = "https://bit.ly/FrostmarrowBay-More";
    // The opener script writes one line per argument, so Opened waits for the link's length plus
    // one newline: 34 characters here, so 35 bytes. A single line equal to the whole link shows it
    // arrived as one argument.
    EXPECT_EQ(opener.Opened(link.size() + 1), link + "\n");
    ASSERT_EQ(events.sent.size(), 1u);
    EXPECT_EQ(events.sent[0].name, "promo");
    // The report names the button's role under "link", not the object it was fired on.
    EXPECT_EQ(events.sent[0].values, (cReportSink::ValueList{{"link", "more_games"}}));
}

TEST_F(PromoLinksTest, TheNewsletterButtonReportsItsClickAndOpensNothing)
{
    cOpenerRecorder opener;
    cGameObject* menu = MakeMenu({"newsletter_hwr"});
    BindPromoButtons(menu); // no "more_games": the newsletter button is bound all the same
    menu->FindDescendant("newsletter_hwr")->FireEvent("on_click");
    ASSERT_EQ(events.sent.size(), 1u);
    // The role is reported as "newsletter", although the object is named "newsletter_hwr".
    EXPECT_EQ(events.sent[0].values, (cReportSink::ValueList{{"link", "newsletter"}}));
    // StartedAtAll is used here because an empty log alone could also mean a slow opener.
    EXPECT_FALSE(opener.StartedAtAll());
}

TEST_F(PromoLinksTest, BindingTheNewsletterAloneLeavesMoreGamesUnbound)
{
    cGameObject* menu = MakeMenu({"newsletter_hwr", "more_games"});
    BindNewsletterButton(menu);
    // Null menus are passed to both binders; they leave the earlier binding of the newsletter
    // button in place.
    BindNewsletterButton(nullptr);
    BindPromoButtons(nullptr);
    menu->FindDescendant("more_games")->FireEvent("on_click");
    // more_games was never bound, so its click reports nothing.
    EXPECT_TRUE(events.sent.empty());
    menu->FindDescendant("newsletter_hwr")->FireEvent("on_click");
    EXPECT_EQ(events.sent.size(), 1u);
}

// Counts the "on_click" events an api button fires (it should fire none).
struct cClickCounter
{
    int32_t OnClick(cGameObject*) { return ++count; }
    int count = 0;
};

// The texts "ui/menu/invite" ("Invite a friend") and "ui/menu/empty" ("").
void LoadInviteTexts(TempDir& dir)
{
    cResourceInfo info;
    info.path = dir.Write("texts.xml", R"(<root><group><list name="texts"><group name="common"><group name="ui">
        <group name="menu"><phrase name="invite" text="Invite a friend"/><phrase name="empty" text=""/></group>
        </group></group></list></group></root>)")
                    .string();
    std::unique_ptr<cResource> resource(cResourceManager::GetInstance()->CreateResource("xml", "texts", info));
    resource->RegisterName();
    // An ASSERT in a void helper only returns from the helper, so the test checks a loaded text
    // again afterwards.
    ASSERT_TRUE(cTextManager::GetInstance()->LoadTexts(cXmlHandle("texts"), "pc"));
}

TEST_F(PromoLinksTest, AnApiButtonActsByItsNameInPlaceOfFiringOnClick)
{
    TempDir dir;
    LoadInviteTexts(dir);
    ASSERT_EQ(cTextManager::GetInstance()->GetText("ui/menu/invite"), u"Invite a friend");
    struct Case
    {
        const char* name;
        const char* textId;
        std::vector<std::string> sentLinks;
    };
    // Only invite_friend with a text_id that resolves to non-empty text reports anything. An empty
    // text, a missing id, "subscribe" and "newsletter_hwr" send nothing.
    const Case cases[] = {
        {"subscribe", nullptr, {}},
        {"invite_friend", "ui/menu/invite", {"invite_friend"}},
        {"invite_friend", "ui/menu/empty", {}},
        {"invite_friend", "ui/menu/missing", {}},
        {"newsletter_hwr", nullptr, {}},
    };
    cOpenerRecorder opener;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + (c.textId ? c.textId : ""));
        // The events are cleared for each case, so every case's list of links stands alone.
        events.sent.clear();
        cGameApiButton button(c.name);
        if (c.textId)
            button.SetProperty("text_id", c.textId);
        cClickCounter counter;
        button.SetEventHandler("on_click", MakeFunctor(&counter, &cClickCounter::OnClick));
        button.Click();
        std::vector<std::string> links;
        for (const auto& sent : events.sent)
            links.push_back(sent.values.empty() ? sent.name : sent.values[0].second);
        EXPECT_EQ(links, c.sentLinks);
        // Click acts by the button's name and never fires on_click, so the counter stays at zero
        // in every case.
        EXPECT_EQ(counter.count, 0);
    }
    EXPECT_FALSE(opener.StartedAtAll());
}

TEST_F(PromoLinksTest, AMoreGamesApiButtonOpensItsLinkHidesItsMarkAndReports)
{
    cOpenerRecorder opener;
    auto* button = new cGameApiButton("more_games", &manager->GetRoot());
    auto* mark = new cGameObject("mark", button);
    button->Click();
    const std::string link = "https://bit.ly/FrostmarrowBay-More";
    EXPECT_EQ(opener.Opened(link.size() + 1), link + "\n");
    // The click hides the button's "mark" child as well as opening the link.
    EXPECT_FALSE(mark->IsVisible());
    ASSERT_EQ(events.sent.size(), 1u);
    EXPECT_EQ(events.sent[0].values, (cReportSink::ValueList{{"link", "more_games"}}));
}

TEST_F(PromoLinksTest, TheApiButtonKindIsRegisteredWithTheFormKinds)
{
    // Before RegisterFormKinds the kind is unknown, and FindKind answers -1.
    EXPECT_EQ(manager->GetKinds().FindKind("api_button"), -1);
    RegisterFormKinds();
    EXPECT_GT(manager->GetKinds().FindKind("api_button"), manager->GetKinds().FindKind("button"));
    std::unique_ptr<cGameObject> made(manager->CreateObject("api_button", "rate", nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "api_button");
    EXPECT_NE(dynamic_cast<cGameButton*>(made.get()), nullptr);
}

TEST_F(PromoLinksTest, OnlyWebAddressesAreOpened)
{
    cOpenerRecorder opener;
    cPromoLinks* links = cPromoLinks::GetInstance();
    for (const char* base : {"javascript:alert(1)//", "file:///etc/", "--help=", "ftp://example.org/"})
    {
        SCOPED_TRACE(base);
        // Build replaces the links made from the fixture's settings, so later opens in this test
        // use the new base.
        links->Build("FrostmarrowBay", base);
        testing::internal::CaptureStderr();
        links->Open(cPromoLinks::LINK_MORE_GAMES);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Refusing to open"), std::string::npos);
    }
    testing::internal::CaptureStderr();
    // Only two links exist, so index 7 is rejected with a message and nothing starts.
    links->Open(7);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Promotional link 7 does not exist"), std::string::npos);
    EXPECT_FALSE(opener.StartedAtAll());
}

// "Did anything open?" is what ShellOpen decided at the call, not what a detached opener has written by some
// deadline: an opener that is slow to run counts as started at once, a refused target as none.
TEST(OpenerRecorderTest, ASlowOpenerCountsAsStartedAtOnceAndARefusalAsNone)
{
    // The opener sleeps two seconds before writing, so its log is still empty when StartedAtAll is
    // checked.
    cOpenerRecorder opener(2);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ShellOpen("javascript:alert(1)"));
    // The capture is read only to keep the refusal message out of the output.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opener.StartedAtAll());
    // ShellOpen returns true as soon as it starts the detached opener, without waiting for it to
    // run.
    EXPECT_TRUE(ShellOpen("https://example.org/slow"));
    EXPECT_TRUE(opener.StartedAtAll()) << "started, though it has not run yet";
}

} // namespace
