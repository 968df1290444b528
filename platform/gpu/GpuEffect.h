#pragma once

#include "platform/gpu/GpuTypes.h"

#include <cstdint>

// A compiled effect (techniques, passes, named parameters) as the engine's effect wrapper uses it. This build has
// no effect compiler and its effects switch is off, so nothing implements it for the game; the wrapper is written
// against it so that an implementation can be supplied without touching the wrapper.
using D3DXHANDLE = const void*;

// Begin flag: the effect leaves the device's states as they are.
constexpr uint32_t D3DXFX_DONOTSAVESTATE = 1u;

class cGpuEffect
{
public:
    virtual ~cGpuEffect() = default;

    // Null when the effect has no such parameter or technique.
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) = 0;
    virtual D3DXHANDLE GetTechniqueByName(const char* name) = 0;
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
    virtual HRESULT SetVector(D3DXHANDLE parameter, const float (&value)[4]) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, uint32_t count) = 0;
    // count four-float vectors.
    virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const float* vectors, uint32_t count) = 0;
    // Row-major 4x4, translation in the fourth row.
    virtual HRESULT SetMatrix(D3DXHANDLE parameter, const float* m4x4) = 0;
    virtual HRESULT Begin(uint32_t* passes, uint32_t flags) = 0;
    virtual HRESULT BeginPass(uint32_t pass) = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;
};
