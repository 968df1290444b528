#pragma once

#include "engine/core/cFunctor.h"
#include "engine/forms/cModalForm.h"

#include <string>

class cOptionsBackend;

// The modal "Options Menu": screen mode, widescreen, sound and music volume, cursor mode and low quality, plus
// help, support and a few promotional buttons. Every setting is a text value of the configuration store; Show
// reloads every control from it, and each change is written at once and takes effect at once (the device is reset
// for the screen settings; the sound system and the cursor manager follow the keys they bound). Nothing is undone
// when the menu closes: there is no cancel.
//
// Every control is optional. The check boxes fire "on_click" whenever their "checked" property changes, also when
// Show writes it; the handlers compare the new state with the configuration, so those writes change nothing. The
// volume sliders fire "on_change" for every write of "cur", so Show rewrites the volume keys too.
//
// Built on the loading thread (its own subtree only; the opener attaches it through the re-parent queue); Show,
// the handlers and OnInput run on the main thread.
class cGameOptions : public cModalForm
{
public:
    static constexpr int kShownToken = 1000014;
    static constexpr int kSoundChangedToken = 1000021;
    static constexpr int kMusicChangedToken = 1000022;
    static constexpr int kBothChangedToken = 1000023;
    static constexpr int kSupportToken = 1000024;
    static constexpr int kTellAFriendToken = 1000016;
    static constexpr int kSubscribeToken = 1000011;
    static constexpr int kGcOfToken = 1000026;

    // Builds the subtree from the named scene; with a parent it is queued to be attached under it. The backend is
    // what the menu drives outside the configuration (not owned); the game's own when none is given.
    cGameOptions(const std::string& sceneName, cGameObject* parent, cOptionsBackend* backend = nullptr);

    void Show() override;
    // Closing the menu also writes the settings to their files.
    void Hide() override;
    // On a left press over the disabled full-screen box of a small desktop, explains why. Never blocks the
    // children and fires no "on_input".
    bool OnInput() override;

    bool IsSoundChanged() const { return m_bSoundChanged; }
    bool IsMusicChanged() const { return m_bMusicChanged; }

private:
    void BindControls();
    bool IsFullScreen();

    void ShowScreenBoxes();
    void ShowCursorBoxes();
    void ShowSliders();

    void OnFullScreen(cGameObject* box);
    void OnWidescreen(cGameObject* box);
    void OnLowQuality(cGameObject* box);
    void OnSoundVolume(cGameObject* slider);
    void OnMusicVolume(cGameObject* slider);
    void OnVolumeStep(cGameObject* button);
    void OnHardwareCursor(cGameObject* box);
    void OnSystemCursor(cGameObject* box);
    void OnColorCursor(cGameObject* box);
    // The hardware and the system cursor exclude each other: one on switches the other off, box included.
    void OnExclusiveCursor(cGameObject* box, const char* key, const char* otherKey, const char* otherPath);
    void OnHelp(cGameObject* sender);
    void OnToMainMenu(cGameObject* sender);
    void OnClose(cGameObject* sender);
    void OnGcOf(cGameObject* sender);
    void OnSupport(cGameObject* sender);
    void OnTellAFriend(cGameObject* sender);
    void OnSubscribe(cGameObject* sender);

    cFunctorRef* m_pBackToMenuEntry;
    cFunctorRef* m_pHelpEntry;
    cFunctorRef* m_pCloseEntry;
    bool m_bSoundChanged = false;
    bool m_bMusicChanged = false;
    cGameObject* m_pWidescreen = nullptr;
    cOptionsBackend* m_pBackend;
};
