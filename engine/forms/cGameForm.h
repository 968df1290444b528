#pragma once

#include "engine/core/cFunctor.h"
#include "engine/scene/cGameObject.h"

#include <cstdint>
#include <string>
#include <string_view>

// The window of the system: a scene object that appears, works and disappears by playing the named model
// animations and keyframe motions ("appear", "working", "disappear") of its subtree, plays a sound when shown and when hidden, may
// start a music track when shown, and tells subclasses about every change of state (OnStateChanged). A form does
// not load its own content: the code that builds a screen loads a compiled scene into it, names its sounds and
// binds its buttons' events. A new form is hidden.
class cGameForm : public cGameObject
{
public:
    enum eState : uint32_t
    {
        STATE_HIDDEN = 0,
        STATE_APPEAR = 1,
        STATE_WORKING = 2,
        STATE_DISAPPEAR = 3,
        STATE_CLOSED = 4,
    };

    explicit cGameForm(std::string name, cGameObject* parent = nullptr);

    // The subtree first, then at most one step of the state machine.
    void Update(float dt) override;

    // Appear sound, music (when set), then the appear state.
    virtual void Show();
    // Disappear sound, then the disappear state, whatever the current state: a hidden form shows its disappear
    // animation and closes again.
    virtual void Hide();
    // An unknown state is logged and changes nothing. Subclasses that override it call the base first.
    virtual void SelectState(uint32_t state);
    // True once the state may end: appear and disappear end when their animation and motion have finished or
    // neither was found; working ends only when a working animation or motion was found and every animation and
    // motion of the subtree has stopped.
    virtual bool UpdateAppear(float dt);
    virtual bool UpdateWorking(float dt);
    virtual bool UpdateDisappear(float dt);
    virtual void OnClosed() {}
    virtual void OnStateChanged(uint32_t) {}

    // Binds the handler to the event of the descendant at the "/" path; nothing when the path leads nowhere.
    void SetChildEventHandler(std::string_view path, std::string_view event, const cFunctorRef& handler);
    // Binds the handler to the event of the first descendant of that name; false when there is none.
    bool SetDescendantEventHandler(std::string_view name, std::string_view event, const cFunctorRef& handler);

    uint32_t GetState() const { return m_state; }
    // Sounds by resource name; empty plays nothing.
    void SetAppearSound(std::string sound) { m_appearSound = std::move(sound); }
    void SetDisappearSound(std::string sound) { m_disappearSound = std::move(sound); }
    void SetMusic(std::string music) { m_music = std::move(music); }
    // Transient forms delete themselves once closed.
    void SetDeleteWhenClosed(bool on) { m_bDeleteWhenClosed = on; }
    // The working state never ends by itself (a working animation that ends does not close the form).
    void SetKeepWorking(bool on) { m_bKeepWorking = on; }
    // A layered form draws above every layered form shown before it, from Show until it is closed or hidden (a
    // layer of the scene's renderer), whatever sort values their scenes give them.
    void SetLayered(bool on) { m_bLayered = on; }
    bool IsStateAnimationFound() const { return m_bStateAnimationFound; }

protected:
    // The working state plays only its motion, not a model animation of that name.
    void SetWorkingMotionOnly(bool on) { m_bWorkingMotionOnly = on; }

private:
    // The state's animation and motion have stopped, or neither was found when the state began.
    bool StateAnimationDone(const std::string& name) const;
    bool IsStatePlaying(const std::string& name) const;
    // Starts the state's animation and motion over the subtree; true when something of that name now plays.
    bool PlayStateAnimation(const std::string& name);

    std::string m_appearSound;
    std::string m_disappearSound;
    std::string m_music;
    uint32_t m_state = STATE_HIDDEN;
    bool m_bDeleteWhenClosed = false;
    bool m_bKeepWorking = false;
    bool m_bStateAnimationFound = false;
    bool m_bWorkingMotionOnly = false;
    bool m_bLayered = false;
};
