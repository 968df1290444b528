#include "engine/core/cConfig.h"
#include "engine/forms/cPromoButtons.h"
#include "engine/forms/cPromoLinks.h"
#include "tests/forms/FormTestSupport.h"
#include "tests/forms/PromoTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PromoLinksTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        cConfig::GetInstance()->SetText("short_name", "FrostmarrowBay");
        ReportingWithContentEvents(events);
    }

    // The form of a menu with the two promotional buttons, or only some of them.
    cGameObject* MakeMenu(std::initializer_list<const char*> buttons)
    {
        auto* menu = new cGameObject("menu", &manager->GetRoot());
        auto* panel = new cGameObject("panel", menu);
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
    EXPECT_EQ(opener.Opened(link.size() + 1), link + "\n");
    ASSERT_EQ(events.sent.size(), 1u);
    EXPECT_EQ(events.sent[0].name, "promo");
    EXPECT_EQ(events.sent[0].values, (cReportSink::ValueList{{"link", "more_games"}}));
}

TEST_F(PromoLinksTest, TheNewsletterButtonReportsItsClickAndOpensNothing)
{
    cOpenerRecorder opener;
    cGameObject* menu = MakeMenu({"newsletter_hwr"});
    BindPromoButtons(menu); // no "more_games": the newsletter button is bound all the same
    menu->FindDescendant("newsletter_hwr")->FireEvent("on_click");
    ASSERT_EQ(events.sent.size(), 1u);
    EXPECT_EQ(events.sent[0].values, (cReportSink::ValueList{{"link", "newsletter"}}));
    EXPECT_FALSE(opener.StartedAtAll());
}

TEST_F(PromoLinksTest, BindingTheNewsletterAloneLeavesMoreGamesUnbound)
{
    cGameObject* menu = MakeMenu({"newsletter_hwr", "more_games"});
    BindNewsletterButton(menu);
    BindNewsletterButton(nullptr);
    BindPromoButtons(nullptr);
    menu->FindDescendant("more_games")->FireEvent("on_click");
    EXPECT_TRUE(events.sent.empty());
    menu->FindDescendant("newsletter_hwr")->FireEvent("on_click");
    EXPECT_EQ(events.sent.size(), 1u);
}

TEST_F(PromoLinksTest, OnlyWebAddressesAreOpened)
{
    cOpenerRecorder opener;
    cPromoLinks* links = cPromoLinks::GetInstance();
    for (const char* base : {"javascript:alert(1)//", "file:///etc/", "--help=", "ftp://example.org/"})
    {
        SCOPED_TRACE(base);
        links->Build("FrostmarrowBay", base);
        testing::internal::CaptureStderr();
        links->Open(cPromoLinks::LINK_MORE_GAMES);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Refusing to open"), std::string::npos);
    }
    testing::internal::CaptureStderr();
    links->Open(7);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Promotional link 7 does not exist"), std::string::npos);
    EXPECT_FALSE(opener.StartedAtAll());
}

} // namespace
