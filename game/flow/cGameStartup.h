#pragma once

struct cStartParams;
struct cToolSwitches;

// The game's start-up as a fixed sequence of steps. Every service is a singleton made on first use, and later
// services read what earlier ones set up, so the order is the contract: the configuration before the log, the
// window before the device, the device before the input and the scene, the resource kinds before the sources
// are read, the sources before the players' files, the players before the engine's texts and fonts. Run holds
// the order and the ways out; the steps are virtual so that a test can record them.
class cGameStartup
{
public:
    virtual ~cGameStartup() = default;

    // The whole start, the game and its end; returns the process exit code (GameMain.h).
    int Run(const cStartParams& params);

protected:
    // The single-instance lock of the player-data folder. False when another instance holds it: that one was
    // asked to come to the front, and this start must leave every file of it alone.
    virtual bool ClaimSingleInstance(const cStartParams& params) = 0;
    // The configuration (it finds the profile folder), then the log in that folder with its version line.
    virtual void StartConfigurationAndLog() = 0;
    virtual void SeedRandom() = 0;
    // False when no window could be made.
    virtual bool CreateMainWindow(const cStartParams& params) = 0;
    // The graphics object with its logical screen and the kinds it owns.
    virtual void CreateGraphics() = 0;
    // The profile manager, before the device: new players start windowed.
    virtual void CreateProfileManager() = 0;
    virtual void CreateDevice() = 0;
    virtual void StartInput() = 0;
    virtual void StartScripts() = 0;
    // The scene manager with its object kinds (movies, particles, forms) and its sound service.
    virtual void StartScene() = 0;
    virtual void StartTextAndSound() = 0;
    virtual void AddResourceSources() = 0;
    // Reads the player list and the current player.
    virtual void StartProfiles() = 0;
    // Runs the tool; returns the exit code.
    virtual int RunTool(const cToolSwitches& switches) = 0;
    // The dialogs manager, before any script state is made.
    virtual void StartDialogs() = 0;
    // The scenario action kinds that levels create from their events.
    virtual void RegisterScenarioActions() = 0;
    // Texts, configuration values, fonts and cursors from the game configuration.
    virtual void StartEngine() = 0;
    // Makes the game object, the camera and the cursor, runs the frame loop until the game quits, saves the
    // current player and lets the game object go.
    virtual void RunGame() = 0;
    virtual void SaveConfiguration() = 0;
};
