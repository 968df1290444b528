#include "game/flow/cEngineStartup.h"

#include "engine/app/input/cInputManager.h"
#include "engine/app/profiles/cProfile.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/shell/cStartParams.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/CheckedNumbers.h"
#include "engine/core/Random.h"
#include "engine/core/resources/ResourcePacking.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/cFrameworkUtils.h"
#include "engine/forms/cRatingPrompt.h"
#include "engine/graphics/device/ProfileGraphicsReset.h"
#include "engine/graphics/device/ResolutionScreenRect.h"
#include "engine/graphics/textures/TextureLoadTest.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/graphics/text/cTextObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/movie/cMoviePlayer.h"
#include "game/buildings/BuildingConfigResearch.h"
#include "game/flow/GameKinds.h"
#include "game/flow/GameMain.h"
#include "game/flow/ToolSwitches.h"
#include "game/flow/cFramePacer.h"
#include "game/flow/cGame.h"
#include "game/flow/cGameSound.h"
#include "game/flow/cGameQuestHost.h"
#include "game/flow/cStartScreen.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/links/cExternalLinks.h"
#include "game/level/ScenarioActionKinds.h"
#include "game/level/cScenarioActionRegistry.h"
#include "game/level/cTaskScript.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/progress/quests/cQuestManager.h"
#include "platform/window/MessageBox.h"
#include "platform/window/cWindowBackend.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr const char* kShortName = "Frostmarrowbay";
constexpr const char* kBuildStamp = __DATE__ " " __TIME__;
constexpr const char* kWindowClass = "fmb";
constexpr const char* kWindowTitle = "Loading...";
constexpr const char* kPlatform = "pc";
constexpr const char* kCursor = "cursor";
constexpr const char* kStartMusic = "track01menu";
// A test hook: whole-program tests switch the frame statistics overlay on through the environment (players get
// the cheat key that comes with the game object).
constexpr const char* kStatisticsHook = "FROSTMARROWBAY_SHOW_STATISTICS";
// A test hook: names the panels (separated by commas) that show on their own once loading is done, one after the
// other, instead of the main menu.
constexpr const char* kPreviewPanelHook = "FROSTMARROWBAY_PREVIEW_PANEL";
// A test hook: names a location that opens as a level once loading is done, instead of the main menu. Without a
// current player, a player is made for it.
constexpr const char* kOpenLevelHook = "FROSTMARROWBAY_OPEN_LEVEL";
const char16_t* const kHookPlayer = u"Level tester";
// A test hook: with the value 1, that player is made before the start screen when none is current, so that a
// whole-program test finds the main menu ready to play.
constexpr const char* kPlayerHook = "FROSTMARROWBAY_PLAYER";
// A test hook: a number from 1 to 10, how much faster than the clock the game's time runs, so that a whole-program
// test plays a level through in minutes on a slow machine.
constexpr const char* kClockScaleHook = "FROSTMARROWBAY_CLOCK_SCALE";
constexpr float kMaxClockScale = 10.0f;
// A test hook: the most frames a second the game draws (1 to 1000), so that a whole-program test's game, drawn in
// software, leaves the processor to the rest of the suite while the test waits for a state.
constexpr const char* kFrameCapHook = "FROSTMARROWBAY_FRAME_CAP";
constexpr float kMaxFrameCap = 1000.0f;
// A test hook: with the value 1, the game window states how many frames it has presented (an X property), so that a
// whole-program test judges only frames drawn after the event it waited for, whatever the machine's load.
constexpr const char* kFrameCountHook = "FROSTMARROWBAY_FRAME_COUNT";
// A test hook: the random generator's seed (0 to 4294967295), so that a run the log names can be played again.
constexpr const char* kSeedHook = "FROSTMARROWBAY_SEED";
constexpr cIntRange kSeeds{0, UINT32_MAX};

std::string LocalizationSource()
{
    return cFrameworkUtils::GetLocalizationFolder("");
}

// A hook that switches something on: set to 1.
bool IsHookOn(const char* hook)
{
    const char* value = std::getenv(hook);
    return value && std::string(value) == "1";
}

// The hook's number when it lies from `low` to `high`; none without the hook, and none with a log line for another
// value.
std::optional<float> NumberHook(const char* hook, float low, float high)
{
    const char* value = std::getenv(hook);
    if (!value)
        return std::nullopt;
    const std::optional<float> number = ReadFloatNumber(value);
    if (number && *number >= low && *number <= high)
        return number;
    LOG_WARNING("%s=\"%s\" is not a number from %g to %g: the hook is left off", hook, value, low, high);
    return std::nullopt;
}

