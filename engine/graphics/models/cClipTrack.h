#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/models/GSceneFormat.h"

#include <vector>

struct PlayRequest;

// A runtime bone of a skin: its rest pose from the file, its world matrix, and what the clips playing now add
// to it in this update (weighted sums of scale, rotation and translation, with the weights summed beside them).
struct cSkinBone
{
    BoneRecord rest;
    int32_t parent = -1; // index of the parent bone in the controller's list; -1 for a root
    cMatrix world;
    cVector3 scaleSum;
    cVector3 translationSum;
    cQuaternion rotationSum{0.0f, 0.0f, 0.0f, 0.0f};
    float scaleWeight = 0.0f;
    float translationWeight = 0.0f;
    float rotationWeight = 0.0f;
    bool touched = false;

    void ClearSums();
};

// One clip of a skin controller, playable on a layer with a weight that fades in and out. Its channels are the
// skin's bone tracks whose bone exists; key i of a channel belongs to key time i of the mesh. A clip always wraps
// after its period (the effective length), whatever its loop flag.
class cClipTrack
{
public:
    enum eState : uint8_t
    {
        STATE_FADING_IN = 0,
        STATE_PLAYING = 1,
        STATE_FADING_OUT = 2,
        STATE_STOPPED = 3,
    };

    // bones: the controller's bones, parents before children (a bone track names the first bone of its
    // identifier in that order).
    cClipTrack(const MeshRecord& record, const MotionClipRecord& clip, const std::vector<cSkinBone>& bones);
    virtual ~cClipTrack() = default;

    void Start(int layer, const PlayRequest& request, float period);
    // Fades out from now, unless the track is already fading out or stopped.
    void FadeOut();
    // Advances the time and the fades.
    void Update(float seconds);
    // Adds this clip's pose at its current time, times the normalized weight, to the bones' sums.
    void Apply(std::vector<cSkinBone>& bones);

    eState GetState() const { return m_state; }
    int GetLayer() const { return m_layer; }
    float GetWeight() const { return m_weight; }
    float GetPeriod() const { return m_period; }
    float GetTime() const { return m_time; }
    bool GetLoop() const { return m_loop; }
    void SetNormalizedWeight(float weight) { m_normalizedWeight = weight; }
    float GetNormalizedWeight() const { return m_normalizedWeight; }
    const MotionClipRecord& GetClip() const { return m_clip; }

private:
    struct cChannel
    {
        uint32_t bone;
        const cVector3* scales;       // null: not animated
        const cVector4* rotations;    // null: not animated
        const cVector3* translations; // null: not animated
    };

    uint32_t FirstKeyNotBelow(float time) const;
    void RestartSearch() { m_previousKey = m_nextKey = m_firstKey; }

    MotionClipRecord m_clip;
    std::vector<cChannel> m_channels;
    eState m_state = STATE_STOPPED;
    const float* m_keyTimes;
    uint32_t m_keyCount;
    uint32_t m_firstKey = 0;
    uint32_t m_endKey = 0;
    uint32_t m_previousKey = 0;
    uint32_t m_nextKey = 0;
    int m_layer = 0;
    bool m_loop = false; // kept from the request; a clip track always wraps
    float m_targetWeight = 1.0f;
    float m_weight = 1.0f;
    float m_fadeIn = 0.0f;
    float m_fadeOut = 0.0f;
    float m_time = 0.0f;
    float m_elapsed = 0.0f;
    float m_period = 1.0f;
    float m_normalizedWeight = 1.0f;
};
