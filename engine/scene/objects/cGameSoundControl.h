#pragma once

#include "engine/scene/cGameObject.h"

#include <string>
#include <vector>

// One timed sound of a sound control: played once (or looping) when the motion's clock passes its time.
struct cSoundCue
{
    float time = 0.0f;
    bool loop = false;
    // Empty: the cue plays nothing.
    std::string sound;
};

// The object kind "sound_control": plays sounds at time marks of its motion. The cues come from the properties
// "sound1", "sound2", ... (up to the first one missing), each "time, sound name" or "time, sound name, loop". While
// a motion plays in its subtree, the clock is the key time of its own motion player, and every cue whose time lies
// after the clock's last reading and at or before the new one plays through the scene's sound service. A cue at
// time 0 therefore never plays, and a looping motion that wraps plays nothing on that step.
class cGameSoundControl : public cGameObject
{
public:
    using cGameObject::cGameObject;

    const char* GetTypeName() const override { return "sound_control"; }
    void OnLoaded() override;
    void Update(float dt) override;

    // The cue a property text describes: "time, name[, loop]"; a text without a comma is a cue of time 0 without a
    // sound.
    static cSoundCue ParseCue(const std::string& text);

    const std::vector<cSoundCue>& GetCues() const { return m_cues; }

private:
    std::vector<cSoundCue> m_cues;
    float m_lastTime = 0.0f;
    bool m_bFirstUpdate = true;
};
