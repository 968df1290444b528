#include "engine/app/shell/ProgramEntry.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/cFrameworkUtils.h"
#include "engine/graphics/text/cFontResource.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "tests/app/FakePlatform.h"
#include "tests/graphics/GraphicsTestPlatform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

namespace {

// Folders under a temp root, each empty, holding a file, or holding only a sub-folder.
enum class eContent
{
    NONE,
    EMPTY,
    FILE,
    FOLDER
};

void MakeFolder(const TempDir& root, const std::string& name, eContent content)
{
    if (content == eContent::NONE)
        return;
    std::filesystem::create_directories(root.Path() / name);
    if (content == eContent::FILE)
        root.Write(name + "/texts.xml", "<texts/>");
    if (content == eContent::FOLDER)
        std::filesystem::create_directories(root.Path() / name / "fonts");
}

TEST(LocalizationFolder, ThePlayersLanguageThenEnglishThenThePlainName)
{
    struct cCase
    {
        const char* language; // forced; empty: the default
        eContent de;
        eContent en;
        const char* expected;
    };
    const cCase cases[] = {
        {"de", eContent::FILE, eContent::FILE, "localization.de"},
        {"de", eContent::FOLDER, eContent::NONE, "localization.de"}, // a sub-folder is content too
        {"de", eContent::EMPTY, eContent::FILE, "localization.en"},
        {"de", eContent::NONE, eContent::FILE, "localization.en"},
        {"de", eContent::EMPTY, eContent::EMPTY, "localization"},
        {"de", eContent::NONE, eContent::NONE, "localization"},
        {"", eContent::FILE, eContent::FILE, "localization.en"},
        {"", eContent::FILE, eContent::NONE, "localization"},
    };
    for (const cCase& c : cases)
    {
        TempDir root;
        MakeFolder(root, "localization.de", c.de);
        MakeFolder(root, "localization.en", c.en);
        ResetLanguage();
        if (*c.language)
            ForceLanguage(c.language);
        const std::string prefix = root.Str() + "/";
        EXPECT_EQ(cFrameworkUtils::GetLocalizationFolder(prefix), prefix + c.expected)
            << c.language << " de " << int(c.de) << " en " << int(c.en);
    }
    ResetLanguage();
}

// The text tables, fonts and configuration of the tests below: the game's main font from content, and a text table
// with a common phrase that the "pc" group replaces.
const char* const kTextTable = R"(<t><group><group name="texts">
    <group name="common"><group name="loading"><group name="screen">
        <phrase name="hint" text="common hint"/><phrase name="title" text="Title"/></group></group></group>
    <group name="pc"><group name="loading"><group name="screen"><phrase name="hint" text="pc hint"/></group></group></group>
    </group></group></t>)";

// The engine's services on test platforms (a recording device, a window that records its cursor) over a data
// folder that the test fills; "game_config.xml" is written by each test.
class InitEngineTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        ResetLanguage();
        cWin32Application::GetInstance()->UsePlatform(std::make_unique<FakeWindow>(&window),
                                                      std::make_unique<FakeClock>(&now));
        CreateDevice(Mode(1024, 768, true));
        cTextManager::GetInstance();
        data.Write("game_texts.xml", kTextTable);
    }
    void TearDown() override
    {
        GraphicsTest::TearDown();
        ResetLanguage();
    }

    // Writes the configuration, opens the sources and starts the engine; returns what the log said.
    std::string Start(const std::string& config)
    {
        data.Write("game_config.xml", config);
        cResourceManager* resources = cResourceManager::GetInstance();
        resources->AddResourceFile(data.Str());
        resources->AddResourceFile(FM_SOURCE_DIR "/content/data/fonts");
        testing::internal::CaptureStderr();
        cFrameworkUtils::InitEngine("pc");
        return testing::internal::GetCapturedStderr();
    }

    cTextObject& Text() { return *CreateGraphicsText(); }
    std::string Config(const char* key) { return cConfig::GetInstance()->GetText(key); }
    cCursorManager& Cursors() { return *cCursorManager::GetInstance(); }
    // The cursor's offset once it is the current one.
    cVector3 OffsetOf(const std::string& name)
    {
        Cursors().SetCursor(name);
        Cursors().Update(0.0f);
        return Cursors().GetCurrentOffset();
    }

    TempDir data;
    FakeWindow::Record window;
    double now = 0.0;
};

