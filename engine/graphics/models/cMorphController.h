#pragma once

#include "engine/graphics/models/cModelController.h"

#include <vector>

// Vertex morphing between the key frames of the mesh: every channel of the mesh's MorphRecord holds one value
// per vertex and key time for one vertex component (position, normal or a texture set); the vertices show the
// two keys around the clip's current key time, mixed by the fraction between them (or switched at 0.5 for a
// stepped clip). The morphed vertices are written into the mesh's private copy only when they changed.
class cMorphController : public cModelController
{
public:
    // Null, with a log line, when a key of a channel does not hold exactly one value per vertex of the mesh.
    static std::unique_ptr<cModelController> Create(cAnimatedMesh& mesh);
    explicit cMorphController(cAnimatedMesh& mesh);

    bool NeedsOwnVertexBuffer() const override { return true; }
    bool IsLooping() const override { return (m_currentClip.flags & kGSceneClipLoop) != 0; }
    void SetTime(float seconds) override;
    void Update(float seconds) override;
    void Play(int layer, const PlayRequest& request) override;
    void SetClipLoop(const std::string& name, bool loop) override;
    void SetLoop(bool loop) override { SetLoopBit(loop); }
    void Resume() override;
    void Stop(int layer) override;
    void ApplyToVertices(cEffect* effect) override;
    std::unique_ptr<cModelController> Clone(cAnimatedMesh& mesh) const override;

    // Key indices (within the mesh's key times) around the current key time, and the mix between them.
    uint32_t GetPreviousKey() const { return m_previousKey; }
    uint32_t GetNextKey() const { return m_nextKey; }
    float GetFraction() const { return m_fraction; }

private:
    enum eValueKind : uint8_t
    {
        VALUE_XYZ,      // three floats: position or normal
        VALUE_DIFFUSE,  // a packed colour, never written
        VALUE_UV,       // two floats: a texture set
    };
    struct cChannel
    {
        eValueKind kind;
        uint32_t offset; // byte offset of the component in the vertex
    };

    bool HasKeys() const { return m_hasKeys; }
    // The clip's key time at t seconds, within the clip's start and end.
    float ClipKeyTime(float t) const;
    void RestartSearch() { m_previousKey = m_nextKey = m_firstKey; }
    // Moves the search forward to the key time of the current time and recomputes the fraction.
    void Advance();

    std::vector<cChannel> m_channels;
    uint32_t m_firstKey = 0;
    uint32_t m_lastKey = 0;
    bool m_hasKeys = false;
    uint32_t m_previousKey = 0;
    uint32_t m_nextKey = 0;
    float m_fraction = 0.0f;
    bool m_dirty = false;
};
