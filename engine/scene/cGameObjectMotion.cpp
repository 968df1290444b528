// The keyframe-motion operations of cGameObject: the object's own player, and the operations over its subtree,
// which visit the object, then its children in list order, and act on every visited motion player (an object
// without one is skipped but its children are not).

#include "engine/scene/cGameObject.h"
#include "engine/scene/motion/cMotionPlayer.h"

#include <algorithm>

namespace {

// Depth-first and pre-order, like the other subtree operations, with no visibility check: hidden
// children and their subtrees are acted on too.
template <class Action>
void ForEachPlayer(const cGameObject& object, const Action& action)
{
    if (cMotionPlayer* player = object.GetMotionPlayer())
        action(*player);
    for (const cGameObject* child : object.GetChildren())
        ForEachPlayer(*child, action);
}

// Follows only children whose own visible byte is set.
template <class Test>
bool AnyVisiblePlayer(const cGameObject& object, const Test& test)
{
    // The starting object's own player is tested whatever its visible byte is. A hidden child is
    // skipped along with its whole subtree.
    if (cMotionPlayer* player = object.GetMotionPlayer(); player && test(*player))
        return true;
    for (const cGameObject* child : object.GetChildren())
        if (child->IsVisible() && AnyVisiblePlayer(*child, test))
            return true;
    return false;
}

// Starts at 0, so a subtree without any players, or with values only at or below 0, yields 0.
template <class Value>
float MaxOverPlayers(const cGameObject& object, const Value& value)
{
    float result = 0.0f;
    ForEachPlayer(object, [&](cMotionPlayer& player) { result = std::max(result, value(player)); });
    return result;
}

bool IsCurrent(const cMotionPlayer& player, const std::string& name)
{
    // The name is compared only when the player has a current range.
    return player.HasCurrentRange() && player.GetCurrentName() == name;
}

} // namespace

void cGameObject::SetMotion(const std::string& reference)
{
    m_motionName = reference;
    // Replaces any earlier player, which the unique pointer then destroys. The new player is built
    // on this object's node.
    m_pMotion = std::make_unique<cMotionPlayer>(m_node, reference);
}

// With recursive false, only this object's own player captures its base. Otherwise this object
// captures first, then each child's subtree in turn.
void cGameObject::CaptureMotionBase(bool recursive)
{
    if (m_pMotion)
        m_pMotion->CaptureBase();
    if (recursive)
        for (cGameObject* child : m_children)
            child->CaptureMotionBase(true);
}

bool cGameObject::IsMotionPlaying() const
{
    return AnyVisiblePlayer(*this, [](cMotionPlayer& p) { return p.IsPlaying(); });
}

bool cGameObject::IsMotionPlayingByName(const std::string& name) const
{
    // A player passes only when it is playing and its current range is `name`.
    return AnyVisiblePlayer(*this, [&](cMotionPlayer& p) { return p.IsPlaying() && IsCurrent(p, name); });
}

float cGameObject::GetMotionLength() const
{
    // Takes every player in the subtree, hidden ones included.
    return MaxOverPlayers(*this, [](cMotionPlayer& p) { return p.GetCurrentLength(); });
}

float cGameObject::GetMotionLengthByName(const std::string& name) const
{
    return MaxOverPlayers(*this, [&](cMotionPlayer& p) { return p.GetRangeLength(name); });
}

float cGameObject::GetMotionTime() const
{
    return MaxOverPlayers(*this, [](cMotionPlayer& p) {
        if (!p.HasCurrentRange())
            return 0.0f;
        // When reversed, the time is measured from the range's end: a length of 2 with a time of
        // 0.5 reports 1.5.
        return p.IsReverse() ? p.GetCurrentLength() - p.GetTime() : p.GetTime();
    });
}

float cGameObject::GetMotionTimeByName(const std::string& name) const
{
    return MaxOverPlayers(*this, [&](cMotionPlayer& p) { return p.GetTimeByName(name); });
}

float cGameObject::GetMotionProgress(const std::string& name) const
{
    // Length and time are taken as separate maxima. A length of 0 gives 0 rather than a division;
    // for example, a length of 4 and a time of 3 give 0.75.
    const float length = GetMotionLengthByName(name);
    return length > 0.0f ? GetMotionTimeByName(name) / length : 0.0f;
}

void cGameObject::PlayMotion(const std::string& name)
{
    ForEachPlayer(*this, [&](cMotionPlayer& p) { p.Play(name); });
}

void cGameObject::StopMotion()
{
    ForEachPlayer(*this, [](cMotionPlayer& p) { p.Stop(); });
}

void cGameObject::ResumeMotion()
{
    ForEachPlayer(*this, [](cMotionPlayer& p) { p.Resume(); });
}

void cGameObject::StopMotionByName(const std::string& name)
{
    ForEachPlayer(*this, [&](cMotionPlayer& p) {
        if (IsCurrent(p, name))
            p.Stop();
    });
}

void cGameObject::ResumeMotionByName(const std::string& name)
{
    ForEachPlayer(*this, [&](cMotionPlayer& p) {
        if (IsCurrent(p, name))
            p.Resume();
    });
}

void cGameObject::SetMotionTimeByName(const std::string& name, float seconds)
{
    ForEachPlayer(*this, [&](cMotionPlayer& p) {
        if (IsCurrent(p, name))
            p.SetTime(seconds);
    });
}

void cGameObject::SetMotionProgressByName(const std::string& name, float fraction)
{
    // The fraction is scaled by the longest `name` range in the subtree. For example, a longest
    // range of 3 s and a fraction of 0.5 give 1.5 s, and every player whose current range is
    // `name` is set to that same time, even one whose range is shorter.
    SetMotionTimeByName(name, GetMotionLengthByName(name) * fraction);
}

void cGameObject::SetMotionDuration(const std::string& name, float seconds)
{
    // Every player gets the new length, whether or not `name` is its current range.
    ForEachPlayer(*this, [&](cMotionPlayer& p) { p.SetRangeLength(name, seconds); });
}
