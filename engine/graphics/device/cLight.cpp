/*
 * Hands out the device's four light indices through a file-wide table and count that every cLight
 * shares. A light keeps its parameters in its own D3DLIGHT9 until Enable claims the lowest free
 * index and sends them to the render device. Disable, which the destructor also runs, switches the
 * device light off and gives the index back. The setters change only the stored copy, so a change
 * reaches the device only on the next Enable.
 */
#include "engine/graphics/device/cLight.h"

#include "engine/graphics/device/cGraphics.h"
#include "platform/gpu/cRenderDevice.h"

#include <array>

namespace
{
uint32_t g_enabledCount = 0;
// Slot i is true while some light holds device index i; Enable and Disable keep it in step with
// g_enabledCount.
std::array<bool, cLight::kMaxEnabled> g_used{};

D3DCOLORVALUE ToColorValue(const cColor& c)
{
    return D3DCOLORVALUE{c.r, c.g, c.b, c.a};
}
} // namespace

cLight::cLight()
{
    m_light.Type = D3DLIGHT_POINT;
    m_light.Diffuse = m_light.Specular = m_light.Ambient = D3DCOLORVALUE{1, 1, 1, 1};
    m_light.Range = 1000.0f;
    m_light.Attenuation0 = 1.0f;
}

cLight::~cLight()
{
    Disable();
}

void cLight::SetDiffuse(const cColor& color)
{
    m_light.Diffuse = ToColorValue(color);
}

void cLight::SetAmbient(const cColor& color)
{
    m_light.Ambient = ToColorValue(color);
}

void cLight::SetSpecular(const cColor& color)
{
    m_light.Specular = ToColorValue(color);
}

void cLight::SetTransform(const cMatrix& matrix)
{
    // Row 3 is the matrix's translation, so a matrix whose m[3] is (5, 0, 2) places the light at
    // (5, 0, 2).
    m_light.Position = D3DVECTOR{matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]};
    m_light.Direction = D3DVECTOR{matrix.m[2][0], matrix.m[2][1], matrix.m[2][2]};
}

void cLight::SetType(int type)
{
    m_light.Type = type == 0 ? D3DLIGHT_POINT : type == 1 ? D3DLIGHT_SPOT : D3DLIGHT_DIRECTIONAL;
}

void cLight::Enable()
{
    if (m_index < 0)
    {
        // The loop condition stops at the first free slot, so with slots 0 and 2 taken the light
        // gets index 1.
        for (int i = 0; i < kMaxEnabled && m_index < 0; ++i)
        {
            if (!g_used[size_t(i)])
            {
                g_used[size_t(i)] = true;
                m_index = i;
                ++g_enabledCount;
            }
        }
        // With all four indices taken, the light stays at index -1 and the count does not change.
        if (m_index < 0)
            return;
    }
    // The effects switch is off in this build, so the shader light arrays are not fed.
    if (cRenderDevice* device = cGraphics::GetRenderDevice())
    {
        // Also reached when the light already held an index, so calling Enable again resends the
        // current parameters.
        device->SetLight(uint32_t(m_index), m_light);
        device->LightEnable(uint32_t(m_index), true);
    }
}

void cLight::Disable()
{
    if (m_index < 0)
        return;
    if (cRenderDevice* device = cGraphics::GetRenderDevice())
        device->LightEnable(uint32_t(m_index), false);
    g_used[size_t(m_index)] = false;
    m_index = -1;
    --g_enabledCount;
}

uint32_t cLight::GetEnabledCount()
{
    return g_enabledCount;
}
