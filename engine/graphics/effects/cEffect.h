#pragma once

#include "engine/graphics/effects/cDirectXShaderVariable.h"

#include <memory>
#include <vector>

// The effects switch: whether drawing may run programmable effects. It is off in this build and nothing turns it
// on, so materials, text and lights use the fixed-function states throughout; every user of effects tests it.
bool AreEffectsEnabled();

// The wrapper over one compiled effect: chooses a technique by the number of enabled lights, feeds the device's
// matrices, texture matrices and constant colour into it, and begins and ends it (first pass only).
class cEffect
{
public:
    static constexpr int kMaxLights = 4;

    // The parameters and per-light techniques are looked up by name; the effect is owned.
    explicit cEffect(std::unique_ptr<cGpuEffect> effect);
    ~cEffect();

    cDirectXShaderVariable GetVariable(const char* name) const;
    // Chooses the technique, begins the effect and its first pass; false when either fails.
    bool Begin();
    bool End();
    // Enters effect mode, feeds the device's state and begins; the result of Begin.
    bool UpdateVariables();
    void RequestTechnique(D3DXHANDLE technique) { m_hRequestedTechnique = technique; }

    // The shader light arrays (position and colour of up to four lights), written by the lights when effects run.
    static cVector4 s_lightPositions[kMaxLights];
    static cColor s_lightColors[kMaxLights];

    std::unique_ptr<cGpuEffect> m_pEffect;

private:
    D3DXHANDLE ChooseTechnique() const;

    D3DXHANDLE m_hRequestedTechnique = nullptr;
    D3DXHANDLE m_hDefaultTechnique = nullptr;
    D3DXHANDLE m_hCurrentTechnique = nullptr;
    D3DXHANDLE m_hLightTechniques[kMaxLights + 1] = {};
    cDirectXShaderVariable m_lightPositions;
    cDirectXShaderVariable m_lightColors;
    std::vector<cDirectXShaderVariable> m_textureMatrices;
    cDirectXShaderVariable m_world;
    cDirectXShaderVariable m_view;
    cDirectXShaderVariable m_projection;
    cDirectXShaderVariable m_worldViewProjection;
    cDirectXShaderVariable m_viewProjection;
    cDirectXShaderVariable m_constantColor;
};
