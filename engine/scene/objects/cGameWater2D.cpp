/*
 * Animates a water model's bump texture matrix through a grid of frames and hands it to the
 * model's effect on each update. The time wraps to 0 once it reaches the pass length. The matrix
 * is then rebuilt, the effect's variable is looked up again only when the model's effect changes,
 * and the matrix is set on it.
 */
#include "engine/scene/objects/cGameWater2D.h"

#include "engine/core/NumberCast.h"
#include "engine/graphics/effects/cEffect.h"

cGameWater2D::cGameWater2D(std::string name, cGameObject* parent)
    : cGameGeometry(std::move(name), parent)
{
    cPropertyTable& table = GetProperties().GetTable();
    table.BindInt("frames", &m_frames);
    table.BindInt("frames_per_line", &m_framesPerLine);
    GetProperties().BindFloat("speed", &m_speed);
}

void cGameWater2D::Update(float dt)
{
    cGameGeometry::Update(dt);
    m_time += dt;
    // The wrap runs before the guard, so with a speed of 0 or less the time resets on every
    // update.
    if (m_time >= m_speed)
        m_time = 0.0f;
    if (m_framesPerLine <= 0 || !(m_speed > 0.0f))
        return;
    StepBumpMatrix();
    FindBumpVariable();
    m_bumpVariable.SetMatrix(m_bumpMatrix);
}

void cGameWater2D::StepBumpMatrix()
{
    // Example: 60 frames, time 1.0, speed 2.0 gives frame 30; with 8 frames per line that is
    // column 6 and row 3, so the offsets are 0.75 and 0.375 and the scale is 0.125.
    const int32_t frame = SaturateToInt32(static_cast<float>(m_frames) * m_time / m_speed);
    const float cell = 1.0f / static_cast<float>(m_framesPerLine);
    m_bumpMatrix = cMatrix();
    m_bumpMatrix.m[0][0] = cell;
    m_bumpMatrix.m[1][1] = cell;
    m_bumpMatrix.m[2][0] = static_cast<float>(frame % m_framesPerLine) * cell;
    m_bumpMatrix.m[2][1] = static_cast<float>(frame / m_framesPerLine) * cell;
}

void cGameWater2D::FindBumpVariable()
{
    const cEffect* effect = GetModelDrawable().GetMesh()->GetEffect();
    // The variable is fetched only when the effect pointer differs from the one seen last; with no
    // effect the variable is emptied.
    if (effect == m_pEffectSeen)
        return;
    m_pEffectSeen = effect;
    m_bumpVariable = effect ? effect->GetVariable("g_BumpMatrix") : cDirectXShaderVariable();
}
