/*
 * Animates a mesh by moving its texture offset across the cells of a frame grid copied from the
 * scene's frame animation section. Play finds the clip by name, applies any loop and length
 * overrides, and resets the time to zero. Update moves the time forward or backward, then wraps or
 * stops at either end. Both Update and SetTime turn the fraction of the clip that has elapsed into
 * a frame number, and ShowFrame turns that number into a cell offset on the mesh.
 */
#include "engine/graphics/models/cFrameController.h"

#include "engine/graphics/models/cAnimatedMesh.h"
#include "engine/graphics/models/cSceneData.h"

#include <algorithm>
#include <cmath>

cFrameController::cFrameController(cAnimatedMesh& mesh)
    : cModelController(mesh), m_grid(GetSections().frameAnims[GetRecord().controllerData])
{
}

void cFrameController::Play(int /*layer*/, const PlayRequest& request)
{
    if (!FindClip(request.clipName))
        return;
    m_currentClipName = request.clipName;
    m_playing = true;
    m_forward = true;
    // The override becomes the clip copy's loop bit, so IsLooping reports the overridden value
    // from here on.
    SetLoop(EffectiveLoop(request.clipName, (m_currentClip.flags & kGSceneClipLoop) != 0));
    m_length = EffectiveLength(request.clipName, m_currentClip.duration);
    // The clip copy now holds the effective length, so later code reading its duration sees the
    // override.
    m_currentClip.duration = m_length;
    SetTime(0.0f);
}

int32_t cFrameController::FrameAt(float u) const
{
    // The conversion below truncates, so adding 0.5 rounds non-negative frames to the nearest.
    // Example: start 0, end 8, u 0.5 gives 4.5, which becomes frame 4.
    const float frame = m_currentClip.start + (m_currentClip.end - m_currentClip.start) * u + 0.5f;
    // Frame numbers far outside any grid, or none at all (a damaged clip), must not reach the conversion.
    if (std::isnan(frame))
        return 0;
    // Converting a float outside the int32 range is undefined, so the value is clamped first.
    return int32_t(std::clamp(frame, -1e9f, 1e9f));
}

void cFrameController::SetTime(float seconds)
{
    m_time = seconds;
    // Times past the end count as u = 1. A zero or negative length shows the start frame.
    const float u = m_length > 0.0f ? std::min(seconds, m_length) / m_length : 0.0f;
    ShowFrame(FrameAt(u));
}

void cFrameController::Update(float seconds)
{
    if (!m_playing)
        return;
    if (m_forward)
    {
        m_time += seconds;
        if (m_time > m_length)
        {
            // A looping clip wraps: with length 2, time 2.5 becomes 0.5. Otherwise the time holds
            // at the end and playback stops.
            m_time = IsLooping() ? WrapTime(m_time, m_length) : m_length;
            m_playing = IsLooping();
        }
    }
    else
    {
        m_time -= seconds;
        if (m_time < 0.0f)
        {
            m_playing = IsLooping();
            // Backward wrap: with length 2, time -0.5 becomes 2 - 0.5 = 1.5. A clip that does not
            // loop stops at 0.
            m_time = IsLooping() && m_length > 0.0f ? m_length - std::fmod(-m_time, m_length) : 0.0f;
        }
    }
    int32_t frame = FrameAt(m_length > 0.0f ? m_time / m_length : 0.0f);
    // Frames at or past the frame count show the last cell: with 8 frames, frame 8 becomes 7. A
    // frame count of 0 gives frame 0.
    if (frame >= int64_t(m_grid.frameCount))
        frame = std::max<int32_t>(int32_t(std::min<uint32_t>(m_grid.frameCount, INT32_MAX)) - 1, 0);
    ShowFrame(frame);
}

void cFrameController::ShowFrame(int32_t frame)
{
    m_frame = frame;
    if (m_grid.columns == 0)
    {
        GetMesh().SetUvOffset(0.0f, 0.0f);
        return;
    }
    const int64_t columns = m_grid.columns;
    // Widening columns to int64 keeps a negative frame signed in % and /. Example: frame 5 with 4
    // columns gives cell (1, 1).
    GetMesh().SetUvOffset(float(frame % columns) * m_grid.uStep, float(frame / columns) * m_grid.vStep);
}

std::unique_ptr<cModelController> cFrameController::Clone(cAnimatedMesh& mesh) const
{
    // The clone is built from the mesh alone, so this controller's clip, time and frame are not
    // carried over.
    return std::make_unique<cFrameController>(mesh);
}
