#pragma once

#include "engine/graphics/models/cClipTrack.h"
#include "engine/graphics/models/cModelController.h"

#include <map>
#include <memory>
#include <vector>

// A skeleton driven by blended clip tracks, with the vertex positions skinned in software. The bones of the
// mesh's SkinRecord form a tree; each update sums the poses of the active clips by their normalized weights,
// composes the world matrices from the roots down against the rest pose, and feeds the palette: palette entry d
// is its offset matrix times the world matrix of the bone in slot d. Each vertex is the weighted sum of its rest
// position under the palette matrices of its influences. Normals are not skinned.
//
// Clips play on layers: playing a clip fades the other clips of its layer out; while they overlap, each clip
// counts in proportion to its weight. Skin clips last their length override or 1 second, and always wrap.
class cSkinController : public cModelController
{
public:
    // Null, with a log line, when the skin cannot be played safely: a bone record that is the child of two bones
    // (the tree would copy it, and its subtree, more than once), or vertices too small to hold a position.
    static std::unique_ptr<cModelController> Create(cAnimatedMesh& mesh);
    explicit cSkinController(cAnimatedMesh& mesh);
    ~cSkinController() override;

    bool NeedsOwnVertexBuffer() const override { return true; }
    bool IsLooping() const override { return true; }
    bool IsLayerPlaying(int layer) const override;
    float GetLayerLength(int layer) const override;
    // The palette matrix of the palette entry of that name; the identity when there is none.
    cMatrix GetBoneMatrix(const std::string& name) const override;

    void SetTime(float /*seconds*/) override {}
    void Update(float seconds) override;
    void Play(int layer, const PlayRequest& request) override;
    void Resume() override {}
    void Stop(int layer) override;
    void ApplyToVertices(cEffect* effect) override;
    std::unique_ptr<cModelController> Clone(cAnimatedMesh& mesh) const override;

    // Bones in depth-first order (each bone before its children, siblings in record order).
    const std::vector<cSkinBone>& GetBones() const { return m_bones; }
    const std::vector<cMatrix>& GetPaletteMatrices() const { return m_palette; }
    const std::vector<cClipTrack*>& GetActiveTracks() const { return m_active; }
    const cClipTrack* FindTrack(const std::string& name) const;

private:
    struct cInfluence
    {
        float weight;
        uint32_t palette;
    };

    // Appends the bone record and its subtree; false when a record is reached a second time.
    bool AddBone(uint32_t record, int32_t parent, std::vector<bool>& reached);
    // World matrices from the roots down: every bone when all is set, else the touched bones and everything
    // below them.
    void ComposeBones(bool all);
    void ComposeBone(cSkinBone& bone, const cMatrix& parent);
    // Positions of the vertices with influences: rest (the file's vertex range) skinned into target.
    template <bool kProjective>
    void SkinPositions(const uint8_t* rest, uint8_t* target, size_t stride, uint32_t count) const;

    const SkinRecord& m_skin;
    std::vector<cSkinBone> m_bones;
    bool m_bonesValid = true;
    std::vector<cMatrix> m_palette;
    std::vector<int32_t> m_paletteBones; // per palette slot, the bone feeding it, or -1
    std::map<std::string, std::unique_ptr<cClipTrack>> m_tracks;
    std::vector<cClipTrack*> m_active;
    // Influences of vertex v: m_influences[m_influenceStart[v] .. m_influenceStart[v + 1]).
    std::vector<uint32_t> m_influenceStart;
    std::vector<cInfluence> m_influences;
    bool m_verticesDirty = false;
    std::vector<uint8_t> m_changed; // scratch of ComposeBones, kept to spare an allocation per update
};
