#pragma once

// A source of seconds on a clock that only moves forward in real use; the frame loop reads time through it so it
// can be driven by a scripted clock in tests.
class cClock
{
public:
    virtual ~cClock() = default;
    virtual double Now() = 0;
};
