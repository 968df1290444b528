#pragma once

#include "engine/core/cThread.h"
#include "engine/forms/cGameForm.h"

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class cLogoForm;

// The form on screen while the game builds its screens, and the loading thread that builds them. The thread first
// creates the shared message boxes, then runs the derived screen's LoadStage again and again until the derived
// screen calls SetDone; the main thread meanwhile draws the form and moves its progress animation ("loading")
// toward the reported progress at one second of animation per second, never ahead of the work. Splash logos may
// come first (AddSplashLogos). When the bar has reached its end and no logo is on screen the form disappears; once
// it has closed (faded out completely) it fires "on_complete", deletes its logos, joins the thread once the scene
// lock is free, and deletes itself. When loading ended while the logos showed, the form never shows: it closes as
// the last logo goes. Either way the next screen comes to a clear screen. Closing the window while loading stops
// the thread and ends the program.
//
// Threads: the loading thread runs RunStage (and so LoadStage). It builds objects detached from the scene and
// attaches them only through the scene manager's re-parent queue; GPU objects are made by the main thread at their
// first use. The done flag and the progress are atomics; the logos' on-screen flags too. Everything else (showing,
// updating, hiding, deleting, OnLoaded) runs on the main thread, which also is the only one to stop the thread.
//
// Ownership: the screen is made with new and belongs to its parent (or to the scene once queued); it deletes
// itself when closed. The logo forms belong to the scene; the screen only lists them.
class cLoadingScreen : public cGameForm, public cThread
{
public:
    using tLogoList = std::vector<std::pair<std::string, std::string>>; // (logo scene, texture)

    static constexpr const char* kProgressAnimation = "loading";

    // Hidden, named "loading", under the parent; the thread is made suspended (Resume it once the screen and its
    // logos are built); the window's close button stops loading and quits.
    explicit cLoadingScreen(cGameObject* parent);
    ~cLoadingScreen() override;

    // On the main thread, once, before the thread is resumed: the screen's scene ("game_loading") when asked, then
    // the logo chain, shown from the last pair to the first; the first logo shows the screen as it disappears.
    // Without logos the screen appears at the next scene update. BLACK_SECONDS: how long the player has already
    // looked at a black window, which the first logo's fade from black counts as its own beginning.
    void AddSplashLogos(bool loadScene, const tLogoList& logos, float blackSeconds = 0.0f);

    void Show() override;
    void Update(float dt) override;
    void SelectState(uint32_t state) override;

    // One step of the loading thread; false ends the thread: loading is done and no logo is on screen.
    bool RunStage();
    // The window's close button while loading.
    void OnCloseRequest(uintptr_t);

    // What the main thread does per update to leave the processor to the loading thread (10 ms asleep by default).
    void SetPause(std::function<void()> pause) { m_pause = std::move(pause); }

    bool IsDone() const { return m_bDone.load(); }
    float GetStageProgress() const { return m_stageProgress.load(); }
    float GetShownProgress() const { return m_shownProgress; }
    float GetProgressLength() const { return m_progressLength; }
    bool AreBoxesCreated() const { return m_bBoxesCreated.load(); }
    const std::vector<cLogoForm*>& GetLogos() const { return m_logos; }

protected:
    // One loading stage, on the loading thread.
    virtual void LoadStage() = 0;
    // Once, on the main thread, when the done flag is first seen set. The close button is the derived screen's
    // to bind again here.
    void OnLoaded() override = 0;

    // From the stages: the last stage has run / the fraction of the work done (0 to 1).
    void SetDone() { m_bDone.store(true); }
    void SetStageProgress(float progress) { m_stageProgress.store(progress); }

    bool Step() override;

private:
    void InstallCloseHandler();
    bool AreLogosHidden() const;
    void ShowOnQueue(uintptr_t);
    // Loading is done before the screen could show: it stays out of sight, updated, until it closes.
    void PassOver();
    // Joins the thread and asks for the screen's deletion; outside the scene lock.
    void FinishClosing(uintptr_t);
    // The progress animation at the shown progress.
    void PoseProgress();

    cFunctorRef& m_onComplete;
    std::vector<cLogoForm*> m_logos;
    float m_progressLength = 0.0f;
    float m_shownProgress = 0.0f;
    bool m_bLoadedNotified = false;
    bool m_bPassedOver = false;
    std::atomic<bool> m_bBoxesCreated{false};
    std::atomic<bool> m_bDone{false};
    std::atomic<float> m_stageProgress{0.0f};
    std::function<void()> m_pause;
};
