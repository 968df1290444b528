#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/models/cSceneResource.h"

#include <cstdint>
#include <map>
#include <string>

class cSceneNode;
struct cCompiledMotionRange;
struct MotionRecord;

// Plays named frame ranges of one keyframe motion track of a "gscene" model onto a scene node: every update writes
// the node's local matrix (keyed rotation, base scale plus keyed scale, keyed translation, then the base rotation
// captured from the node) and its local colour. The track is named by a reference "file.motion"; the ranges
// ("add_motion" records of the scene) give first and last frame, length in seconds and loop. A range whose last
// frame lies before its first plays backwards.
//
// Key search is amortised: while a range plays, the key pair moves on from where it was; only Play, SetTime and a
// loop's wrap search from the span's end.
class cMotionPlayer
{
public:
    // A reference without a dot, an unknown file or motion name, or a track without key times gives a player
    // without track: ranges are kept and answer their lengths, but nothing plays.
    cMotionPlayer(cSceneNode& node, const std::string& reference);
    virtual ~cMotionPlayer();
    cMotionPlayer(const cMotionPlayer&) = delete;
    cMotionPlayer& operator=(const cMotionPlayer&) = delete;

    // Enters each record under its name (replacing a range of the same name).
    void AddRanges(const cCompiledMotionRange* first, const cCompiledMotionRange* end);
    void SetRange(const std::string& name, float firstFrame, float lastFrame, float length, bool loop);

    // Starts the range from its beginning; nothing for an unknown name or without track, nor when the range is
    // the current one, loops and plays.
    void Play(const std::string& name);
    void Stop() { m_bPlaying = false; }
    void Resume() { m_bPlaying = m_pCurrent != nullptr; }
    // Positions the current range at the time (counted in playing order) and applies its pose at once.
    void SetTime(float seconds);
    // Time into the current range in playing order when it has that name, else 0.
    float GetTimeByName(const std::string& name) const;
    void SetRangeLength(const std::string& name, float seconds);
    float GetRangeLength(const std::string& name) const;
    // Takes the node's current local matrix as the base scale and rotation.
    void CaptureBase();
    void Update(float dt);

    bool HasTrack() const { return m_pTrack != nullptr; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsReverse() const { return m_bReverse; }
    bool HasCurrentRange() const { return m_pCurrent != nullptr; }
    const std::string& GetCurrentName() const { return m_currentName; }
    float GetCurrentLength() const { return m_pCurrent ? m_pCurrent->length : 0.0f; }
    // Seconds into the current range, counted from its start in frame order (a backward range counts down).
    float GetTime() const { return m_time; }
    // The key time (in frames) of the previous key of the pair: the cue clock of timed sounds.
    float GetKeyTime() const;

private:
    struct cRange
    {
        float first = 0.0f;
        float last = 0.0f;
        float length = 0.0f;
        bool loop = false;
    };
    // One channel of the track: its first entry in the file's value array and its entry count.
    template <class Value>
    struct cChannel
    {
        const Value* values = nullptr;
        uint32_t count = 0;
    };

    float KeyTime(uint32_t key) const { return m_pKeyTimes[key]; }
    void FindSpan(float low, float high);
    void ApplyPose();

    cSceneNode& m_node;
    cSceneResourceRef m_resource;
    const MotionRecord* m_pTrack = nullptr;
    const float* m_pKeyTimes = nullptr;
    uint32_t m_keyCount = 0;
    cChannel<cVector3> m_translations;
    cChannel<cVector4> m_rotations;
    cChannel<cVector3> m_scales;
    cChannel<cVector4> m_colors;
    std::map<std::string, cRange> m_ranges;
    // Points into m_ranges: map nodes stay where they are while other names are added.
    const cRange* m_pCurrent = nullptr;
    std::string m_currentName;
    float m_time = 0.0f;
    uint32_t m_spanFirst = 0;
    uint32_t m_spanLast = 0;
    uint32_t m_r = 0;
    uint32_t m_s = 0;
    bool m_bPlaying = false;
    bool m_bReverse = false;
    cVector3 m_baseScale{1.0f, 1.0f, 1.0f};
    cMatrix m_baseRotation;
};
