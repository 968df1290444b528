#pragma once

#include "platform/gpu/GpuEffect.h"

#include <cstdint>

struct cColor;
struct cMatrix;
struct cVector3;
struct cVector4;
struct GSceneVector2;

// One named parameter of an effect. Every setter does nothing while the handle is null (the effect has no such
// parameter); a failing call is logged as a failed check and drawing goes on.
class cDirectXShaderVariable
{
public:
    cDirectXShaderVariable() = default;
    cDirectXShaderVariable(cGpuEffect* effect, D3DXHANDLE handle) : m_pEffect(effect), m_hHandle(handle) {}

    void SetFloat(float f) const;
    void SetMatrix(const float* m4x4) const;
    void SetMatrix(const cMatrix& m) const;
    void SetColor(const cColor& c) const;
    void SetVector(const cVector4& v) const;
    void SetVector2(const GSceneVector2& v) const;
    void SetVector3(const cVector3& v) const;
    // size two-float values.
    void SetVector2Array(const GSceneVector2* ptr, uint32_t size) const;
    // size four-float vectors; colours as four-float vectors.
    void SetVectorArray(const cVector4* ptr, uint32_t size) const;
    void SetVectorArray(const cColor* ptr, uint32_t size) const;

    bool IsValid() const { return m_hHandle != nullptr; }

    cGpuEffect* m_pEffect = nullptr;
    D3DXHANDLE m_hHandle = nullptr;
};
