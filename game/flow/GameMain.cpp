#include "game/flow/GameMain.h"

#include "engine/app/ProgramEntry.h"
#include "engine/app/cInputManager.h"
#include "engine/app/cProfile.h"
#include "engine/app/cProfileManager.h"
#include "engine/app/cStartParams.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/FileSystem.h"
#include "engine/core/ResourcePacking.h"
#include "engine/core/StringEncoding.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "engine/core/cResourceManager.h"
#include "engine/core/cScriptServer.h"
#include "engine/core/cTextManager.h"
#include "engine/forms/cFrameworkUtils.h"
#include "engine/forms/cGameApiButton.h"
#include "engine/forms/cRatingPrompt.h"
#include "engine/graphics/ProfileGraphicsReset.h"
#include "engine/graphics/ResolutionScreenRect.h"
#include "engine/graphics/cCamera.h"
#include "engine/graphics/cGraphics.h"
#include "engine/particles/cGameEmitter.h"
#include "engine/particles/cGamePSystem.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/movie/cMoviePlayer.h"
#include "game/flow/cGame.h"
#include "game/flow/cGameSound.h"
#include "game/flow/cStartScreen.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/buildings/cBuildingConfig.h"
#include "game/progress/cGameState.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/MessageBox.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kShortName = "Frostmarrowbay";
constexpr const char* kBuildStamp = __DATE__ " " __TIME__;
constexpr const char* kPlatform = "pc";
constexpr const char* kCursor = "cursor";
// A test hook: whole-program tests switch the frame statistics overlay on through the environment (players get
// the cheat key that comes with the game object).
constexpr const char* kStatisticsHook = "FROSTMARROWBAY_SHOW_STATISTICS";

// The configuration comes first (it finds the profile folder), then the log that lives in that folder.
void StartConfigurationAndLog()
{
    cConfig* config = cConfig::GetInstance();
    config->SetText("short_name", kShortName);
    cConfig::SetMessageHook([](const std::string& text, const std::string& title) { ShowErrorMessageBox(title, text); });
    config->Load();
    cLogger::GetInstance()->Open(true);
    LOG_INFO("Version: %s\n", kBuildStamp);
}

// What a quit saves: the current player's profile with the saved game, then the configuration. Destroying the
// profile manager does not save, so the game does it on every way out.
void SaveForQuit()
{
    if (cProfileManager::IsCreated())
    {
        if (cProfile* profile = cProfileManager::GetInstance()->GetCurrentProfile())
            profile->Save();
    }
    cConfig::GetInstance()->Save();
}

// The display went away under the game. Nothing is torn down (the connection is dead): only what a quit saves
// is saved, and the log says why the game ended.
void RescueOnDisplayLost()
{
    LOG_ERROR("The connection to the display was lost; saving the player and the configuration and ending the game");
    SaveForQuit();
    cLogger::GetInstance()->Close();
}

std::string LocalizationSource()
{
    return cFrameworkUtils::GetLocalizationFolder("");
}

// The content sources; a later one overrides the names of an earlier one.
void AddResourceSources()
{
    cResourceManager* resources = cResourceManager::GetInstance();
    resources->AddResourceFile("data");
    resources->AddResourceFile(LocalizationSource());
    resources->AddResourceFile("splash");
}

bool IsStatisticsHookSet()
{
    const char* value = std::getenv(kStatisticsHook);
    return value && std::string(value) == "1";
}

bool HasSwitch(const std::vector<std::string>& tokens, const char* name)
{
    return std::find(tokens.begin(), tokens.end(), name) != tokens.end();
}

// The tool switches: each runs its tool and ends the program without opening the game.
bool RunToolSwitch(const std::string& commandLine)
{
    std::vector<std::string> tokens;
    SplitCommandLine(tokens, commandLine);
    if (!HasSwitch(tokens, "-pack"))
        return false;
    PackResourceSources(LocalizationSource(), HasSwitch(tokens, "-compress"));
    return true;
}

