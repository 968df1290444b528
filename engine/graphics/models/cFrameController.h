#pragma once

#include "engine/graphics/models/cModelController.h"

// Texture-frame grid: the mesh's texture offset jumps from cell to cell of a grid (the mesh's FrameAnimRecord:
// the offset of one cell in u and v, the frame count and the cells per row). A clip's start and end are frame
// numbers; the clip may also run backward (the forward flag). Nothing is written into the vertices.
class cFrameController : public cModelController
{
public:
    explicit cFrameController(cAnimatedMesh& mesh);

    bool IsFrameController() const override { return true; }
    bool IsLooping() const override { return (m_currentClip.flags & kGSceneClipLoop) != 0; }
    // Shows the frame of t seconds; unlike Update, a time at the clip's end shows the end frame itself, even
    // when that lies past the last cell.
    void SetTime(float seconds) override;
    void Update(float seconds) override;
    // Starts the clip from its beginning, forward, even when it is the clip already playing.
    void Play(int layer, const PlayRequest& request) override;
    void SetLoop(bool loop) override { SetLoopBit(loop); }
    void Resume() override { m_playing = true; }
    void Stop(int /*layer*/) override { m_playing = false; }
    void ApplyToVertices(cEffect* /*effect*/) override {}
    std::unique_ptr<cModelController> Clone(cAnimatedMesh& mesh) const override;

    int32_t GetFrame() const { return m_frame; }

private:
    int32_t FrameAt(float u) const;
    // Moves the texture to the cell of the frame; a grid without columns always shows frame 0.
    void ShowFrame(int32_t frame);

    FrameAnimRecord m_grid;
    int32_t m_frame = 0;
};
