/*
 * Forwards typed values to one effect parameter through the cGpuEffect that the variable holds.
 * Every setter goes through FM_VERIFY_CALL. That macro skips the call while the handle is null;
 * otherwise it logs a failing result at info level, with the call's text and a fixed line number,
 * and returns normally. Struct and array setters pass a pointer to the first float, so the fields
 * must be consecutive floats.
 */
#include "engine/graphics/effects/cDirectXShaderVariable.h"

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/cLogger.h"
#include "engine/graphics/models/GSceneFormat.h"

namespace
{
// Failed checks name the call as written in the variable's source and the line it stands on there, so that
// reports from different builds read the same.
constexpr const char* kShaderVariableSource = "directx/shader/cDirectXShaderVariable";
// The vector type the calls are written with: four floats in a row.
using D3DXVECTOR4 = float;

void Verify(HRESULT result, const char* call, int line)
{
    // Only failure is logged. The result is not returned, so callers cannot tell a failed set from
    // a successful one.
    if (!GpuSucceeded(result))
        cLogger::GetInstance()->Log(cLogger::LEVEL_INFO, kShaderVariableSource, line, "TL_VERIFY FAILED: SUCCEEDED(%s)",
                                    call);
}
} // namespace

// The handle is tested before the call expression runs, so a null handle never touches m_pEffect.
// #call turns the whole call expression into the logged text.
#define FM_VERIFY_CALL(line, call)                                                                                    \
    do                                                                                                                \
    {                                                                                                                 \
        if (m_hHandle)                                                                                                \
            Verify(call, #call, line);                                                                                \
    } while (0)

void cDirectXShaderVariable::SetFloat(float f) const
{
    FM_VERIFY_CALL(59, m_pEffect->SetFloat( m_hHandle, f ));
}

void cDirectXShaderVariable::SetMatrix(const float* m4x4) const
{
    FM_VERIFY_CALL(76, m_pEffect->SetMatrix( m_hHandle, m4x4 ));
}

void cDirectXShaderVariable::SetMatrix(const cMatrix& matrix) const
{
    // The matrix is passed as one contiguous block of floats starting at m[0][0].
    const float* m = &matrix.m[0][0];
    FM_VERIFY_CALL(84, m_pEffect->SetMatrix( m_hHandle, m ));
}

void cDirectXShaderVariable::SetColor(const cColor& color) const
{
    const struct
    {
        float v[4];
    } c{{color.r, color.g, color.b, color.a}};
    FM_VERIFY_CALL(92, m_pEffect->SetFloatArray( m_hHandle, &c.v[0], 4 ));
}

void cDirectXShaderVariable::SetVector(const cVector4& vector) const
{
    const float v[4] = {vector.x, vector.y, vector.z, vector.w};
    FM_VERIFY_CALL(100, m_pEffect->SetVector( m_hHandle, v ));
}

void cDirectXShaderVariable::SetVector2(const GSceneVector2& v) const
{
    // Two floats are read from &v.x, so y must follow x directly.
    FM_VERIFY_CALL(116, m_pEffect->SetFloatArray( m_hHandle, &v.x, 2 ));
}

void cDirectXShaderVariable::SetVector3(const cVector3& v) const
{
    FM_VERIFY_CALL(124, m_pEffect->SetFloatArray( m_hHandle, &v.x, 3 ));
}

void cDirectXShaderVariable::SetVector2Array(const GSceneVector2* ptr, uint32_t size) const
{
    // size counts two-float values, so the float count is twice it: five offsets send 10 floats.
    FM_VERIFY_CALL(157, m_pEffect->SetFloatArray( m_hHandle, (float*)ptr, size*2 ));
}

void cDirectXShaderVariable::SetVectorArray(const cVector4* ptr, uint32_t size) const
{
    // size counts four-float vectors, so five weights send 20 floats.
    FM_VERIFY_CALL(173, m_pEffect->SetVectorArray( m_hHandle, (const D3DXVECTOR4*)ptr, size ));
}

void cDirectXShaderVariable::SetVectorArray(const cColor* ptr, uint32_t size) const
{
    // Colours go through the same call, each read as four floats from the cColor array.
    FM_VERIFY_CALL(181, m_pEffect->SetVectorArray( m_hHandle, (const D3DXVECTOR4*)ptr, size ));
}
