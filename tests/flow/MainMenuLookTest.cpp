#include "engine/app/profiles/cProfileManager.h"
#include "engine/forms/FormScenes.h"
#include "engine/scene/cSceneManager.h"
#include "game/flow/cGame.h"
#include "game/flow/cMainMenu.h"
#include "game/progress/cGameState.h"
#include "tests/app/profiles/ProfileTestSupport.h"
#include "tests/gamekit/cGameLogicKit.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A menu whose figure and logo move on one second long motions of the colour model; the test adds the player's
// logo and name beside them.
constexpr const char* kMenuScene = R"(<menu_look>
    <object name="figure" motion="logo_quad.fade">
        <add_motion name="show_male" first="0" last="1" length="1"/>
        <add_motion name="show_female" first="2" last="3" length="1"/>
        <add_motion name="show_logo" first="0" last="1" length="1"/>
        <add_motion name="hide_logo" first="2" last="3" length="1"/>
    </object>
</menu_look>)";

// A control that carries one text property, as the menu's logo switcher ("logo") and name ("text") do.
class cPropertyControl : public cGameObject
{
public:
    cPropertyControl(const char* name, const char* property) : cGameObject(name)
    {
        GetProperties().BindString(property, &text);
    }
    std::string text;
};

// The main menu's look: the player's figure, logo and name, and the logo that makes way for the credits.
class MainMenuLookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.WriteScene("menu_look", kMenuScene);
        kit.WriteData("models/logo_quad.gscene", ReadWholeFile(FM_SOURCE_DIR "/content/data/models/logo_quad.gscene"));
        kit.Start();
        settings.values = {{"engine_directory", profiles.Str()}};
        Profiles()->SetSettingsStore(&settings);
        Profiles()->Init(CreateGameState, nullptr, cGameState::kGameDataVersion, 0);
        menu = new cGameForm("menu", &GetSceneManager()->GetRoot());
        ASSERT_TRUE(BuildFormFromScene(*menu, "menu_look"));
        // On screen, as the main menu is while it greets a player: motions of hidden objects stand still.
        menu->SetVisible(true);
        logo = new cPropertyControl("logo", "logo");
        logo->SetParent(menu, false);
        name = new cPropertyControl("name", "text");
        name->SetParent(menu, false);
        kit.Step();
        game.emplace();
    }
    void TearDown() override { game.reset(); }
    static cProfileManager* Profiles() { return cProfileManager::GetInstance(); }
    // A player of that gender and logo, current.
    void Play(const char16_t* name, bool male, int32_t logoNumber)
    {
        // The game's new-player hook makes the new player current.
        ASSERT_TRUE(Profiles()->CreateProfile(name));
        ASSERT_EQ(Profiles()->GetCurrentProfileName(), name);
        cGameState::GetCurrent()->m_bMale = male;
        cGameState::GetCurrent()->m_nLogo = logoNumber;
    }
    bool Plays(const char* motion) const { return menu->IsMotionPlayingByName(motion); }

    TempDir profiles;
    cMapSettingsStore settings;
    cGameLogicKit kit;
    cGameForm* menu = nullptr;
    cPropertyControl* logo = nullptr;
    cPropertyControl* name = nullptr;
    std::optional<cGame> game;
};

TEST_F(MainMenuLookTest, TheMenuGreetsThePlayerWithLogoAndNameAndAFigureOnlyWhenTheGenderChanges)
{
    struct
    {
        const char16_t* name;
        bool male;
        int32_t logo;
        const char* figure; // null: none starts
    } const players[] = {
        // The menu starts out showing the female figure.
        {u"Ann", false, 3, nullptr},
        {u"Bob", true, 12, "show_male"},
        {u"Cid", true, 0, nullptr},
        {u"Dee", false, 7, "show_female"},
    };
    for (const auto& player : players)
    {
        SCOPED_TRACE(std::string(player.name, player.name + 3));
        Play(player.name, player.male, player.logo);
        menu->StopMotion();
        game->OnChangeProfile(menu);
        EXPECT_EQ(logo->text, std::to_string(player.logo));
        EXPECT_EQ(name->text, std::string(player.name, player.name + 3));
        EXPECT_EQ(Plays("show_male"), player.figure && std::string(player.figure) == "show_male");
        EXPECT_EQ(Plays("show_female"), player.figure && std::string(player.figure) == "show_female");
    }
}

TEST_F(MainMenuLookTest, WithoutAPlayerTheMenuIsLeftAsItIs)
{
    game->OnChangeProfile(menu);
    EXPECT_EQ(logo->text, "");
    EXPECT_FALSE(Plays("show_male"));
    EXPECT_FALSE(Plays("show_female"));
}

// A logo a quarter shown turns back from three quarters of its hiding, so it moves on from where it stands.
TEST_F(MainMenuLookTest, ALogoSwitchedHalfWayContinuesFromTheMirroredPoint)
{
    SwitchMenuLogo(true, *menu);
    EXPECT_TRUE(Plays("show_logo"));
    EXPECT_FLOAT_EQ(menu->GetMotionProgress("show_logo"), 0.0f) << "a fresh start begins at the start";
    kit.StepFrames(5, 0.05f);
    ASSERT_NEAR(menu->GetMotionProgress("show_logo"), 0.25f, 0.01f);

    SwitchMenuLogo(false, *menu);
    EXPECT_TRUE(Plays("hide_logo"));
    EXPECT_FALSE(Plays("show_logo"));
    EXPECT_NEAR(menu->GetMotionProgress("hide_logo"), 0.75f, 0.01f);
}

} // namespace
