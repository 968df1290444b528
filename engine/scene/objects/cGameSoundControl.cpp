/*
 * Turns a sound control's numbered properties into cues when it is loaded, and plays the cues as
 * its motion's key time advances. ParseCue splits one property text at its commas, OnLoaded reads
 * the properties in order, and Update plays each cue whose time falls between the previous and the
 * current key time.
 */
#include "engine/scene/objects/cGameSoundControl.h"

#include "engine/core/text/TextUtils.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/motion/cMotionPlayer.h"
#include "engine/scene/neighbours/cSoundService.h"

#include <cstdlib>

cSoundCue cGameSoundControl::ParseCue(const std::string& text)
{
    cSoundCue cue;
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return cue;
    // atof yields 0 for a time that is not a number, so "x, boom" becomes a cue at time 0, which
    // never plays.
    cue.time = static_cast<float>(std::atof(text.substr(0, comma).c_str()));
    std::string name = text.substr(comma + 1);
    TrimString(name);
    const size_t second = name.find(',');
    if (second != std::string::npos)
    {
        std::string flag = name.substr(second + 1);
        TrimString(flag);
        cue.loop = flag == "loop";
        // Blanks before the second comma stay part of the name.
        name.erase(second);
    }
    cue.sound = name;
    return cue;
}

void cGameSoundControl::OnLoaded()
{
    // Reading stops at the first empty text: with "sound1" and "sound3" set but "sound2" missing,
    // only "sound1" is loaded.
    for (int n = 1;; ++n)
    {
        const std::string text = GetPropertyString("sound" + std::to_string(n));
        if (text.empty())
            return;
        m_cues.push_back(ParseCue(text));
    }
}

void cGameSoundControl::Update(float dt)
{
    // The last reading changes only on steps that play, so a pause resumes from it. On the first
    // step nothing plays and the reading stays 0 even while a motion runs. Example: previous 0.5,
    // now 1.0 plays a cue at 1.0 but not one at 0.5.
    const float previous = m_lastTime;
    cGameObject::Update(dt);
    if (!m_bFirstUpdate && IsMotionPlaying())
    {
        const cMotionPlayer* player = GetMotionPlayer();
        const float now = player ? player->GetKeyTime() : 0.0f;
        m_lastTime = now;
        cSoundService& sound = cSceneManager::GetInstance()->GetSound();
        for (const cSoundCue& cue : m_cues)
            if (previous < cue.time && cue.time <= now)
                sound.PlaySound(cue.sound, cue.loop, 0.0f, 1.0f);
    }
    m_bFirstUpdate = false;
}
