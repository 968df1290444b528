#pragma once

#include "platform/os/cClock.h"

// The system's monotonic clock (unaffected by changes of the wall-clock time), in seconds.
class cMonotonicClock : public cClock
{
public:
    double Now() override;
};
