/*
 * Checks what happens when the profile manager creates a player while the game is alive. The
 * player becomes current and takes its sex and logo from the look controls in the edit box.
 * On_start then runs once. A bad logo is logged and replaced by 0. Once the game is destroyed,
 * creation selects no one, and the script's set_tech no longer reaches any state. StartWith writes
 * the box scene and an optional main script, starts the kit and points the profile manager at a
 * temporary folder. It then builds the message boxes and builds the game last.
 */
#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptResource.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/boxes/cEditMessageBox.h"
#include "game/flow/cGame.h"
#include "game/progress/cGameState.h"
#include "tests/app/profiles/ProfileTestSupport.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The main script counts its starts; "took_one_start" tells whether there was exactly one and starts counting
// again.
constexpr const char* kNewProfileScript = "starts = 0\n"
                                    "function on_start() starts = starts + 1 end\n"
                                    "function took_one_start() local one = starts == 1; starts = 0; return one end\n"
                                    "function tech(name) set_tech(name, 1) end\n";
// The text-entry box's window; the test adds the look controls a content may give it.
constexpr const char* kEditBoxScene =
    R"(<edit_box><object name="window_profile_small_q"><object name="edit_box"/></object></edit_box>)";

// A control of the box that carries one text property.
class cLookControl : public cGameObject
{
public:
    cLookControl(const char* name, const char* property, std::string value) : cGameObject(name), text(std::move(value))
    {
        // The property reads and writes this text, so the box sees the value as if its content had
        // set it.
        GetProperties().BindString(property, &text);
    }
    std::string text;
};

// The game object over content with a main script and the message boxes, and the profile manager on the game's
// own player data in a temporary folder.
class GameNewProfile : public ::testing::Test
{
protected:
    void StartWith(bool withMainScript)
    {
        kit.WriteScene("edit_box", kEditBoxScene);
        if (withMainScript)
            kit.WriteScript("main", kNewProfileScript);
        kit.Start();
        // Player data goes to the temporary folder rather than any real engine directory.
        settings.values = {{"engine_directory", profiles.Str()}};
        Profiles()->SetSettingsStore(&settings);
        Profiles()->Init(CreateGameState, nullptr, cGameState::kGameDataVersion, 0);
        CreateMessageBoxes();
        kit.Step();
        // The edit box must exist, since its look controls are what a new player reads.
        ASSERT_NE(GetEditBox(), nullptr);
        game.emplace();
    }
    void TearDown() override { game.reset(); }
    static cProfileManager* Profiles() { return cProfileManager::GetInstance(); }
    static void AddLook(const char* male, const char* logo)
    {
        // The box's window, named in kEditBoxScene, is where the look controls go.
        cGameObject* window = GetEditBox()->FindChild("window_profile_small_q");
        (new cLookControl("male", "checked", male))->SetParent(window, false);
        (new cLookControl("logo", "logo", logo))->SetParent(window, false);
    }
    bool StartedOnce() const
    {
        // This assumes a main script, so only the tests that write one call it.
        cScriptInterface* script = game->GetMainScript()->GetInterface();
        // took_one_start zeroes its counter, so each check covers the starts since the last one.
        script->CallFunction("took_one_start");
        bool once = false;
        script->GetBoolResult(once);
        return once;
    }

    // The kit destroys the profile manager, which reads the settings, so it goes first.
    TempDir profiles;
    cMapSettingsStore settings;
    cGameLogicKit kit;
    // Declared last, the game is destroyed first, before the kit and the profile manager.
    std::optional<cGame> game;
};

