#pragma once

#include "engine/forms/cModalForm.h"

#include <string>

// What the hidden-object and the card game share: a modal window built from the compiled scene of its name, the
// buttons "back/interface/skip" (the game ends at once, without "win") and "back/interface/menu" (the game's main
// menu), the finished flag, the wait for "win" before the window hides itself, the dialogs' busy flag and the close
// callback. The callback is invoked with the window as argument when the window closes: once per game, since only
// a finished game in its working state hides. A window may be shown again for another game.
class cMiniGameWindow : public cModalForm
{
public:
    static constexpr const char* kSkipButton = "back/interface/skip";
    static constexpr const char* kMenuButton = "back/interface/menu";
    static constexpr const char* kWin = "win";

    // The two games give the busy flag back at different moments.
    enum eBusyUntil
    {
        BUSY_UNTIL_HIDDEN,
        BUSY_UNTIL_CLOSED,
    };

    cMiniGameWindow(const std::string& name, const cFunctorRef& onClosed, eBusyUntil busyUntil, cGameObject* parent);
    ~cMiniGameWindow() override;

    // The window appears, the dialogs turn busy and a new game begins.
    void Show() override;
    void Hide() override;
    void OnStateChanged(uint32_t state) override;

    bool IsFinished() const { return m_bFinished; }
    // What the skip button does: the game is over without "win"; the window hides in its next working update.
    void Skip() { m_bFinished = true; }

protected:
    // The motion and the model animation of that name over the object's subtree.
    static void PlayBoth(cGameObject& object, const std::string& name);
    static bool IsPlayingEither(const cGameObject& object, const std::string& name);
    // The game is won: finished, and the window plays "win".
    void Win();
    void SetFinished(bool finished) { m_bFinished = finished; }
    // Once finished, the window hides as soon as it works and "win" has stopped. True while finished: a finished
    // game takes no more moves.
    bool UpdateFinished();
    // The left button went down in this frame.
    static bool IsClick();

private:
    void OnSkip(cGameObject*) { Skip(); }
    void OnMenu(cGameObject*);
    void LogSkipButton() const;
    static void SetHostBusy(bool busy);

    cFunctorRef m_onClosed;
    eBusyUntil m_busyUntil;
    bool m_bFinished = false;
};
