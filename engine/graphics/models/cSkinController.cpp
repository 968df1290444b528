/*
 * Skins the vertex positions in the mesh's private copy with the bone palette of its skin. The
 * constructor flattens the bone tree depth first, so every parent precedes its children. It also
 * maps palette slots to bones, makes one clip track per clip name and packs each vertex's palette
 * weights into one contiguous list. Play and Stop start and fade tracks per layer. Update lets
 * each active track add its weighted pose into the bones, composes the changed world matrices and
 * rebuilds the palette slots. ApplyToVertices then moves each rest position by its weighted
 * palette matrices.
 */
#include "engine/graphics/models/cSkinController.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/models/cAnimatedMesh.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/models/cSceneData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Weights at or below this count as "not animated".
constexpr float kWeightEpsilon = 0.0001f;
// The position is read and written as the first three floats of each vertex, so a stride below
// these 12 bytes is refused.
constexpr uint32_t kPositionBytes = 12;

cQuaternion ToQuaternion(const cVector4& v)
{
    return {v.x, v.y, v.z, v.w};
}

// Rest position under the palette matrix, as a point, divided by w. Palettes made of bone matrices leave w at 1;
// kProjective is false when every matrix is known to, which spares the division and changes no result.
template <bool kProjective>
inline void AddTransformed(const float* p, const cMatrix& m, float weight, float* out)
{
    // Row-vector form: the point times the matrix, with the translation in row 3. Example: p = (1,
    // 2, 3), an identity matrix with m[3][0] = 5 and weight 0.5 add (3, 1, 1.5).
    const float x = p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0];
    const float y = p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1];
    const float z = p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + m.m[3][2];
    float s = weight;
    if constexpr (kProjective)
    {
        const float w = p[0] * m.m[0][3] + p[1] * m.m[1][3] + p[2] * m.m[2][3] + m.m[3][3];
        s = weight / (w != 0.0f ? w : 1.0f);
    }
    out[0] += x * s;
    out[1] += y * s;
    out[2] += z * s;
}

// kCount influences in a row, in their order. A fixed count lets the compiler lay the matrix work out in registers;
// with a count only known at run time it packs the loop into vector shuffles that run several times slower.
template <bool kProjective, uint32_t kCount, class Influence>
inline void AddInfluences(const float* p, const Influence* influences, const cMatrix* palette, float* out)
{
    for (uint32_t i = 0; i < kCount; ++i)
        AddTransformed<kProjective>(p, palette[influences[i].palette], influences[i].weight, out);
}

// The influences of one vertex, summed in their order whatever their count.
template <bool kProjective, class Influence>
inline void AddAllInfluences(const float* p, const Influence* influences, uint32_t count, const cMatrix* palette,
                             float* out)
{
    switch (count)
    {
    case 1:
        return AddInfluences<kProjective, 1>(p, influences, palette, out);
    case 2:
        return AddInfluences<kProjective, 2>(p, influences, palette, out);
    case 3:
        return AddInfluences<kProjective, 3>(p, influences, palette, out);
    default:
        break;
    }
    // Counts above 3 run in blocks of 4, then singly, in their order, so the sum matches a plain
    // loop; 7 influences are one block of 4 and three single ones. count - i never wraps, since i
    // stays at or below count.
    uint32_t i = 0;
    for (; count - i >= 4; i += 4)
        AddInfluences<kProjective, 4>(p, influences + i, palette, out);
    for (; i < count; ++i)
        AddInfluences<kProjective, 1>(p, influences + i, palette, out);
}

bool IsAffine(const cMatrix& m)
{
    // A last column of 0, 0, 0, 1 leaves w at 1 for every point.
    return m.m[0][3] == 0.0f && m.m[1][3] == 0.0f && m.m[2][3] == 0.0f && m.m[3][3] == 1.0f;
}
} // namespace

std::unique_ptr<cModelController> cSkinController::Create(cAnimatedMesh& mesh)
{
    const MeshRecord& record = *mesh.GetMeshRecord();
    const char* name = record.pScene->GetString(record.name);
    if (record.pScene->GetVertexBuffer(record.vertexBuffer)->GetStride() < kPositionBytes)
    {
        LOG_ERROR("skin of mesh \"%s\" refused: its vertices have no room for a position; the mesh is drawn"
                  " without animation",
                  name);
        return nullptr;
    }
    auto controller = std::make_unique<cSkinController>(mesh);
    // m_bonesValid is false when AddBone reached a bone record a second time, whether through two
    // parents or a repeated root.
    if (!controller->m_bonesValid)
    {
        LOG_ERROR("skin of mesh \"%s\" refused: a bone is the child of two bones; the mesh is drawn without"
                  " animation",
                  name);
        return nullptr;
    }
    return controller;
}

