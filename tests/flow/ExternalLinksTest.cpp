/*
 * Tests how link shortcut files are read and used. ReadLinkAddress gets shortcut text directly,
 * and the test checks both its return value and what it logs to stderr. cExternalLinks is
 * initialised inside a temporary folder pushed as the current directory, so it reads website.url
 * and play.url and looks for fscommand/wgame.exe there. cOpenerRecorder stands in for the link
 * opener, so the tests see what OnExitConfirmed and the publisher logo would open. Singletons are
 * destroyed around each fixture test, so every Init starts without links left over from an earlier
 * test.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/FileSystem.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/ExitQuestion.h"
#include "game/flow/links/LinkFile.h"
#include "game/flow/links/cExternalLinks.h"
#include "tests/forms/PromoTestSupport.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(LinkFile, TheAddressIsTheUrlOfTheShortcutSectionAndBadLinesAreSkipped)
{
    struct Case
    {
        const char* rule;
        std::string text;
        const char* address;
        const char* logged; // a part of the log line, or null for none
    };
    // Only http and https values come back; every refused or malformed file yields an empty
    // address. The too-long case appends kMaxLinkFileBytes spaces after a valid shortcut, so the
    // text goes over the limit by the length of its two lines whatever the limit is, and the valid
    // URL inside it must still be ignored.
    const Case cases[] = {
        {"as the desktop writes it", "[InternetShortcut]\r\nURL=https://example.org/play\r\n",
         "https://example.org/play", nullptr},
        {"case, spaces and a byte order mark", "\xEF\xBB\xBF [internetshortcut] \n  url = http://example.org/ \n",
         "http://example.org/", nullptr},
        {"other keys and sections around it",
         "[Other]\nURL=https://wrong.example/\n[InternetShortcut]\nIconIndex=0\nURL=https://right.example/\n"
         "[Later]\nURL=https://late.example/\n",
         "https://right.example/", nullptr},
        {"the first URL counts", "[InternetShortcut]\nURL=https://first.example/\nURL=https://second.example/\n",
         "https://first.example/", nullptr},
        {"comments", "[InternetShortcut]\n;URL=https://comment.example/\n# note\nURL=https://real.example/\n",
         "https://real.example/", nullptr},
        {"a line that is no pair is skipped", "[InternetShortcut]\nthis is not a pair\nURL=https://ok.example/\n",
         "https://ok.example/", "line 2: neither a [section] nor a key=value pair"},
        {"a value without a key is skipped", "[InternetShortcut]\n=https://nokey.example/\nURL=https://ok.example/",
         "https://ok.example/", "line 2: neither"},
        {"an unclosed section header is skipped", "[InternetShortcut\nURL=https://outside.example/\n", "",
         "line 1: neither"},
        {"a local file is not a web address", "[InternetShortcut]\nURL=file:///etc/passwd\n", "",
         "line 2: \"file:///etc/passwd\" is not a web address"},
        {"a script address is refused", "[InternetShortcut]\nURL=javascript:alert(1)\n", "",
         "is not a web address"},
        {"a command is refused", "[InternetShortcut]\nURL=; rm -rf ~\n", "", "is not a web address"},
        {"no URL in the section", "[InternetShortcut]\nIconIndex=0\n", "", "no URL in its [InternetShortcut]"},
        {"a URL outside the section", "URL=https://nosection.example/\n", "", "no URL"},
        {"an empty file", "", "", "no URL"},
        {"binary bytes", std::string("\0\x01\xff[\n=\n", 7), "", "line 1: neither"},
        {"too long", "[InternetShortcut]\nURL=https://big.example/\n" + std::string(kMaxLinkFileBytes, ' '), "",
         "larger than 65536 bytes"},
    };
    for (const Case& c : cases)
    {
        // Stderr is captured around this one call, so a log line counts only for the case that
        // produced it; a null expected log means the reader must print nothing at all.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadLinkAddress(c.text, "website.url"), c.address) << c.rule;
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.logged)
        {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.rule << "\n" << log;
            EXPECT_NE(log.find("website.url"), std::string::npos) << c.rule << ": the line names the file";
        }
        else
        {
            EXPECT_EQ(log, "") << c.rule;
        }
    }
}

// The links read from a working folder of the test's own.
class ExternalLinksTest : public ::testing::Test
{
protected:
    // Destroying every singleton first keeps links read by an earlier test from carrying over into
    // this one.
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override
    {
        // Restores the working folder that InitIn pushed.
        PopCurrentDirectory();
        SingletoneBase::DestroyAll();
    }
    // Init reads the link files from the current directory, so the folder must be pushed before it
    // runs; the push stays in effect until TearDown.
    cExternalLinks* InitIn(const TempDir& folder)
    {
        PushCurrentDirectory(folder.Str());
        cExternalLinks* links = cExternalLinks::GetInstance();
        links->Init();
        return links;
    }

    TempDir dir;
};

// Shortcut contents as the desktop writes them; the publisher address is also what the logo test
// expects to be opened.
const char* const kWebsite = "[InternetShortcut]\nURL=https://publisher.example/\n";
const char* const kPlay = "[InternetShortcut]\nURL=https://play.example/more\n";

TEST_F(ExternalLinksTest, WithoutLinkFilesEveryLinkIsEmptyAndQuittingOpensNothing)
{
    cOpenerRecorder opener;
    testing::internal::CaptureStderr();
    // Stderr is captured during Init to show that absent link files produce no "Link file"
    // message.
    cExternalLinks* links = InitIn(dir);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(links->GetWebsiteLink(), "");
    EXPECT_EQ(links->GetPlayLink(), "");
    EXPECT_EQ(links->GetWrapperLink(), "");
    EXPECT_EQ(log.find("Link file"), std::string::npos) << "a missing file is no news: " << log;
    // Neither opening the website with an empty link nor confirming exit may start the opener.
    links->OpenWebsite();
    OnExitConfirmed();
    EXPECT_FALSE(opener.StartedAtAll());
}

TEST_F(ExternalLinksTest, TheLinkFilesBesideTheProgramAreReadAndOpenedOnTheWayOut)
{
    dir.Write("website.url", kWebsite);
    dir.Write("play.url", kPlay);
    // Only the presence of the wrapper executable matters; its link comes back relative to the
    // current directory as ./fscommand/wgame.exe.
    dir.Write("fscommand/wgame.exe", "MZ");
    cOpenerRecorder opener;
    cExternalLinks* links = InitIn(dir);
    EXPECT_EQ(links->GetWebsiteLink(), "https://publisher.example/");
    EXPECT_EQ(links->GetPlayLink(), "https://play.example/more");
    EXPECT_EQ(links->GetWrapperLink(), "./fscommand/wgame.exe");

    // Confirming exit opens the play link and the wrapper; the recorder is asked for the two
    // lines' combined length, 26 plus 22 = 48 bytes.
    OnExitConfirmed();
    // The opener runs detached: the two may arrive in either order.
    const std::string opened =
        opener.Opened(std::string("https://play.example/more\n").size() + std::string("./fscommand/wgame.exe\n").size());
    EXPECT_NE(opened.find("https://play.example/more\n"), std::string::npos) << opened;
    EXPECT_NE(opened.find("fscommand/wgame.exe\n"), std::string::npos) << opened;
    EXPECT_EQ(opened.find("publisher"), std::string::npos) << "the website opens only from the logo";
}

TEST_F(ExternalLinksTest, AShortcutWithoutAWebAddressLeavesItsLinkEmpty)
{
    // A file: URL and a file with no section are both refused, and each refusal names its file and
    // line in the log.
    dir.Write("website.url", "[InternetShortcut]\nURL=file:///etc/passwd\n");
    dir.Write("play.url", "just some words\n");
    cOpenerRecorder opener;
    testing::internal::CaptureStderr();
    cExternalLinks* links = InitIn(dir);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(links->GetWebsiteLink(), "");
    EXPECT_EQ(links->GetPlayLink(), "");
    EXPECT_NE(log.find("website.url, line 2: \"file:///etc/passwd\" is not a web address"), std::string::npos) << log;
    EXPECT_NE(log.find("play.url, line 1: neither"), std::string::npos) << log;
    OnExitConfirmed();
    EXPECT_FALSE(opener.StartedAtAll());
}

// Splash and publisher logos from the textures the content declares.
class PublisherLogosTest : public SceneModelTest
{
protected:
    // Pops the folder the test pushed at its start, before the scene model fixture tears down.
    void TearDown() override
    {
        PopCurrentDirectory();
        SceneModelTest::TearDown();
    }

    TempDir dir;
};

TEST_F(PublisherLogosTest, TheSplashListFollowsTheDeclaredSplashTextures)
{
    using tLogos = cLoadingScreen::tLogoList;
    // With no splash textures the list holds only corvex_logo with no texture. splash2 alone
    // appends a dvk_logo entry for it; once splash and splash1 are added too, the first entry
    // becomes corvex_logo_splash, portal_logo follows, and the dvk_logo entries come in texture
    // order, splash1 before splash2.
    EXPECT_EQ(BuildSplashLogoList(), (tLogos{{"corvex_logo", ""}}));
    AddTexture("splash2");
    EXPECT_EQ(BuildSplashLogoList(), (tLogos{{"corvex_logo", ""}, {"dvk_logo", "splash2"}}));
    AddTexture("splash");
    AddTexture("splash1");
    EXPECT_EQ(BuildSplashLogoList(), (tLogos{{"corvex_logo_splash", ""},
                                             {"portal_logo", ""},
                                             {"dvk_logo", "splash1"},
                                             {"dvk_logo", "splash2"}}));
}

TEST_F(PublisherLogosTest, ThePublisherLogoShowsWithItsTexturesAndOpensTheWebsiteWhenThereIsOne)
{
    // Visibility follows the textures and enabling follows the website link: the logo is shown
    // only with both logo_a and logo_na present, and enabled only when website.url holds a web
    // address.
    const struct
    {
        const char* rule;
        std::vector<const char*> textures;
        bool website;
        bool visible;
        bool enabled;
    } cases[] = {
        {"linkable, with a website", {"logo_a", "logo_na"}, true, true, true},
        {"linkable, no website: shown but disabled", {"logo_a", "logo_na"}, false, true, false},
        {"a texture missing: hidden", {"logo_a"}, true, false, true},
        {"no textures, no website", {}, false, false, false},
    };
    // Init reads website.url from the current directory, so the folder is pushed once for all
    // cases and popped in TearDown.
    PushCurrentDirectory(dir.Str());
    for (const auto& c : cases)
    {
        Clear();
        for (const char* texture : c.textures)
            AddTexture(texture);
        if (c.website)
            dir.Write("website.url", kWebsite);
        else
            std::filesystem::remove(dir.Path() / "website.url");
        // Init runs again after the file is written or removed, so the website link matches this
        // case.
        cExternalLinks::GetInstance()->Init();
        auto* form = new cGameObject("menu", &m_pManager->GetRoot());
        auto* corner = new cGameObject("corner", form);
        auto* logo = new cGameObject("dvk_logo", corner);
        auto* copyright = new cGameObject("dvk_copyright", corner);
        copyright->SetVisible(false);
        cOpenerRecorder opener;
        SetupPublisherLogos(*form);
        EXPECT_EQ(logo->IsVisible(), c.visible) << c.rule;
        EXPECT_EQ(logo->IsEnabled(), c.enabled) << c.rule;
        EXPECT_TRUE(copyright->IsVisible()) << c.rule;
        // The click goes through whatever handler setup attached; 27 is the byte length of the
        // publisher address plus its newline.
        logo->FireEvent("on_click");
        if (c.visible && c.enabled)
            EXPECT_EQ(opener.Opened(27), "https://publisher.example/\n") << c.rule;
        else
            EXPECT_FALSE(opener.StartedAtAll()) << c.rule << ": the logo has no handler";
        delete form;
    }
}

} // namespace
