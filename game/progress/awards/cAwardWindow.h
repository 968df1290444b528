#pragma once

#include "engine/core/cFunctor.h"
#include "engine/forms/cModalForm.h"

#include <cstdint>
#include <deque>

class cAwardRoom;
class cHintController;

// The award-received window (modal form "award_receive" over the scene "window_awards"), shown over the award
// room: one award of "awards" visible with its description, the sound "award"; "parent/ok" sends the award flying
// into the room. There is one, reachable through GetAwardWindow.
//
// Awards presented while one is still on show (the window open or its award in flight) wait their turn and come
// in the order they were presented, each after the one before has landed. The close handler of a presentation
// goes to the room when the player confirms, and the window lets go of it then: a handler is handed on once.
class cAwardWindow : public cModalForm
{
public:
    static constexpr const char* kName = "award_receive";
    static constexpr const char* kScene = "window_awards";
    static constexpr const char* kSound = "award";

    // Attached under the parent through the scene's queue; becomes the award window.
    explicit cAwardWindow(cGameObject* parent);
    ~cAwardWindow() override;

    void SetRoom(cAwardRoom* room);
    cAwardRoom* GetRoom() const { return m_pRoom; }
    // Presents award 1 to 11 (others are refused with a log line), and after it the cup of all cups when this award
    // brought it. An award already on show or waiting is not presented again.
    void FillAward(int32_t id);
    // Presents the award; the handler runs when the player closes the room after it.
    void ShowAward(const cFunctorRef& closeHandler, int32_t id);
    void SetHintController(cHintController* hints) { m_pHints = hints; }
    void OnOkClick(cGameObject*);
    void OnClosed() override;

    // The awards waiting for their turn.
    const std::deque<int32_t>& GetWaiting() const { return m_waiting; }
    // The award on show (0 when none).
    int32_t GetShownAward() const { return m_shown; }
    // The window or the room it presents into shows: a screen under them waits for the player, who can only click
    // these two.
    bool IsOnScreen() const;

private:
    bool IsBusy() const;
    // Presents the award now, or after those on show and waiting.
    void Enqueue(int32_t id);
    // The awards on show and waiting are held already, but stand on the room's shelf only once they have landed.
    void KeepOffShelf(int32_t id);
    void Present(int32_t id);
    void OnLanded(cGameObject*);

    cAwardRoom* m_pRoom = nullptr;
    cFunctorRef m_closeHandler;
    cHintController* m_pHints = nullptr;
    std::deque<int32_t> m_waiting;
    int32_t m_shown = 0;
};

// The award window, or null before it is built.
cAwardWindow* GetAwardWindow();
