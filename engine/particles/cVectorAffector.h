#pragma once

#include "engine/particles/cCurveAffector.h"

// Affectors of a 3-vector: parameters 0, 1, 2 and 20.
class cVectorAffector : public cCurveAffector<cVectorKey>
{
public:
    using cCurveAffector::cCurveAffector;

    // Three scalar curves in the scalar layout, for x, y and z, merged into one vector curve of the shape the
    // kind samples: one key (single kinds) or one pair of keys (pair kinds) at every distinct key time of the
    // three, each component evaluated on its own curve at that time. Times closer than 0.00001 to the last time
    // kept count as one; a NaN time has no place on a curve and is left out.
    bool LoadAlternate(cStream& stream) override;
};
