#pragma once

#include <functional>
#include <string>

// The profile code's calls into services that live above it (analytics, graphics device, message boxes, cheat
// mode). Each is connected by the subsystem that owns the service; an empty hook does nothing (or answers false
// and zero), so player data works before and without them.
struct cProfileHooks
{
    // An analytics report by token, without parameters.
    std::function<void(int token)> report;
    // An analytics event by id; paramIndex -1 sends it without a value, else with text in that parameter.
    std::function<void(int eventId, int paramIndex, const std::string& text)> reportEvent;
    // Accumulated play time in seconds.
    std::function<float()> getPlayTime;
    // Re-applies the video mode after the window or widescreen setting changed.
    std::function<void()> resetGraphics;
    // The shared OK message box, by title and text ids.
    std::function<void(const std::string& titleId, const std::string& textId)> showMessage;
    std::function<bool()> isCheatModeEnabled;
    // A player of that name was just created and listed (the game selects it and starts the player's story).
    std::function<void(const std::u16string& name)> onNewProfile;
};
