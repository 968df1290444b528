/*
 * Wraps one compiled effect. The constructor looks up by name the default technique, one technique
 * per light count from 0 to 4, the light arrays, the per-stage texture matrices, and the transform
 * and colour parameters; any name that is missing leaves a null handle whose setter does nothing.
 * UpdateVariables copies the device's current matrices and constant colour into those parameters.
 * Begin then chooses the technique and starts the effect and its first pass, and End closes both.
 * The light arrays are static and shared by every effect.
 */
#include "engine/graphics/effects/cEffect.h"

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/device/cLight.h"

#include <algorithm>
#include <string>

namespace
{
// Nothing in this code sets this to true.
bool s_effectsEnabled = false;
} // namespace

bool AreEffectsEnabled()
{
    return s_effectsEnabled;
}

cVector4 cEffect::s_lightPositions[cEffect::kMaxLights];
cColor cEffect::s_lightColors[cEffect::kMaxLights];

// Parameter and technique names are this engine's convention for effect files; no effect file ships with it.
cEffect::cEffect(std::unique_ptr<cGpuEffect> effect) : m_pEffect(std::move(effect))
{
    if (!m_pEffect)
        return;
    m_hDefaultTechnique = m_pEffect->GetTechniqueByName("default");
    m_hRequestedTechnique = m_hCurrentTechnique = m_hDefaultTechnique;
    // The loop is inclusive, so it fills kMaxLights + 1 slots: index n is the technique for n
    // lights, 0 included.
    for (int n = 0; n <= kMaxLights; ++n)
        m_hLightTechniques[n] = m_pEffect->GetTechniqueByName(("lights" + std::to_string(n)).c_str());
    m_lightPositions = GetVariable("light_positions");
    m_lightColors = GetVariable("light_colors");
    for (uint32_t stage = 0; stage < cGraphicsBase::kStageCount; ++stage)
        m_textureMatrices.push_back(GetVariable(("texture_matrix" + std::to_string(stage)).c_str()));
    m_world = GetVariable("world");
    m_view = GetVariable("view");
    m_projection = GetVariable("projection");
    m_worldViewProjection = GetVariable("world_view_projection");
    m_viewProjection = GetVariable("view_projection");
    m_constantColor = GetVariable("constant_color");
}

cEffect::~cEffect() = default;

cDirectXShaderVariable cEffect::GetVariable(const char* name) const
{
    // Without an effect every variable has a null handle, so its setters do nothing.
    if (!m_pEffect)
        return {};
    return cDirectXShaderVariable(m_pEffect.get(), m_pEffect->GetParameterByName(nullptr, name));
}

D3DXHANDLE cEffect::ChooseTechnique() const
{
    const cGraphics* graphics = cGraphics::IsCreated() ? cGraphics::GetInstance() : nullptr;
    // A requested non-default technique always wins. Light techniques are considered only for the
    // default technique with lighting on.
    if (m_hRequestedTechnique != m_hDefaultTechnique || !graphics || !graphics->IsLighting())
        return m_hRequestedTechnique;
    // The most lights the effect has a technique for, up to the enabled count.
    for (int n = std::min<int>(int(cLight::GetEnabledCount()), kMaxLights); n >= 0; --n)
    {
        // Example: with 3 lights enabled but only lights0 and lights2 present, n = 3 is skipped
        // and n = 2 is chosen. If no light technique exists, the requested technique is returned.
        if (!m_hLightTechniques[n])
            continue;
        // Only the first n entries of the light arrays are sent, and none for the zero-light
        // technique.
        if (n > 0)
        {
            m_lightPositions.SetVectorArray(s_lightPositions, uint32_t(n));
            m_lightColors.SetVectorArray(s_lightColors, uint32_t(n));
        }
        return m_hLightTechniques[n];
    }
    return m_hRequestedTechnique;
}

bool cEffect::Begin()
{
    if (!m_pEffect)
        return false;
    const D3DXHANDLE technique = ChooseTechnique();
    // SetTechnique is called only when the choice changes, so repeated Begins with the same choice
    // skip it.
    if (technique != m_hCurrentTechnique)
    {
        m_pEffect->SetTechnique(technique);
        m_hCurrentTechnique = technique;
    }
    uint32_t passes = 0;
    // Only pass 0 is ever run; the pass count is read but not used.
    if (!GpuSucceeded(m_pEffect->Begin(&passes, D3DXFX_DONOTSAVESTATE)))
        return false;
    if (GpuSucceeded(m_pEffect->BeginPass(0)))
        return true;
    // If the pass fails to begin, End closes the effect that was already begun.
    m_pEffect->End();
    return false;
}

bool cEffect::End()
{
    if (m_pEffect)
    {
        m_pEffect->EndPass();
        m_pEffect->End();
    }
    // Returns true even when there is no effect.
    return true;
}

bool cEffect::UpdateVariables()
{
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginEffectMode();
    for (uint32_t stage = 0; stage < m_textureMatrices.size(); ++stage)
        if (graphics->GetCachedTexture(stage))
            m_textureMatrices[stage].SetMatrix(graphics->GetTextureMatrix(stage));
    m_constantColor.SetColor(graphics->m_constantColor);
    m_world.SetMatrix(graphics->GetWorldMatrix());
    m_view.SetMatrix(graphics->GetViewMatrix());
    m_projection.SetMatrix(graphics->GetDeviceProjection());
    m_worldViewProjection.SetMatrix(graphics->GetWorldViewProjection());
    m_viewProjection.SetMatrix(graphics->GetViewProjection());
    // Begin runs only after every parameter is set, and its result becomes this function's result.
    return Begin();
}
