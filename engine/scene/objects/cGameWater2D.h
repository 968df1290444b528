#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/effects/cDirectXShaderVariable.h"
#include "engine/scene/drawables/cGameGeometry.h"

#include <cstdint>

class cEffect;

// The object kind "water2d": a model whose bump texture steps over a grid of frames, "frames_per_line" cells a
// side, "frames" frames in one pass of "speed" seconds. The frame's texture matrix goes to the model's effect as
// "g_BumpMatrix", so the ripples show only where shader effects are available; the time runs either way. A grid of
// no cells or a pass of no time leaves the matrix as it is.
class cGameWater2D : public cGameGeometry
{
public:
    explicit cGameWater2D(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "water2d"; }
    void Update(float dt) override;

    float GetTime() const { return m_time; }
    const cMatrix& GetBumpMatrix() const { return m_bumpMatrix; }

private:
    // The matrix of the frame the time shows: cells scaled to 1 / frames_per_line, moved to the frame's cell.
    void StepBumpMatrix();
    // Follows the model's effect to its "g_BumpMatrix" variable.
    void FindBumpVariable();

    int32_t m_frames = 60;
    int32_t m_framesPerLine = 8;
    const cEffect* m_pEffectSeen = nullptr;
    cDirectXShaderVariable m_bumpVariable;
    float m_time = 0.0f;
    float m_speed = 2.0f;
    cMatrix m_bumpMatrix;
};
