#pragma once

#include <string>

// What the options menu changes outside the configuration store: the graphics device and its textures, the
// cursor, the application window, the shared OK box and the files the settings are kept in. The game uses
// cGameOptionsBackend; tests record the calls.
class cOptionsBackend
{
public:
    virtual ~cOptionsBackend() = default;

    // False for a desktop that is not both wider than 800 and higher than 600 pixels: it always runs full screen.
    virtual bool IsDesktopAbove800x600() = 0;
    // The current mode has the desktop's aspect, so a widescreen choice makes no difference.
    virtual bool IsNativeAspect() = 0;
    // The window's size for a player who never chose one (what the full-quality screen goes back to).
    virtual void GetDefaultWindowSize(int& width, int& height) = 0;
    // Resets the device to the configured video mode (the one the "video.*" keys hold).
    virtual void ResetDevice() = 0;
    // Chooses the texture format (compressed when not allowed) and reloads the textures when it changes.
    virtual void SetHighQualityTextures(bool allowed) = 0;
    virtual void SetHardwareCursor(bool on) = 0;
    virtual void ShowWindow(bool visible) = 0;
    // The shared OK box with the localized title and text of the two text keys.
    virtual void ShowText(const std::string& titleKey, const std::string& textKey) = 0;
    // Writes the configuration file and the current player's file (it keeps its own copy of the screen, sound
    // and cursor settings), so the settings outlive a program that is killed rather than quit.
    virtual void SaveSettings() = 0;
};