// 1 without the hook or with a value it does not take.
float ClockScaleHook()
{
    const std::optional<float> scale = NumberHook(kClockScaleHook, 1.0f, kMaxClockScale);
    if (scale)
        LOG_INFO("The game's time runs %g times as fast as the clock (%s)", *scale, kClockScaleHook);
    return scale.value_or(1.0f);
}

// The level hook's player, made without the new player's story (the level is what the hook is there for); an
// existing current player is kept.
void MakeHookPlayer()
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    if (profiles->GetCurrentProfile())
        return;
    cProfileHooks& hooks = profiles->GetHooks();
    const auto story = std::exchange(hooks.onNewProfile, nullptr);
    if (profiles->CreateProfile(kHookPlayer))
        profiles->SelectProfile(kHookPlayer);
    hooks.onNewProfile = story;
}

// The game opens on its start screen: the splash logo, the loading screen while the loading thread builds the
// screens, then the main menu's screen.
void StartStartScreen(cGame& game)
{
    if (IsHookOn(kPlayerHook))
        MakeHookPlayer();
    auto* start = new cStartScreen(&GetSceneManager()->GetRoot());
    start->SetLevelStarter(&game);
    start->SetGame(&game);
    if (const char* panel = std::getenv(kPreviewPanelHook))
        start->SetPreviewPanels(panel);
    if (const char* location = std::getenv(kOpenLevelHook))
        start->SetOpenLevel(location, [&game](const std::string& name, cGameForm* mainMenu) {
            MakeHookPlayer();
            game.StartLevel(name, mainMenu);
        });
    start->Start();
}

// The cursor named in "game_config.xml", in the mode the player chose in the options.
void StartCursor()
{
    cCursorManager::GetInstance()->StartCursor(kCursor);
}

// The text renderer places the lines it prints itself (the statistics overlay) in the logical screen.
void GiveTextRendererTheScreen()
{
    cTextRect& rect = CreateGraphicsText()->m_rect;
    cGraphics::GetInstance()->GetScreenRect(rect.left, rect.top, rect.right, rect.bottom);
}

void SaveCurrentProfile()
{
    if (cProfile* profile = cProfileManager::GetInstance()->GetCurrentProfile())
        profile->Save();
}

} // namespace

void cEngineStartup::StartConfigurationAndLog()
{
    cConfig* config = cConfig::GetInstance();
    config->SetText("short_name", kShortName);
    cConfig::SetMessageHook([](const std::string& text, const std::string& title) { ShowErrorMessageBox(title, text); });
    config->Load();
    cLogger::GetInstance()->Open(true);
    LOG_INFO("Version: %s", kBuildStamp);
}

// The seed is in the log, so that any run can be replayed with the hook.
void cEngineStartup::SeedRandom()
{
    uint32_t seed = uint32_t(std::time(nullptr));
    if (const char* value = std::getenv(kSeedHook))
    {
        const std::optional<int64_t> hooked = ReadWholeNumber(value);
        if (hooked && kSeeds.Contains(*hooked))
            seed = uint32_t(*hooked);
        else
            LOG_WARNING("%s=\"%s\" is not a number from 0 to 4294967295: the seed comes from the clock", kSeedHook,
                        value);
    }
    ::SeedRandom(seed);
    ::SeedCosmeticRandom(seed);
    LOG_INFO("The random generator starts from the seed %u (%s replays it)", seed, kSeedHook);
}

bool cEngineStartup::ClaimSingleInstance(const cStartParams& params)
{
    cWin32Application* application = cWin32Application::GetInstance();
    // The single-instance rule is kept per player-data folder, so runs with their own data folder never meet.
    application->SetInstanceScope(GetAppDataFolder());
    return application->ClaimSingleInstance(params, kWindowClass);
}

bool cEngineStartup::CreateMainWindow(const cStartParams& params)
{
    // The sound device opens on a thread of its own while the window starts SDL and the OpenGL driver, which
    // takes most of the time before the first frame.
    cSoundSystem::OpenBackendAhead();
    cWin32Application* application = cWin32Application::GetInstance();
    if (!application->CreateMainWindow(params, kWindowClass, kWindowTitle))
        return false;
    if (IsHookOn(kFrameCountHook))
    {
        LOG_INFO("The window states the frames it has presented (%s)", kFrameCountHook);
        application->GetWindowBackend()->PublishFrameCount();
    }
    return true;
}

void cEngineStartup::CreateGraphics()
{
    // The graphics object comes first, like the device it stands for: the resource kinds it owns must be known
    // before the sources are read.
    cGraphics::GetInstance()->SetScreenRect(0, 0, 1024, 768);
    InstallResolutionScreenRect();
    InstallProfileGraphicsReset();
}