cSkinController::cSkinController(cAnimatedMesh& mesh)
    : cModelController(mesh), m_skin(GetSections().skins[GetRecord().controllerData])
{
    const GSceneSections& s = GetSections();
    std::vector<bool> reached(s.bones.size(), false);
    // The walk stops at the first bone reached twice.
    for (uint32_t r = m_skin.rootBones.first; r < m_skin.rootBones.end && m_bonesValid; ++r)
        m_bonesValid = AddBone(r, -1, reached);
    const uint32_t paletteCount = m_skin.palette.Count();
    m_palette.assign(paletteCount, cMatrix());
    // Each slot gets the index of the bone whose rest record names it, and a later bone wins a
    // shared slot. A -1 marks a slot no bone drives, which Update leaves alone; bone slots outside
    // the palette are ignored.
    m_paletteBones.assign(paletteCount, -1);
    for (size_t b = 0; b < m_bones.size(); ++b)
        if (m_bones[b].rest.paletteSlot < paletteCount)
            m_paletteBones[m_bones[b].rest.paletteSlot] = int32_t(b);
    // A later clip with an existing name replaces the earlier track.
    for (uint32_t c = GetRecord().clips.first; c < GetRecord().clips.end; ++c)
        m_tracks[GetRecord().pScene->GetString(s.clips[c].name)] =
            std::make_unique<cClipTrack>(GetRecord(), s.clips[c], m_bones);
    m_active.reserve(8);

    // The influences of vertex v run from m_influenceStart[v] up to m_influenceStart[v + 1].
    // Counting into slot v + 1 and then summing makes these starts; counts 2, 0, 1 give starts 0,
    // 2, 2, 3.
    const uint32_t vertexCount = GetRecord().vertices.Count();
    m_influenceStart.assign(vertexCount + 1, 0);
    for (uint32_t d = m_skin.palette.first; d < m_skin.palette.end; ++d)
    {
        const GSceneRange& weights = s.palettes[d].weights;
        for (uint32_t k = weights.first; k < weights.end; ++k)
            ++m_influenceStart[s.vertexWeights[k].vertex + 1];
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
        m_influenceStart[v + 1] += m_influenceStart[v];
    m_influences.resize(m_influenceStart[vertexCount]);
    // filled holds one write cursor per vertex. The pass goes through the palette in order, so
    // each vertex's influences follow palette order, and the stored index is relative to the
    // skin's first palette record.
    std::vector<uint32_t> filled(m_influenceStart.begin(), m_influenceStart.end() - 1);
    for (uint32_t d = m_skin.palette.first; d < m_skin.palette.end; ++d)
    {
        const GSceneRange& weights = s.palettes[d].weights;
        for (uint32_t k = weights.first; k < weights.end; ++k)
        {
            const VertexWeightRecord& w = s.vertexWeights[k];
            m_influences[filled[w.vertex]++] = cInfluence{w.weight, d - m_skin.palette.first};
        }
    }
}

cSkinController::~cSkinController() = default;

bool cSkinController::AddBone(uint32_t record, int32_t parent, std::vector<bool>& reached)
{
    // Refusing a record already reached also keeps a cycle in the child ranges from recursing
    // forever.
    if (reached[record])
        return false;
    reached[record] = true;
    const BoneRecord& rest = GetSections().bones[record];
    cSkinBone bone;
    bone.rest = rest;
    bone.parent = parent;
    // The bone is pushed before its children, which gives the parent-before-child order
    // ComposeBones needs, and this index is what the children store as parent.
    const int32_t index = int32_t(m_bones.size());
    m_bones.push_back(bone);
    // The file reader bounds the nesting depth, so this recursion stays shallow.
    for (uint32_t c = rest.children.first; c < rest.children.end; ++c)
        if (!AddBone(c, index, reached))
            return false;
    return true;
}

const cClipTrack* cSkinController::FindTrack(const std::string& name) const
{
    const auto it = m_tracks.find(name);
    return it == m_tracks.end() ? nullptr : it->second.get();
}

void cSkinController::Play(int layer, const PlayRequest& request)
{
    const auto it = m_tracks.find(request.clipName);
    if (it == m_tracks.end())
        return;
    cClipTrack* track = it->second.get();
    // A clip already on the active list, even one fading out, is left alone: playing it again
    // neither restarts it nor changes its weight or layer.
    if (std::find(m_active.begin(), m_active.end(), track) != m_active.end())
        return;
    // Other clips on the layer fade out rather than stop; they leave the active list only once
    // Update sees them stopped.
    Stop(layer);
    m_playing = true;
    m_currentClipName = request.clipName;
    m_currentClip = track->GetClip();
    // Without a length override, the track starts with a length of 1.
    m_length = EffectiveLength(request.clipName, 1.0f);
    track->Start(layer, request, m_length);
    m_active.push_back(track);
}

void cSkinController::Stop(int layer)
{
    for (cClipTrack* track : m_active)
        if (track->GetLayer() == layer)
            track->FadeOut();
}

bool cSkinController::IsLayerPlaying(int layer) const
{
    // A track that is fading out still counts as playing.
    return std::any_of(m_active.begin(), m_active.end(), [&](const cClipTrack* t) {
        return t->GetLayer() == layer && t->GetState() != cClipTrack::STATE_STOPPED;
    });
}

float cSkinController::GetLayerLength(int layer) const
{
    // The result is the longest period on the layer, fading tracks included, or 0 when the layer
    // has none.
    float length = 0.0f;
    for (const cClipTrack* track : m_active)
        if (track->GetLayer() == layer)
            length = std::max(length, track->GetPeriod());
    return length;
}

cMatrix cSkinController::GetBoneMatrix(const std::string& name) const
{
    const GSceneSections& s = GetSections();
    // Matches palette names, not bone names, and returns the slot's palette matrix from the last
    // Update; the first palette record with the name wins.
    for (uint32_t d = m_skin.palette.first; d < m_skin.palette.end; ++d)
        if (name == GetRecord().pScene->GetString(s.palettes[d].name))
            return m_palette[d - m_skin.palette.first];
    return cMatrix();
}

void cSkinController::Update(float seconds)
{
    // With no active track, the palette and the vertices keep the last pose.
    if (m_active.empty())
        return;
    // Sums are cleared first, so each bone holds only what this frame's tracks add.
    for (cSkinBone& bone : m_bones)
        bone.ClearSums();
    // Only tracks still running after their own update add weight; stopped tracks are removed
    // next.
    float sum = 0.0f;
    for (cClipTrack* track : m_active)
    {
        track->Update(seconds);
        if (track->GetState() != cClipTrack::STATE_STOPPED)
            sum += track->GetWeight();
    }
    std::erase_if(m_active, [](const cClipTrack* t) { return t->GetState() == cClipTrack::STATE_STOPPED; });
    m_playing = !m_active.empty();
    // With no weight left, the sums stay cleared and no bone is composed, so the palette keeps the
    // previous pose.
    if (m_active.empty() || !(sum > kWeightEpsilon))
        return;
    for (cClipTrack* track : m_active)
    {
        // Weights are normalized to sum to 1 across the active tracks: 0.6 and 0.2 become 0.75 and
        // 0.25.
        track->SetNormalizedWeight(track->GetWeight() / sum);
        track->Apply(m_bones);
    }
    ComposeBones(false);
    // Only slots whose bone is marked touched are remade, from the palette record's offset and the
    // bone's world matrix.
    for (size_t slot = 0; slot < m_paletteBones.size(); ++slot)
    {
        const int32_t b = m_paletteBones[slot];
        if (b >= 0 && m_bones[b].touched)
            MatrixMultiply(GetSections().palettes[m_skin.palette.first + slot].offset, m_palette[slot],
                           m_bones[b].world);
    }
    m_verticesDirty = true;
}

void cSkinController::ComposeBones(bool all)
{
    // Parents come before their children, so one pass in order composes from the roots down; "changed" marks
    // the bones whose world matrix was made again in this pass.
    static const cMatrix kIdentity;
    // m_changed is a member reused across calls, so its storage need not be allocated again each
    // time.
    std::vector<uint8_t>& changed = m_changed;
    changed.assign(m_bones.size(), 0);
    for (size_t b = 0; b < m_bones.size(); ++b)
    {
        cSkinBone& bone = m_bones[b];
        // A root is composed only when all is set or the root itself is touched; a child follows
        // whenever its parent changed in this pass.
        const bool parentChanged = bone.parent < 0 ? all : changed[bone.parent] != 0;
        if (!parentChanged && !bone.touched)
            continue;
        ComposeBone(bone, bone.parent < 0 ? kIdentity : m_bones[bone.parent].world);
        changed[b] = 1;
    }
}

void cSkinController::ComposeBone(cSkinBone& bone, const cMatrix& parent)
{
    const BoneRecord& rest = bone.rest;
    const cQuaternion restRotation = ToQuaternion(rest.rotation);
    cQuaternion q = restRotation;
    const cQuaternion& r = bone.rotationSum;
    const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    if (bone.rotationWeight > kWeightEpsilon && length > 1e-6f)
    {
        // The weighted sum of unit rotations is shorter than one; made whole again before it becomes a matrix,
        // so a bone keeps its size while clips blend.
        const cQuaternion blended(r.x / length, r.y / length, r.z / length, r.w / length);
        // The slerp parameter is the weight the clips did not supply: a rotation weight of 0.25
        // gives 0.75, so the result lies mostly at rest.
        QuaternionSlerp(q, blended, restRotation, std::clamp(1.0f - bone.rotationWeight, 0.0f, 1.0f));
    }
    cMatrix m;
    MatrixFromQuaternion(m, q);
    // Scale and translation fill the weight the clips left with the rest value: a scale weight of
    // 0.5 with a sum of (1, 1, 1) and a rest scale of (1, 1, 1) gives 1.5 on each axis.
    const cVector3 s = bone.scaleWeight > kWeightEpsilon
                           ? bone.scaleSum + rest.scale * (1.0f - bone.scaleWeight)
                           : rest.scale;
    const float scale[3] = {s.x, s.y, s.z};
    // Scaling row r scales the bone's local axis r, before the translation is set.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m.m[row][column] *= scale[row];
    m.SetTranslation(bone.translationWeight > kWeightEpsilon
                         ? bone.translationSum + rest.translation * (1.0f - bone.translationWeight)
                         : rest.translation);
    // The local matrix combines with the parent's world matrix into this bone's world matrix;
    // touched makes Update remake the bone's palette slot.
    MatrixMultiply(m, bone.world, parent);
    bone.touched = true;
}

void cSkinController::ApplyToVertices(cEffect* /*effect*/)
{
    if (!m_verticesDirty)
        return;
    const MeshRecord& record = GetRecord();
    const uint32_t count = record.vertices.Count();
    cDirectXVertexBuffer* buffer = GetMesh().GetOwnVertexBuffer();
    const cDirectXVertexBuffer& source = *record.pScene->GetVertexBuffer(record.vertexBuffer);
    // Rest positions are read from the shared buffer with the own copy's stride, so the two
    // strides must match; otherwise nothing is written.
    if (!buffer || buffer->GetCount() < count || buffer->GetStride() != source.GetStride())
        return;
    auto* target = static_cast<uint8_t*>(buffer->Lock(0, 0, 0));
    if (!target)
        return;
    // Rest positions start at the mesh's first vertex in the shared buffer, while the own copy is
    // written from its start.
    const uint8_t* rest = source.GetBytes() + size_t(record.vertices.first) * buffer->GetStride();
    // The division by w is skipped only when every palette matrix is affine.
    if (std::all_of(m_palette.begin(), m_palette.end(), IsAffine))
        SkinPositions<false>(rest, target, buffer->GetStride(), count);
    else
        SkinPositions<true>(rest, target, buffer->GetStride(), count);
    buffer->Unlock();
}

template <bool kProjective>
void cSkinController::SkinPositions(const uint8_t* rest, uint8_t* target, size_t stride, uint32_t count) const
{
    // Plain pointers in locals: the byte writes below could alias the members, which would make the compiler
    // load them again for every vertex.
    const uint32_t* starts = m_influenceStart.data();
    const cInfluence* influences = m_influences.data();
    const cMatrix* palette = m_palette.data();
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint32_t first = starts[v];
        const uint32_t end = starts[v + 1];
        // A vertex with no influence keeps whatever bytes the own copy holds.
        if (first == end)
            continue;
        float p[3];
        // Only the first 12 bytes of each vertex are replaced, so normals and other components
        // keep the own copy's values.
        std::memcpy(p, rest + v * stride, sizeof(p));
        float out[3] = {0.0f, 0.0f, 0.0f};
        AddAllInfluences<kProjective>(p, influences + first, end - first, palette, out);
        std::memcpy(target + v * stride, out, sizeof(out));
    }
}

std::unique_ptr<cModelController> cSkinController::Clone(cAnimatedMesh& mesh) const
{
    // The clone copies only the palette, so its GetBoneMatrix returns this controller's last pose
    // until its first Update. It has no active tracks or clip state, and ComposeBones(true) builds
    // every bone's world matrix from the clone's own sums.
    auto clone = std::make_unique<cSkinController>(mesh);
    clone->m_palette = m_palette;
    clone->ComposeBones(true);
    return clone;
}
