#pragma once

#include "engine/forms/cModalForm.h"
#include "game/flow/dialogs/DialogScript.h"
#include "game/flow/dialogs/cScriptCallback.h"

#include <cstddef>
#include <string>
#include <vector>

// The modal window that plays one dialog of the dialog script. Its scene (the compiled scene named like the
// dialog) holds the speakers as direct children, each with a child "text" and the animations and motions "show"
// and "hide"; the window itself has "start" and the animations that "animation" commands name.
//
// The steps run in order: a line shows its speaker (hiding the previous one) with the text and stays until the
// player clicks, once the speaker has finished appearing, or for ten seconds; commands run on at once, except
// "wait" (until the last command's animation and sound have stopped) and "wait_click" (until a click). When every
// step has run and the last line is done (clicked away or its time up) the window hides and calls the script back.
// While another modal window covers it, its time stands still.
class cDialogPlayer : public cModalForm
{
public:
    // Seconds a line stays without a click.
    static constexpr float kLineTime = 10.0f;

    cDialogPlayer(const std::string& name, cScriptCallback callback, std::vector<cDialogStep> steps,
                  cGameObject* parent);
    ~cDialogPlayer() override;

    void PrepareInput() override;
    bool OnInput() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;
    void OnStateChanged(uint32_t state) override;

    void RunStep(const cDialogStep& step);

    cGameObject* GetSpeaker() const { return m_pSpeaker; }
    bool IsWaiting() const { return m_bWaiting; }
    float GetTimer() const { return m_timer; }

private:
    // The speaker's "show" and "hide" (both its motion and its model animation).
    static void PlayOn(cGameObject* object, const std::string& name);
    void Speak(const cDialogStep& step);
    void RunCommand(const cDialogStep& step);
    // A click may advance: a "wait_click" is in force, or the speaker has finished appearing.
    bool IsReadyForClick() const;
    // The last "animation" command's animation or motion, or the last "sound", still plays.
    bool IsWaitBusy() const;

    std::vector<cDialogStep> m_steps;
    size_t m_next = 0;
    cGameObject* m_pSpeaker = nullptr;
    bool m_bAdvance = false;
    bool m_bWaiting = false;
    bool m_bWaitForClick = false;
    std::string m_waitAnimation;
    std::string m_stepSound;
    float m_timer = 0.0f;
    cScriptCallback m_callback;
    bool m_bInputSeen = false;
};
