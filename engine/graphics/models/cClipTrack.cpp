/*
 * Plays one motion clip over the bones of a skinned mesh. The constructor ties each bone track of
 * the mesh's skin to a bone with the same id and finds the clip's start and end keys. Start,
 * FadeOut and Update move the clip's weight through fading in, playing, fading out and stopped.
 * Apply samples the keys at the clip's time and adds weighted scale, rotation and translation to
 * each bone's sums, which build up across clips until ClearSums resets them.
 */
#include "engine/graphics/models/cClipTrack.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/models/cModelController.h"
#include "engine/graphics/models/cSceneData.h"

#include <algorithm>

namespace
{
// An empty range gives null, and Apply then skips that kind of key for the channel; key indices
// are counted from range.first.
template <class T>
const T* KeysOf(const std::vector<T>& values, const GSceneRange& range)
{
    return range.Count() > 0 ? values.data() + range.first : nullptr;
}

cVector3 Lerp(const cVector3& a, const cVector3& b, float t)
{
    return a + (b - a) * t;
}
} // namespace

void cSkinBone::ClearSums()
{
    scaleSum = translationSum = cVector3();
    // An all-zero sum makes the first sign test in Apply give 0, not below 0, so the first clip
    // always adds with +w.
    rotationSum = cQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
    scaleWeight = translationWeight = rotationWeight = 0.0f;
    touched = false;
}

cClipTrack::cClipTrack(const MeshRecord& record, const MotionClipRecord& clip, const std::vector<cSkinBone>& bones)
    : m_clip(clip)
{
    const GSceneSections& s = record.pScene->GetSections();
    m_keyTimes = s.keyTimes.data() + record.keyTimes.first;
    m_keyCount = record.keyTimes.Count();
    const SkinRecord& skin = s.skins[record.controllerData];
    for (uint32_t t = skin.tracks.first; t < skin.tracks.end; ++t)
    {
        const BoneTrackRecord& track = s.boneTracks[t];
        const auto bone = std::find_if(bones.begin(), bones.end(),
                                       [&](const cSkinBone& b) { return b.rest.id == track.bone; });
        // Tracks whose bone is not in the list are dropped, so channel.bone always indexes the
        // list.
        if (bone == bones.end())
            continue;
        m_channels.push_back(cChannel{uint32_t(bone - bones.begin()), KeysOf(s.values3, track.scales),
                                      KeysOf(s.values4, track.rotations), KeysOf(s.values3, track.translations)});
    }
    m_firstKey = FirstKeyNotBelow(clip.start);
    m_endKey = FirstKeyNotBelow(clip.end);
    RestartSearch();
}

// A linear scan that stops at the last key, so the result is below m_keyCount whenever there are
// keys; with times {0,1,2}, time 1.5 gives 2 and time 5 also gives 2; with no keys it gives 0.
uint32_t cClipTrack::FirstKeyNotBelow(float time) const
{
    uint32_t i = 0;
    while (i + 1 < m_keyCount && m_keyTimes[i] < time)
        ++i;
    return i;
}

void cClipTrack::Start(int layer, const PlayRequest& request, float period)
{
    m_layer = layer;
    m_targetWeight = request.targetWeight;
    m_fadeIn = request.fadeIn;
    m_fadeOut = request.fadeOut;
    m_loop = request.loop;
    m_weight = 0.0f;
    m_state = STATE_FADING_IN;
    m_elapsed = 0.0f;
    m_time = 0.0f;
    m_period = period;
    RestartSearch();
}

void cClipTrack::FadeOut()
{
    if (m_state == STATE_FADING_OUT || m_state == STATE_STOPPED)
        return;
    m_state = STATE_FADING_OUT;
    m_elapsed = 0.0f;
}

void cClipTrack::Update(float seconds)
{
    m_elapsed += seconds;
    m_time += seconds;
    // A fade of no length is over at once.
    if (m_state == STATE_FADING_IN)
    {
        // The weight rises by seconds / fadeIn each update, capped at the target; fadeIn 0.5 and a
        // 0.1 s step add 0.2.
        m_weight = m_fadeIn > 0.0f ? std::min(m_weight + seconds / m_fadeIn, m_targetWeight) : m_targetWeight;
        if (m_elapsed >= m_fadeIn)
            m_state = STATE_PLAYING;
    }
    else if (m_state == STATE_FADING_OUT)
    {
        m_weight = m_fadeOut > 0.0f ? std::max(m_weight - seconds / m_fadeOut, 0.0f) : 0.0f;
        if (m_elapsed >= m_fadeOut)
            m_state = STATE_STOPPED;
    }
}

void cClipTrack::Apply(std::vector<cSkinBone>& bones)
{
    // The key search only moves forward, so wrapping the time must restart it.
    if (m_time >= m_period)
    {
        m_time = WrapTime(m_time, m_period);
        RestartSearch();
    }
    float fraction = 0.0f;
    if (m_keyCount > 0)
    {
        const float from = m_keyTimes[m_firstKey];
        // Maps the fraction of the period onto the key times between the first and end keys: first
        // 1, end 3, time 0.5 of period 2 gives k = 1 + 2 × 0.25 = 1.5.
        const float k = from + (m_keyTimes[m_endKey] - from) * (m_period > 0.0f ? m_time / m_period : 0.0f);
        // Advances the key pair until the next key is not below k, keeping the previous key just
        // behind it.
        while (m_nextKey < m_endKey && m_keyTimes[m_nextKey] < k)
            m_previousKey = m_nextKey++;
        const float span = m_keyTimes[m_nextKey] - m_keyTimes[m_previousKey];
        // The fraction stays 0 while both keys are the same, and is 1 when two distinct keys share
        // one time.
        if (m_previousKey != m_nextKey)
            fraction = span > 0.0f ? std::clamp((k - m_keyTimes[m_previousKey]) / span, 0.0f, 1.0f) : 1.0f;
    }
    const float w = m_normalizedWeight;
    const uint32_t a = m_previousKey;
    const uint32_t b = m_nextKey;
    for (const cChannel& channel : m_channels)
    {
        cSkinBone& bone = bones[channel.bone];
        if (channel.rotations)
        {
            const cVector4& ra = channel.rotations[a];
            const cVector4& rb = channel.rotations[b];
            cQuaternion q;
            QuaternionSlerp(q, cQuaternion(ra.x, ra.y, ra.z, ra.w), cQuaternion(rb.x, rb.y, rb.z, rb.w), fraction);
            // q and -q are one rotation: blend on the side of what is summed already, so that two clips never
            // cancel each other out.
            cQuaternion& sum = bone.rotationSum;
            const float side = sum.x * q.x + sum.y * q.y + sum.z * q.z + sum.w * q.w < 0.0f ? -w : w;
            sum = {sum.x + q.x * side, sum.y + q.y * side, sum.z + q.z * side, sum.w + q.w * side};
            bone.rotationWeight += w;
        }
        if (channel.scales)
        {
            bone.scaleSum += Lerp(channel.scales[a], channel.scales[b], fraction) * w;
            bone.scaleWeight += w;
        }
        if (channel.translations)
        {
            bone.translationSum += Lerp(channel.translations[a], channel.translations[b], fraction) * w;
            bone.translationWeight += w;
        }
        bone.touched = true;
    }
}