// The game opens on its start screen: the splash logo, the loading screen while the loading thread builds the
// screens, then the main menu's screen.
void StartStartScreen()
{
    auto* start = new cStartScreen(&GetSceneManager()->GetRoot());
    start->Start();
}

// The cursor named in "game_config.xml", shown as the hardware cursor; the options switch it to the drawn one.
void StartCursor()
{
    cCursorManager* cursors = cCursorManager::GetInstance();
    cursors->SetCursor(kCursor);
    cursors->Show(true);
    cursors->SetHardwareCursor(true);
    cursors->SetupCamera();
}

// The players: new ones start windowed; the stored current player is loaded and becomes the current game state.
void StartProfiles()
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    profiles->GetListenerRegistry().SetDefaultWindowed(true);
    // The research names a player's levels are seeded with come from the building configuration.
    SetResearchButtonsGetter([]() -> cResearchButtons* { return cBuildingConfig::GetInstance(); });
    // The rating prompt is the shared listener 0: it must be known before the list is read to get its block.
    GetRatingPrompt();
    profiles->Init(CreateGameState, nullptr, cGameState::kGameDataVersion, 0);
}

} // namespace

int GameMain(const cStartParams& params)
{
    StartConfigurationAndLog();
    SetDisplayLostRescue(RescueOnDisplayLost, kExitDisplayLost);
    cWin32Application* application = cWin32Application::GetInstance();
    // The single-instance rule is kept per player-data folder, so runs with their own data folder never meet.
    application->SetInstanceScope(GetAppDataFolder());
    if (!application->CreateMainWindow(params, "fmb", "Loading..."))
    {
        // Another instance was brought to the front: a normal end. No window at all is a failure the shell
        // and scripts must see.
        SaveForQuit();
        return application->IsOtherInstanceRunning() ? 0 : kExitWindowFailed;
    }
    // The graphics object comes first, like the device it stands for: the resource kinds it owns must be known
    // before the sources are read. The device itself is made once the tools are out of the way: they draw nothing.
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetScreenRect(0, 0, 1024, 768);
    // Game controllers stay off: the game is played with the keyboard and the mouse.
    cInputManager::GetInstance()->Init(false);
    // Their resource kinds ("text_resource", "script") must be known before the sources are read.
    cTextManager::GetInstance();
    cScriptServer::GetInstance();
    // Opens the sound device (the game runs silently without one), registers the kind "sound" and starts the
    // sound service thread.
    cSoundSystem::GetInstance();
    InstallResolutionScreenRect();
    InstallProfileGraphicsReset();
    // The scene manager registers the scene resource kind, so it too comes before the sources. Its sound service
    // lives as long as the program's main function.
    static cGameSound sound;
    cSceneManager::GetInstance()->SetSound(&sound);
    // The resource kinds "emitter" and "particle" and the object kinds "emitter" and "psystem" live with the
    // particle systems, above the scene.
    RegisterEmitterKinds();
    RegisterParticleKinds();
    // "api_button" acts through the promotional links and the rating prompt, which live with the forms.
    RegisterFormKinds();
    // The resource kind "ogv" and the object kinds "movie_player" and "ogv_movie_player".
    InitMoviePlayer("", 0.0f);
    AddResourceSources();
    if (RunToolSwitch(params.commandLine))
        return 0;
    // Reads the dialog script and registers the script functions that show dialogs, documents and movies, before
    // any script state is made.
    cDialogManager::GetInstance();
    graphics->CreateDevice(graphics->GetConfiguredMode());
    StartProfiles();
    // Texts, fonts, store values and cursors; the engine cannot start without them.
    cFrameworkUtils::InitEngine(kPlatform);
    MakeDefaultGameCamera(GetSceneManager()->GetScreenCamera());
    StartCursor();
    StartStartScreen();
    cGame game;
    // The start screen's music, from the first frame on.
    PlayMusic(cSoundHandle("track01menu"));
    game.SetShowStatistics(IsStatisticsHookSet());
    application->RunGame(&game);
    SaveForQuit();
    return 0;
}
