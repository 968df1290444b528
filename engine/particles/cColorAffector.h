#pragma once

#include "engine/particles/cCurveAffector.h"

// Affectors of a colour: parameter 8.
class cColorAffector : public cCurveAffector<cColorKey>
{
public:
    using cCurveAffector::cCurveAffector;

    // n (unsigned 32-bit), then per key its time (float) and a packed 0xAARRGGBB colour, each channel byte / 255.
    // At most (bytes left) / 8 keys.
    bool LoadAlternate(cStream& stream) override;
};
