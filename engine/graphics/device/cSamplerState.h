#pragma once

#include <cstdint>
#include <tuple>

// Texture addressing and filtering of one sampler. Filter: 0 point, 1 linear, 2 linear with mip maps,
// 3 anisotropic ("best"). Shared like cBlendState.
struct cSamplerState
{
    uint32_t addressU = 1; // wrap
    uint32_t addressV = 1; // wrap
    uint32_t filter = 0;

    bool operator<(const cSamplerState& o) const
    {
        return std::make_tuple(int32_t(addressU), int32_t(addressV), int32_t(filter)) <
               std::make_tuple(int32_t(o.addressU), int32_t(o.addressV), int32_t(o.filter));
    }
};
