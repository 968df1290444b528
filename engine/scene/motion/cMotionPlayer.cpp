/*
 * Implements cMotionPlayer. The constructor turns a "file.motion" reference into pointers to the
 * track's key times and channel values, and ranges are stored by name. Play and SetTime place the
 * current range and its key pair; Update advances the time and calls ApplyPose, which interpolates
 * between the pair and writes the node's local matrix and colour. The pair m_r (earlier key) and
 * m_s (later key) stays inside the span m_spanFirst to m_spanLast, the keys that cover the range's
 * frames.
 */
#include "engine/scene/motion/cMotionPlayer.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/models/cSceneData.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneNode.h"

#include <cmath>

namespace {

cVector3 Lerp(const cVector3& a, const cVector3& b, float f)
{
    return a + (b - a) * f;
}

// Componentwise blend used for colour keys: f 0 gives a, f 1 gives b.
cVector4 Lerp(const cVector4& a, const cVector4& b, float f)
{
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
}

cQuaternion ToQuaternion(const cVector4& v)
{
    return {v.x, v.y, v.z, v.w};
}

void NormalizeQuaternion(cQuaternion& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A zero-length quaternion becomes the default-constructed one instead of being divided by
    // zero.
    if (length <= 0.0f)
    {
        q = cQuaternion();
        return;
    }
    q = {q.x / length, q.y / length, q.z / length, q.w / length};
}

// A range longer than zero wraps a time past its end into it; time never becomes NaN.
float Wrap(float time, float length)
{
    // Example: time 2.5 in a range of 1 second gives 0.5.
    return length > 0.0f ? std::fmod(time, length) : 0.0f;
}

} // namespace

cMotionPlayer::cMotionPlayer(cSceneNode& node, const std::string& reference) : m_node(node)
{
    // Splits at the first dot: "doors.open" loads resource "doors" and looks up motion "open".
    const size_t dot = reference.find('.');
    if (!reference.empty() && dot != std::string::npos)
    {
        m_resource.SetByName(reference.substr(0, dot));
        // A resource that does not load or has no data leaves the track null and logs the same
        // warning as an unknown motion.
        const cSceneData* data = m_resource ? m_resource->GetData() : nullptr;
        const MotionRecord* track = data ? data->FindMotion(reference.substr(dot + 1)) : nullptr;
        // A track without key times has nothing to place a frame on.
        if (track && track->keyTimes.Count() > 0)
        {
            const GSceneSections& s = data->GetSections();
            m_pTrack = track;
            // Each channel points into the file's shared arrays at its record's first index;
            // ApplyPose skips a channel whose count does not reach the later key.
            m_pKeyTimes = s.keyTimes.data() + track->keyTimes.first;
            m_keyCount = track->keyTimes.Count();
            m_translations = {s.values3.data() + track->translations.first, track->translations.Count()};
            m_rotations = {s.values4.data() + track->rotations.first, track->rotations.Count()};
            m_scales = {s.values3.data() + track->scales.first, track->scales.Count()};
            m_colors = {s.values4.data() + track->colors.first, track->colors.Count()};
        }
        else
            LOG_WARNING("Motion \"%s\" was not found: the object does not move", reference.c_str());
    }
    // The base is captured whether or not a track was found, so the node's own scale and rotation
    // stay under the keyed pose.
    CaptureBase();
}

cMotionPlayer::~cMotionPlayer() = default;

void cMotionPlayer::AddRanges(const cCompiledMotionRange* first, const cCompiledMotionRange* end)
{
    for (const cCompiledMotionRange* range = first; range != end; ++range)
    {
        // A record without a scene, or without a name string, is entered under the empty name.
        const char* name = range->pScene ? range->pScene->GetString(range->name) : "";
        SetRange(name ? name : "", range->firstFrame, range->lastFrame, range->length, range->loop != 0);
    }
}

void cMotionPlayer::SetRange(const std::string& name, float firstFrame, float lastFrame, float length, bool loop)
{
    // operator[] overwrites an existing entry in place, so m_pCurrent, if it points there, sees
    // the new values.
    m_ranges[name] = cRange{firstFrame, lastFrame, length, loop};
}

