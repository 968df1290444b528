/*
 * Morphs the mesh's private vertex copy between the key frames of a clip. Create refuses a morph
 * whose keys do not hold one value per vertex. The constructor records each channel's value kind
 * and byte offset in the vertex. Play picks the clip and the key range that spans its start and
 * end. SetTime and Update move the time, and Advance walks the key search forward, sets the mix
 * fraction and marks the vertices dirty. ApplyToVertices then writes every position, normal and
 * texture channel once and clears the mark.
 */
#include "engine/graphics/models/cMorphController.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/models/cAnimatedMesh.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "engine/graphics/models/cSceneData.h"
#include "platform/gpu/VertexFormats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The vertex-element code of a morph component (the vertex buffer's element-offset query).
uint32_t ElementCode(uint32_t component)
{
    // Position, normal and diffuse map to their own codes; any other component counts as a texture
    // set, so TEXTURE0 gives 256, TEXTURE0 + 1 gives 512, and so on.
    switch (component)
    {
    case GSCENE_MORPH_POSITION: return D3DFVF_XYZ;
    case GSCENE_MORPH_NORMAL: return D3DFVF_NORMAL;
    case GSCENE_MORPH_DIFFUSE: return D3DFVF_DIFFUSE;
    default: return 256u * (component - GSCENE_MORPH_TEXTURE0 + 1);
    }
}

// Interpolates count vertices of one component, treating Value as a row of floats; memcpy in and
// out puts no alignment or type demands on the vertex bytes.
template <class Value>
void Mix(uint8_t* vertices, uint32_t stride, uint32_t offset, const Value* a, const Value* b, uint32_t count,
         float fraction)
{
    constexpr size_t kFloats = sizeof(Value) / sizeof(float);
    for (uint32_t j = 0; j < count; ++j)
    {
        float from[kFloats], to[kFloats], out[kFloats];
        std::memcpy(from, &a[j], sizeof(Value));
        std::memcpy(to, &b[j], sizeof(Value));
        // A plain linear mix per float: fraction 0.25 between 2 and 6 gives 3.
        for (size_t f = 0; f < kFloats; ++f)
            out[f] = from[f] + fraction * (to[f] - from[f]);
        // Vertex j's component sits j * stride + offset bytes into the locked buffer; the size_t
        // cast keeps the product from wrapping at 32 bits.
        std::memcpy(vertices + size_t(j) * stride + offset, out, sizeof(out));
    }
}
} // namespace

std::unique_ptr<cModelController> cMorphController::Create(cAnimatedMesh& mesh)
{
    const MeshRecord& record = *mesh.GetMeshRecord();
    const GSceneSections& s = record.pScene->GetSections();
    const GSceneRange& channels = s.morphs[record.controllerData].channels;
    // Diffuse channels are skipped because ApplyToVertices never writes them. Every other key is
    // checked because Mix reads as many values as a key holds and writes one per vertex.
    for (uint32_t c = channels.first; c < channels.end; ++c)
    {
        const MorphChannelRecord& channel = s.morphChannels[c];
        if (channel.component == GSCENE_MORPH_DIFFUSE)
            continue;
        for (uint32_t k = channel.keys.first; k < channel.keys.end; ++k)
            if (s.morphKeys[k].values.Count() != record.vertices.Count())
            {
                LOG_ERROR("morph of mesh \"%s\" refused: key %u of channel %u holds %u values for %u vertices; the"
                          " mesh is drawn without animation",
                          record.pScene->GetString(record.name), unsigned(k - channel.keys.first),
                          unsigned(c - channels.first), unsigned(s.morphKeys[k].values.Count()),
                          unsigned(record.vertices.Count()));
                return nullptr;
            }
    }
    return std::make_unique<cMorphController>(mesh);
}