TEST_F(InitEngineTest, ReadsEverySectionOfTheConfiguration)
{
    const std::string log = Start(R"(<game_config>
        <texts><text name="game_texts"/><other name="ignored"/></texts>
        <config invert_horizontal="true" skip_wrap="1"/>
        <appstore link="https://example.org/app" enabled="true" visible="1"/>
        <fonts><font name="main_font" id="4" no_filter="true"/></fonts>
        <cursors><cursor name="cursor" model="cursor_arrow" offset="-1 1 0"/></cursors>
        <unknown_section/>
    </game_config>)");
    EXPECT_EQ(cTextManager::GetInstance()->GetText("loading/screen/hint"), u"pc hint");
    EXPECT_EQ(cTextManager::GetInstance()->GetText("loading/screen/title"), u"Title");
    EXPECT_TRUE(Text().m_mirror);
    EXPECT_TRUE(Text().m_noWrap);
    EXPECT_EQ(GetLanguage(), "en") << "no locale name: the language stays";
    EXPECT_EQ(Config("app_link"), "https://example.org/app");
    EXPECT_EQ(Config("app_enabled"), "true");
    EXPECT_EQ(Config("app_visible"), "1") << "store values are kept as text";
    ASSERT_TRUE(Text().HasFont(4));
    EXPECT_FALSE(Text().GetFont(4)->m_filter);
    const cVector3 offset = OffsetOf("cursor");
    EXPECT_FLOAT_EQ(offset.x, -1.0f);
    EXPECT_FLOAT_EQ(offset.y, 1.0f);
    EXPECT_NE(log.find("Setting AppStore vars..."), std::string::npos);
    EXPECT_NE(log.find("Engine is initialized."), std::string::npos);
    EXPECT_EQ(log.find("Error loading TextManager"), std::string::npos) << log;
}

TEST_F(InitEngineTest, MissingAttributesTakeTheirDefaults)
{
    Text().m_mirror = true;
    Text().m_noWrap = true;
    Start("<game_config><config/><appstore/><fonts><font name=\"main_font\"/></fonts></game_config>");
    EXPECT_FALSE(Text().m_mirror);
    EXPECT_FALSE(Text().m_noWrap);
    EXPECT_EQ(Config("app_link"), "");
    EXPECT_EQ(Config("app_enabled"), "false");
    EXPECT_EQ(Config("app_visible"), "false");
    ASSERT_TRUE(Text().HasFont(0)) << "a font without id is font 0";
    EXPECT_TRUE(Text().GetFont(0)->m_filter);
}

// A font's id is a whole number; any other text ("7x" would read as 7) is font 0, logged.
TEST_F(InitEngineTest, FontIdsAreWholeNumbers)
{
    const std::string log = Start(R"(<game_config>
        <fonts><font name="main_font" id="abc"/><font name="main_font" id="7x"/><font name="main_font" id=" 7 "/></fonts>
        <fonts><font name="main_font" id="-2"/><font name="no_such_font" id="9"/></fonts>
    </game_config>)");
    EXPECT_TRUE(Text().HasFont(0)) << "not a number";
    EXPECT_NE(log.find(R"(font/id is "7x", which is no number; the game uses 0)"), std::string::npos) << log;
    EXPECT_TRUE(Text().HasFont(7));
    EXPECT_TRUE(Text().HasFont(-2)) << "the second section registers too";
    EXPECT_FALSE(Text().HasFont(9)) << "an unknown font name registers nothing";
    EXPECT_EQ(Text().GetFontCount(), 3u);
}