TEST_F(GameNewProfile, ANewPlayerBecomesCurrentTakesTheChosenLookAndStartsTheStory)
{
    StartWith(true);
    struct
    {
        const char* name;
        const char* male;
        const char* logo;
        bool isMale;
        int32_t logoNumber;
        const char* refusal; // the line a logo the game has no number for gives
    } const cases[] = {
        {"Ann", "true", "3", true, 3, nullptr},
        {"Bob", "false", "12", false, 12, nullptr},
        {"Cid", "TRUE", "x7", false, 0, R"(edit_box: logo/logo is "x7", which is no number; the game uses 0)"},
        {"Dee", "", "", false, 0, R"(edit_box: logo/logo is "", which is no number; the game uses 0)"},
        {"Gus", "true", "-4", true, 0, "edit_box: logo/logo is -4, outside 0 to 1000; the game uses 0"},
        {"Hal", "true", "2147483647", true, 0, "edit_box: logo/logo is 2147483647, outside 0 to 1000"},
    };
    for (const auto& player : cases)
    {
        cGameObject* window = GetEditBox()->FindChild("window_profile_small_q");
        // The previous player's controls are removed first, so each player reads only its own
        // values. On the first pass the box has none from its scene.
        delete window->FindChild("male");
        delete window->FindChild("logo");
        AddLook(player.male, player.logo);
        // The ASCII names are widened into char16_t one char at a time.
        const std::u16string name(player.name, player.name + std::char_traits<char>::length(player.name));
        // Stderr is captured around the creation only, since that is where a refused logo is
        // reported.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Profiles()->CreateProfile(name)) << player.name;
        const std::string log = testing::internal::GetCapturedStderr();
        if (player.refusal)
        {
            EXPECT_NE(log.find(player.refusal), std::string::npos) << log;
        }
        EXPECT_EQ(Profiles()->GetCurrentProfileName(), name);
        cGameState* state = cGameState::GetCurrent();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GetName(), name);
        EXPECT_EQ(state->m_bMale, player.isMale) << player.name;
        EXPECT_EQ(state->m_nLogo, player.logoNumber) << player.name;
        EXPECT_TRUE(StartedOnce()) << player.name;
    }
}

TEST_F(GameNewProfile, ABoxWithoutLookControlsKeepsANewPlayersDefaults)
{
    StartWith(true);
    ASSERT_TRUE(Profiles()->CreateProfile(u"Eve"));
    cGameState* state = cGameState::GetCurrent();
    ASSERT_NE(state, nullptr);
    // With no look controls, a new player keeps its defaults: male, logo 0.
    EXPECT_TRUE(state->m_bMale);
    EXPECT_EQ(state->m_nLogo, 0);
    EXPECT_TRUE(StartedOnce());
}

TEST_F(GameNewProfile, WithoutAMainScriptThePlayerIsStillMadeCurrent)
{
    StartWith(false);
    ASSERT_TRUE(Profiles()->CreateProfile(u"Fay"));
    EXPECT_EQ(Profiles()->GetCurrentProfileName(), u"Fay");
    // Without a main script there is no on_start to call, yet the player still becomes current.
    EXPECT_FALSE(game->GetMainScript());
}

TEST_F(GameNewProfile, OnceTheGameIsGoneCreatingAPlayerCallsNobody)
{
    StartWith(true);
    // The game is destroyed first, so nothing answers the creation and no player is selected.
    game.reset();
    ASSERT_TRUE(Profiles()->CreateProfile(u"Gus"));
    EXPECT_TRUE(Profiles()->GetCurrentProfileName().empty()) << "nobody selected the new player";
}

TEST_F(GameNewProfile, SetTechOpensAResearchForTheCurrentPlayerOnly)
{
    StartWith(true);
    ASSERT_TRUE(Profiles()->CreateProfile(u"Hal"));
    cGameState* state = cGameState::GetCurrent();
    ASSERT_NE(state, nullptr);
    // "lift" starts closed at -1, while "hotel" has already reached 2.
    state->m_researchLevels = {{"lift", -1}, {"hotel", 2}};
    // The test's own reference keeps the script when the game object lets its reference go.
    const cScriptHandle main = game->GetMainScript();
    cScriptInterface* script = main->GetInterface();
    for (const char* name : {"lift", "hotel", "cafe"})
    {
        script->AddStringArg(name);
        script->CallFunction("tech");
    }
    // set_tech(name, 1) takes lift from -1 to 0, leaves hotel at 2, and adds cafe at 0.
    EXPECT_EQ(state->m_researchLevels, (std::map<std::string, int32_t>{{"lift", 0}, {"hotel", 2}, {"cafe", 0}}))
        << "closed ones open, a level already reached stays";

    game.reset();
    // The script is still alive through main, but with the game gone its set_tech adds nothing to
    // the state.
    script->AddStringArg("pool");
    script->CallFunction("tech");
    EXPECT_EQ(state->m_researchLevels.count("pool"), 0u) << "the game object is gone, so nobody answers";
}

} // namespace