cMorphController::cMorphController(cAnimatedMesh& mesh) : cModelController(mesh)
{
    const MeshRecord& record = GetRecord();
    const GSceneSections& s = GetSections();
    const cDirectXVertexBuffer& buffer = *record.pScene->GetVertexBuffer(record.vertexBuffer);
    const GSceneRange& channels = s.morphs[record.controllerData].channels;
    // Channels are pushed in the order of the channel records, so ApplyToVertices finds channel
    // c's record at channels.first + c.
    for (uint32_t c = channels.first; c < channels.end; ++c)
    {
        const uint32_t component = s.morphChannels[c].component;
        // Components up to the normal are three floats, diffuse is a packed colour, and anything
        // above counts as a two-float texture set.
        const eValueKind kind = component <= GSCENE_MORPH_NORMAL ? VALUE_XYZ
                                : component == GSCENE_MORPH_DIFFUSE ? VALUE_DIFFUSE
                                                                    : VALUE_UV;
        // The offset is read from the scene's shared vertex buffer and later used on the mesh's
        // own copy.
        m_channels.push_back(cChannel{kind, buffer.GetElementOffset(ElementCode(component))});
    }
}

void cMorphController::Play(int /*layer*/, const PlayRequest& request)
{
    // Asking again for the looping clip that is already playing keeps it running; a non-looping
    // clip, or one that has stopped, starts over at time 0.
    if (request.clipName == m_currentClipName && IsLooping() && m_playing)
        return;
    // An unknown name leaves the current clip, time and play state as they were.
    if (!FindClip(request.clipName))
        return;
    m_currentClipName = request.clipName;
    // A loop override for the name wins over the clip's own loop flag.
    SetLoop(EffectiveLoop(request.clipName, (m_currentClip.flags & kGSceneClipLoop) != 0));
    const uint32_t n = KeyCount();
    uint32_t first = 0;
    // first becomes the first key at or after the clip start. last becomes the first key at or
    // after the clip end, clamped to the final key. Example: key times 0, 1, 2, 3 and a clip from
    // 1 to 2.5 give keys 1 to 3, so the span from 2 to 3 still covers the end.
    while (first < n && KeyTime(first) < m_currentClip.start)
        ++first;
    // With no key at or after the start, the clip runs its time but never moves the vertices, and
    // the old key range is left untouched.
    m_hasKeys = first < n;
    if (m_hasKeys)
    {
        uint32_t last = first;
        while (last < n && KeyTime(last) < m_currentClip.end)
            ++last;
        m_firstKey = first;
        m_lastKey = std::min(last, n - 1);
    }
    m_playing = true;
    // Writing the effective length back into the copied clip makes GetCurrentClip report the
    // override.
    m_length = EffectiveLength(request.clipName, m_currentClip.duration);
    m_currentClip.duration = m_length;
    // SetTime(0) resets the key search and computes the first fraction, so the next draw shows the
    // clip start.
    SetTime(0.0f);
}

void cMorphController::SetClipLoop(const std::string& name, bool loop)
{
    // Besides storing the override, a change for the clip that is playing takes effect at once.
    cModelController::SetClipLoop(name, loop);
    if (name == m_currentClipName)
        SetLoop(loop);
}

float cMorphController::ClipKeyTime(float t) const
{
    // Maps playing time linearly onto the clip's key-time range. Example: a 2-second clip from key
    // time 10 to 14 at t = 0.5 gives u = 0.25 and key time 11; a length of 0 keeps the start.
    const float u = m_length > 0.0f ? t / m_length : 0.0f;
    const float start = m_currentClip.start;
    const float end = m_currentClip.end;
    // Taking the min and max as bounds lets the clamp work even when end lies before start.
    return std::clamp(start + (end - start) * u, std::min(start, end), std::max(start, end));
}

void cMorphController::SetTime(float seconds)
{
    m_time = seconds;
    if (!HasKeys())
        return;
    // Times past the end wrap for a looping clip and stop at the end otherwise.
    if (m_time > m_length)
        m_time = IsLooping() ? WrapTime(m_time, m_length) : m_length;
    // Advance only moves forward, so any jump in time restarts the search at the clip's first key.
    RestartSearch();
    Advance();
}