// A font's colour is three numbers from 0 to 1; anything else leaves the font untinted with a line naming it.
TEST_F(InitEngineTest, AFontsColourTintsItsTextAndADamagedOneIsLeftOut)
{
    const std::string log = Start(R"(<game_config><fonts>
        <font name="main_font" id="1" color="0.8 0 0.35"/>
        <font name="main_font" id="2"/>
        <font name="main_font" id="3" color="0.8 0"/>
        <font name="main_font" id="4" color="red"/>
        <font name="main_font" id="5" color="2 0 0"/>
    </fonts></game_config>)");
    ASSERT_NE(Text().GetFontTint(1), nullptr);
    EXPECT_EQ(*Text().GetFontTint(1), cColor(0.8f, 0.0f, 0.35f, 1.0f));
    for (int32_t id : {2, 3, 4, 5})
    {
        EXPECT_TRUE(Text().HasFont(id)) << id << ": the font itself is there";
        EXPECT_EQ(Text().GetFontTint(id), nullptr) << id;
    }
    for (const char* colour : {"\"0.8 0\"", "\"red\"", "\"2 0 0\""})
        EXPECT_NE(log.find(std::string("the colour ") + colour + " is not three numbers"), std::string::npos)
            << colour << "\n" << log;
}

TEST_F(InitEngineTest, ALocaleNameForcesTheLanguage)
{
    Start("<game_config><config localename=\"ru\"/></game_config>");
    EXPECT_EQ(GetLanguage(), "ru") << "no localization.ru folder exists";
}