void cEngineStartup::CreateProfileManager()
{
    cProfileManager::GetInstance()->GetListenerRegistry().SetDefaultWindowed(true);
}

void cEngineStartup::CreateDevice()
{
    // The configured mode: the saved choice, else a window of the default size (a new player's mode); a player's own
    // screen settings are applied when the player is read and change nothing when they agree.
    cGraphics* graphics = cGraphics::GetInstance();
    if (graphics->CreateDevice(graphics->GetConfiguredMode()))
        graphics->PresentClearedFrame();
}

void cEngineStartup::StartInput()
{
    // Game controllers stay off: the game is played with the keyboard and the mouse.
    cInputManager::GetInstance()->Init(false);
}

void cEngineStartup::StartScripts()
{
    // The kind "script" must be known before the sources are read.
    cScriptServer::GetInstance();
}

void cEngineStartup::StartScene()
{
    // The resource kind "ogv" and the object kinds "movie_player" and "ogv_movie_player"; the scene manager is
    // made on the way and registers the scene resource kind.
    InitMoviePlayer("", 0.0f);
    // The scene's sound service lives as long as the program's main function.
    static cGameSound sound;
    cSceneManager::GetInstance()->SetSound(&sound);
    // The quests' script functions must be known before any script state is made.
    cQuestManager* quests = GetQuestManager();
    quests->SetHost(std::make_unique<cGameQuestHost>());
    cSceneManager::GetInstance()->SetQuests(quests);
    // The task functions too; the levels' own functions go through it.
    cTaskScript::GetInstance();
    RegisterGameKinds();
    // Models made from here on load their textures when first prepared or drawn, not as they are made: a building
    // placed in a level costs no texture reads until it shows.
    cSceneManager::GetInstance()->SetLoadTexturesAtOnce(false);
}

void cEngineStartup::StartTextAndSound()
{
    // The kind "text_resource" before the sources are read.
    cTextManager::GetInstance();
    // Opens the sound device (the game runs silently without one), registers the kind "sound" and starts the
    // sound service thread.
    cSoundSystem::GetInstance();
}

void cEngineStartup::AddResourceSources()
{
    // A later source overrides the names of an earlier one.
    cResourceManager* resources = cResourceManager::GetInstance();
    resources->AddResourceFile("data");
    resources->AddResourceFile(LocalizationSource());
    resources->AddResourceFile("splash");
    // The links and the source "fsdata" come after the content, before the players.
    cExternalLinks::GetInstance()->Init();
}

void cEngineStartup::StartProfiles()
{
    // The research names a player's levels are seeded with come from the building configuration.
    ResearchButtonsSlot().Set(&BuildingConfigResearch());
    // The rating prompt is the shared listener 0: it must be known before the list is read to get its block.
    GetRatingPrompt();
    cProfileManager::GetInstance()->Init(CreateGameState, nullptr, cGameState::kGameDataVersion, 0);
}

int cEngineStartup::RunTool(const cToolSwitches& switches)
{
    if (switches.tool == eTool::Pack)
        return PackResourceSources(LocalizationSource(), switches.compress) ? 0 : kExitToolFailed;
    RunTextureLoadTest();
    return 0;
}

void cEngineStartup::StartDialogs()
{
    // Reads the dialog script and registers the script functions that show dialogs, documents and movies.
    cDialogManager::GetInstance();
}

void cEngineStartup::RegisterScenarioActions()
{
    ::RegisterScenarioActions(cScenarioActionRegistry::GetInstance());
}

void cEngineStartup::StartEngine()
{
    // Texts, fonts, store values and cursors; the engine cannot start without them.
    cFrameworkUtils::InitEngine(kPlatform);
}

void cEngineStartup::RunGame()
{
    cGame game;
    StartStartScreen(game);
    GiveTextRendererTheScreen();
    MakeDefaultGameCamera(GetSceneManager()->GetScreenCamera());
    StartCursor();
    // The start screen's music, from the first frame on.
    PlayMusic(FindMusic(kStartMusic));
    game.SetShowStatistics(IsHookOn(kStatisticsHook));
    game.SetClockScale(ClockScaleHook());
    std::optional<cFramePacer> pacer;
    if (const std::optional<float> cap = NumberHook(kFrameCapHook, 1.0f, kMaxFrameCap))
    {
        LOG_INFO("The game draws at most %g frames a second (%s)", *cap, kFrameCapHook);
        pacer.emplace(game, *cap);
    }
    cWin32Application::GetInstance()->RunGame(pacer ? static_cast<cGameInterface*>(&*pacer) : &game);
    SaveCurrentProfile();
}

void cEngineStartup::SaveConfiguration()
{
    cConfig::GetInstance()->Save();
}