void cMotionPlayer::Play(const std::string& name)
{
    const auto it = m_ranges.find(name);
    if (it == m_ranges.end() || !m_pTrack)
        return;
    // Playing a looping range that already plays is ignored so that it does not restart; a
    // non-looping or stopped range starts again.
    if (&it->second == m_pCurrent && m_pCurrent->loop && m_bPlaying)
        return;
    m_pCurrent = &it->second;
    m_currentName = name;
    m_bPlaying = true;
    // Example: first frame 40 and last frame 10 play backwards from 40 down to 10.
    m_bReverse = m_pCurrent->last < m_pCurrent->first;
    SetTime(0.0f);
}

void cMotionPlayer::SetTime(float seconds)
{
    if (!m_pCurrent)
    {
        m_time = seconds;
        return;
    }
    const cRange& range = *m_pCurrent;
    // In reverse m_time counts down from the length: length 2 with seconds 0.5 gives m_time 1.5.
    m_time = m_bReverse ? range.length - seconds : seconds;
    if (m_time > range.length)
        m_time = range.loop ? Wrap(m_time, range.length) : range.length;
    if (!m_pTrack)
        return;
    const float low = m_bReverse ? range.last : range.first;
    const float high = m_bReverse ? range.first : range.last;
    const float h = range.length > 0.0f ? m_time / range.length : 1.0f;
    // low and high are the frames in playing order, and target is the frame at the time's share.
    // Example: frames 10 to 30, length 2 s, time 0.5 s give h 0.25 and target 15.
    const float target = low + (high - low) * h;
    FindSpan(low, high);
    m_s = m_spanFirst;
    // m_s stops at the first key at or past the target, or at the span's last key; m_r is the key
    // before it.
    while (target > KeyTime(m_s) && m_s < m_spanLast)
        ++m_s;
    m_r = m_s > m_spanFirst ? m_s - 1 : m_spanFirst;
    // The pose is applied even while stopped; playing stays off if it was off or the range ended right here.
    const bool wasPlaying = m_bPlaying;
    m_bPlaying = true;
    Update(0.0f);
    m_bPlaying = wasPlaying && m_bPlaying;
}

void cMotionPlayer::FindSpan(float low, float high)
{
    // A track is only set when it has key times, so lastKey does not wrap below zero.
    const uint32_t lastKey = m_keyCount - 1;
    m_spanFirst = 0;
    // Example: keys 0, 10, 20, 30 with low 5 and high 25 give a span of keys 1 to 2.
    while (m_spanFirst < lastKey && KeyTime(m_spanFirst) < low)
        ++m_spanFirst;
    m_spanLast = lastKey;
    while (m_spanLast > m_spanFirst && KeyTime(m_spanLast) > high)
        --m_spanLast;
}

float cMotionPlayer::GetTimeByName(const std::string& name) const
{
    if (!m_pCurrent || m_currentName != name)
        return 0.0f;
    // Converts back to playing order, mirroring SetTime.
    return m_bReverse ? m_pCurrent->length - m_time : m_time;
}

void cMotionPlayer::SetRangeLength(const std::string& name, float seconds)
{
    const auto it = m_ranges.find(name);
    if (it != m_ranges.end())
        it->second.length = seconds;
}

float cMotionPlayer::GetRangeLength(const std::string& name) const
{
    const auto it = m_ranges.find(name);
    return it == m_ranges.end() ? 0.0f : it->second.length;
}

float cMotionPlayer::GetKeyTime() const
{
    return m_pTrack && m_r < m_keyCount ? KeyTime(m_r) : 0.0f;
}

void cMotionPlayer::CaptureBase()
{
    const cMatrix& local = m_node.GetLocalMatrix();
    cMatrix rotation;
    bool degenerate = false;
    for (int row = 0; row < 3; ++row)
    {
        // Each of the first three rows' length is that axis's scale, and dividing the row by it
        // leaves the rotation row. Example: row (0, 2, 0) gives scale 2 and rotation row (0, 1,
        // 0).
        const float length = local.GetRow(row).Length();
        (&m_baseScale.x)[row] = length;
        degenerate = degenerate || length == 0.0f;
        for (int column = 0; column < 3 && length != 0.0f; ++column)
            rotation.m[row][column] = local.m[row][column] / length;
    }
    if (degenerate)
        rotation = cMatrix();
    cQuaternion q;
    // The base rotation is rebuilt from a unit quaternion made from these rows.
    QuaternionFromMatrix(q, rotation);
    NormalizeQuaternion(q);
    MatrixFromQuaternion(m_baseRotation, q);
}

