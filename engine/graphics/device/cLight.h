#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/device/cDeviceResource.h"
#include "platform/gpu/GpuTypes.h"

#include <cstdint>

// A fixed-function light. At most four are enabled at once; each enabled light holds one of the device's light
// indices 0 to 3.
class cLight : public cDeviceResource
{
public:
    static constexpr int kMaxEnabled = 4;

    cLight();
    ~cLight() override;

    void SetDiffuse(const cColor& color);
    void SetAmbient(const cColor& color);
    void SetSpecular(const cColor& color);
    // Position from the translation row, direction from the third row.
    void SetTransform(const cMatrix& matrix);
    // 0 point, 1 spot, anything else directional.
    void SetType(int type);
    // Takes the lowest free index and sends the light; does nothing when all four are taken.
    void Enable();
    void Disable();

    int32_t GetIndex() const { return m_index; }
    const D3DLIGHT9& GetLight() const { return m_light; }

    static uint32_t GetEnabledCount();

private:
    int32_t m_index = -1;
    D3DLIGHT9 m_light;
};