void cMorphController::Update(float seconds)
{
    if (!m_playing)
        return;
    m_time += seconds;
    if (m_time > m_length)
    {
        // At the end a non-looping clip stops and holds its final time, while a looping one wraps.
        // A wrapped time lies before the current key, so the search restarts.
        m_playing = IsLooping();
        m_time = IsLooping() ? WrapTime(m_time, m_length) : m_length;
        RestartSearch();
    }
    // Advance still runs on the step that stops the clip, so the last pose is shown; later calls
    // return early.
    if (HasKeys())
        Advance();
}

void cMorphController::Advance()
{
    const float k = ClipKeyTime(m_time);
    // Walks m_nextKey past every key time below k, never beyond the clip's last key. Example: keys
    // 0, 1, 2, 3 searched from key 0 with k = 1.5 end with previous 1 and next 2, and a fraction
    // of 0.5.
    while (m_nextKey < m_lastKey && k > KeyTime(m_nextKey))
        m_previousKey = m_nextKey++;
    const float from = KeyTime(m_previousKey);
    const float span = KeyTime(m_nextKey) - from;
    // Two keys at one time have no span to divide: the later one shows. A time that is not a number (a damaged
    // clip) shows the earlier key.
    const float fraction = span > 0.0f ? (k - from) / span : 1.0f;
    // Before the first step both indices are equal (k at or before the first key), so that key
    // shows alone.
    m_fraction = m_previousKey == m_nextKey || std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    // A stepped clip jumps: fraction 0.3 shows the earlier key, while 0.5 and above show the later
    // one.
    if (m_currentClip.flags & kGSceneClipStepped)
        m_fraction = m_fraction >= 0.5f ? 1.0f : 0.0f;
    // The dirty mark defers the vertex write to the next ApplyToVertices.
    m_dirty = true;
}

void cMorphController::Resume()
{
    // A clip with no keys in range cannot be resumed.
    m_playing = HasKeys();
}

void cMorphController::Stop(int /*layer*/)
{
    // Stopping keeps the time and the vertices last written.
    m_playing = false;
}

void cMorphController::ApplyToVertices(cEffect* /*effect*/)
{
    if (!m_dirty)
        return;
    // The mark is cleared before the checks, so a missing or short buffer is not tried again until
    // Advance marks the vertices again.
    m_dirty = false;
    cDirectXVertexBuffer* buffer = GetMesh().GetOwnVertexBuffer();
    // The own copy must hold at least the mesh's vertices, since each Mix writes one value per
    // vertex of the record.
    if (!buffer || buffer->GetCount() < GetRecord().vertices.Count())
        return;
    auto* vertices = static_cast<uint8_t*>(buffer->Lock(0, 0, 0));
    if (!vertices)
        return;
    const GSceneSections& s = GetSections();
    const GSceneRange& records = s.morphs[GetRecord().controllerData].channels;
    const uint32_t stride = buffer->GetStride();
    for (size_t c = 0; c < m_channels.size(); ++c)
    {
        const cChannel& channel = m_channels[c];
        if (channel.kind == VALUE_DIFFUSE)
            continue;
        // Channel c's keys are indexed with the mesh-wide key indices set by Advance; a and b hold
        // one value per vertex, as Create checked.
        const GSceneRange& keys = s.morphChannels[records.first + c].keys;
        const GSceneRange& a = s.morphKeys[keys.first + m_previousKey].values;
        const GSceneRange& b = s.morphKeys[keys.first + m_nextKey].values;
        // XYZ channels read three-float values and texture channels read two-float values.
        if (channel.kind == VALUE_XYZ)
            Mix(vertices, stride, channel.offset, s.values3.data() + a.first, s.values3.data() + b.first, a.Count(),
                m_fraction);
        else
            Mix(vertices, stride, channel.offset, s.values2.data() + a.first, s.values2.data() + b.first, a.Count(),
                m_fraction);
    }
    buffer->Unlock();
}

std::unique_ptr<cModelController> cMorphController::Clone(cAnimatedMesh& mesh) const
{
    // The clone is built only from the new mesh, with none of this controller's clip, time or
    // overrides.
    return std::make_unique<cMorphController>(mesh);
}
