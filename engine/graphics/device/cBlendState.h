#pragma once

#include <cstdint>
#include <tuple>

// How drawing blends into the target (blend operation and factor numbers of the device). The graphics device
// keeps one shared instance per distinct value, so shared states compare by address.
struct cBlendState
{
    uint32_t op = 1;        // add
    uint32_t src = 5;       // source alpha
    uint32_t dest = 6;      // inverse source alpha
    uint32_t alphaOp = 1;   // add
    uint32_t alphaSrc = 2;  // one
    uint32_t alphaDest = 6; // inverse source alpha
    bool enabled = false;

    // Order of the shared-state cache: the six numbers as signed integers. The enabled byte is not part of it:
    // the cache turns every disabled state into one normalised value before looking it up.
    bool operator<(const cBlendState& o) const
    {
        return std::make_tuple(int32_t(op), int32_t(src), int32_t(dest), int32_t(alphaOp), int32_t(alphaSrc),
                               int32_t(alphaDest)) < std::make_tuple(int32_t(o.op), int32_t(o.src), int32_t(o.dest),
                                                                     int32_t(o.alphaOp), int32_t(o.alphaSrc),
                                                                     int32_t(o.alphaDest));
    }
};
