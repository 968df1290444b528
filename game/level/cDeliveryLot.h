#pragma once

#include <cstdint>

// One lot of a delivery page: what it delivers (materials or workers), what it costs and how long it takes. A lot
// the script never configured stays all zero: it costs nothing and delivers nothing.
struct cDeliveryLot
{
    int32_t count = 0;
    int32_t price = 0;
    float time = 0.0f;

    bool operator==(const cDeliveryLot&) const = default;
};
