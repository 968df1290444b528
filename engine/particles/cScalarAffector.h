#pragma once

#include "engine/particles/cCurveAffector.h"

// Affectors of one float: parameters 3 to 7 and 9 to 19.
class cScalarAffector : public cCurveAffector<cScalarKey>
{
public:
    using cCurveAffector::cCurveAffector;

    // The scalar layout; for the three angle parameters the values are given in degrees and turned into radians
    // (times unchanged).
    bool LoadAlternate(cStream& stream) override;
};