TEST_F(InitEngineTest, CursorOffsetsReadThreeNumbersAndMissingOnesAreZero)
{
    Start(R"(<game_config><cursors>
        <cursor name="two" model="cursor_arrow" offset="1 2"/>
        <cursor name="words" model="cursor_arrow" offset="x 5 6"/>
        <cursor name="none" model="cursor_arrow"/>
        <cursor name="three" model="cursor_arrow" offset="4 5 6"/>
    </cursors></game_config>)");
    struct cCase
    {
        const char* name;
        float x, y;
    };
    // "none" has no offset entry: it keeps the offset of the cursor shown before it.
    const cCase cases[] = {{"two", 1.0f, 2.0f}, {"words", 0.0f, 0.0f}, {"three", 4.0f, 5.0f}, {"none", 4.0f, 5.0f}};
    for (const cCase& c : cases)
    {
        const cVector3 offset = OffsetOf(c.name);
        EXPECT_FLOAT_EQ(offset.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(offset.y, c.y) << c.name;
        EXPECT_NE(Cursors().GetCurrentMesh(), nullptr) << c.name;
    }
}

TEST_F(InitEngineTest, ACursorWithAnImageGetsItsHardwareForm)
{
    // The image is not a known texture here: the cursor's hardware form stays empty (logged), which hides the
    // pointer in hardware mode, while a cursor without an image shows the window's arrow there.
    const std::string log = Start(R"(<game_config><cursors>
        <cursor name="cursor" model="cursor_arrow" image="missing_image" hot_spot="1 1"/>
        <cursor name="road" model="cursor_arrow"/>
    </cursors></game_config>)");
    EXPECT_NE(log.find("missing_image"), std::string::npos) << log;
    window.cursor = reinterpret_cast<SDL_Cursor*>(&window);
    Cursors().SetHardwareCursor(true);
    Cursors().SetCursor("cursor");
    Cursors().Update(0.0f);
    EXPECT_EQ(window.cursor, nullptr);
    Cursors().SetCursor("road");
    Cursors().Update(0.0f);
    EXPECT_EQ(window.cursor, cWin32Application::GetInstance()->GetArrowCursor());
}

// Numbers of the configuration that are no number, or none a cursor image can have, are refused with a line
// naming the file, the field and the value, and the default is used.
TEST_F(InitEngineTest, FontIdsAndHotSpotsThatAreNoNumberAreRefused)
{
    const std::string log = Start(R"(<game_config>
        <fonts><font name="main_font" id="abc"/><font name="main_font" id=""/></fonts>
        <cursors>
            <cursor name="a" model="cursor_arrow" image="missing_image" hot_spot="nan 3"/>
            <cursor name="b" model="cursor_arrow" image="missing_image" hot_spot="2 1e20"/>
            <cursor name="c" model="cursor_arrow" image="missing_image" hot_spot="-inf 0"/>
        </cursors>
    </game_config>)");
    const char* lines[] = {
        R"(game_config.xml: font/id is "abc", which is no number; the game uses 0)",
        R"(game_config.xml: font/id is "", which is no number; the game uses 0)",
        "game_config.xml: cursor/hot_spot x is nan, outside -1024 to 1024; the game uses 0",
        "game_config.xml: cursor/hot_spot y is 1e+20, outside -1024 to 1024; the game uses 0",
        "game_config.xml: cursor/hot_spot x is -inf, outside -1024 to 1024; the game uses 0",
    };
    for (const char* line : lines)
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_TRUE(Text().HasFont(0)) << "the font a missing id names";
    EXPECT_EQ(Text().GetFontCount(), 1u);
}

TEST_F(InitEngineTest, ATextTableThatDoesNotLoadIsReportedAndStartUpGoesOn)
{
    data.Write("not_texts.xml", "<t><nothing/></t>");
    const std::string log = Start(R"(<game_config>
        <texts><text name="no_such_table"/><text name="not_texts"/><text name="game_texts"/></texts>
        <fonts><font name="main_font" id="1"/></fonts>
    </game_config>)");
    EXPECT_NE(log.find("Error loading TextManager from \"no_such_table\""), std::string::npos) << log;
    EXPECT_NE(log.find("Error loading TextManager from \"not_texts\""), std::string::npos) << log;
    EXPECT_EQ(cTextManager::GetInstance()->GetText("loading/screen/hint"), u"pc hint");
    EXPECT_TRUE(Text().HasFont(1));
}

// A file the reader refuses reads as an empty root: the log says so and the engine starts without its settings. A
// file cut short keeps the sections read whole up to the cut.
// A file cut off is not read up to the cut: its first sections alone would pass for a whole configuration.
TEST_F(InitEngineTest, ADamagedFileIsReportedAndTheEngineStartsWithoutIt)
{
    struct cRow
    {
        const char* text;
        bool reportedEmpty;
        size_t fonts;
    };
    const cRow rows[] = {
        {"\x01\x02 not xml at all", true, 0},
        {"", true, 0},
        {"<game_config/>", true, 0},
        {"<game_config><fonts><font name=\"main_font\" id=\"1\"/></fonts><cursors><cursor name=\"c", true, 0},
        {"<game_config><fonts><font name=\"main_font\" id=\"1\"/></fonts></game_config>", false, 1},
    };
    for (const cRow& row : rows)
    {
        const std::string log = Start(row.text);
        EXPECT_EQ(log.find("game_config.xml holds no settings") != std::string::npos, row.reportedEmpty) << log;
        EXPECT_NE(log.find("Engine is initialized."), std::string::npos) << log;
        EXPECT_EQ(Text().GetFontCount(), row.fonts) << row.text;
        TearDown();
        SetUp();
    }
}

TEST_F(InitEngineTest, TheGamesOwnConfigurationStartsTheEngineWithItsContent)
{
    const std::string content = FM_SOURCE_DIR "/content/";
    cResourceManager* resources = cResourceManager::GetInstance();
    resources->AddResourceFile(content + "data");
    resources->AddResourceFile(cFrameworkUtils::GetLocalizationFolder(content));
    testing::internal::CaptureStderr();
    cFrameworkUtils::InitEngine("pc");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Error loading TextManager"), std::string::npos) << log;
    EXPECT_EQ(log.find("is not a known image"), std::string::npos) << log;
    EXPECT_EQ(cTextManager::GetInstance()->GetText("loading/screen/title"), u"Frostmarrowbay");
    // Every id the game's texts ask for: the scenes' 0, the popups' 29 and 31, the level money popup's 39 and 40.
    for (const int32_t id : {0, 29, 31, 39, 40})
        EXPECT_TRUE(Text().HasFont(id)) << id;
    Cursors().SetCursor("cursor");
    Cursors().Update(0.0f);
    EXPECT_NE(Cursors().GetCurrentMesh(), nullptr);
}

TEST_F(InitEngineTest, AMissingFileEndsTheProgramWithItsFatalLine)
{
    cResourceManager::GetInstance()->AddResourceFile(data.Str());
    EXPECT_EXIT(cFrameworkUtils::InitEngine("pc"), ::testing::ExitedWithCode(cLogger::kFatalExitCode),
                "game_config.xml is missing!");
}

} // namespace