void cMotionPlayer::Update(float dt)
{
    if (!m_bPlaying || !m_pCurrent || !m_pTrack)
        return;
    const cRange& range = *m_pCurrent;
    if (!m_bReverse)
    {
        m_time += dt;
        // A zero-length range stops at its first update, and ApplyPose still runs once with ratio
        // 1, the end key.
        if (range.length == 0.0f)
            m_bPlaying = false;
        else if (m_time >= range.length)
        {
            if (range.loop)
            {
                m_time = Wrap(m_time, range.length);
                // The pair restarts at the span's start so that the forward walk can reach the
                // wrapped time. Example: length 2 and time 2.3 give 0.3.
                m_r = m_s = m_spanFirst;
            }
            else
            {
                m_bPlaying = false;
                m_time = range.length;
            }
        }
    }
    else
    {
        m_time -= dt;
        if (range.length == 0.0f)
            m_bPlaying = false;
        else if (m_time <= 0.0f)
        {
            if (range.loop)
            {
                // Backward wrap: time -0.3 with length 2 becomes 1.7, and the pair restarts at the
                // span's end for the backward walk.
                m_time = range.length - Wrap(-m_time, range.length);
                m_r = m_s = m_spanLast;
            }
            else
            {
                m_bPlaying = false;
                m_time = 0.0f;
            }
        }
    }
    ApplyPose();
}

void cMotionPlayer::ApplyPose()
{
    const cRange& range = *m_pCurrent;
    const float ratio = range.length > 0.0f ? m_time / range.length : 1.0f;
    // u is a key time between the span's first and last keys, placed by the time's share. In
    // reverse m_time counts down, so u moves from the last key toward the first.
    const float u = KeyTime(m_spanFirst) + (KeyTime(m_spanLast) - KeyTime(m_spanFirst)) * ratio;
    if (!m_bReverse)
    {
        // Each walk only moves one way from where the pair stopped. That is why SetTime and the
        // wraps reset the pair before the walk.
        while (m_s < m_spanLast && KeyTime(m_s) < u)
        {
            m_r = m_s;
            ++m_s;
        }
    }
    else
    {
        while (m_r > m_spanFirst && KeyTime(m_r) > u)
        {
            m_s = m_r;
            --m_r;
        }
    }
    // Two keys at the same time (or one key) give no span to interpolate over.
    const float gap = KeyTime(m_s) - KeyTime(m_r);
    // f is u's share between the two keys: keys at 10 and 20 with u 12.5 give f 0.25.
    const float f = (m_r == m_s || gap == 0.0f) ? 0.0f : (u - KeyTime(m_r)) / gap;

    cMatrix pose;
    bool keyed = false;
    // Channels are indexed by key number, so a channel is used only when its count reaches past
    // m_s.
    if (m_s < m_rotations.count)
    {
        cQuaternion q;
        QuaternionSlerp(q, ToQuaternion(m_rotations.values[m_r]), ToQuaternion(m_rotations.values[m_s]), f);
        MatrixFromQuaternion(pose, q);
        keyed = true;
    }
    cVector3 scale = m_baseScale;
    if (m_s < m_scales.count)
    {
        // Keyed scale is added to the base scale: base 1 with a key value of 0.5 gives 1.5.
        scale += Lerp(m_scales.values[m_r], m_scales.values[m_s], f);
        keyed = true;
    }
    // Each of the first three rows of the pose is multiplied by its axis's scale.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            pose.m[row][column] *= (&scale.x)[row];
    if (m_s < m_translations.count)
    {
        // The translation is set after scaling, so it is not scaled.
        pose.SetTranslation(Lerp(m_translations.values[m_r], m_translations.values[m_s], f));
        keyed = true;
    }
    // With no rotation, scale or translation channel in reach, the node's matrix stays untouched.
    // Otherwise the keyed pose is multiplied by the base rotation on the right.
    if (keyed)
        m_node.SetLocalMatrix(pose * m_baseRotation);
    // Colour is written on its own, even when no transform channel is keyed.
    if (m_s < m_colors.count)
    {
        const cVector4 c = Lerp(m_colors.values[m_r], m_colors.values[m_s], f);
        m_node.SetLocalColor(cColor(c.x, c.y, c.z, c.w));
    }
}
