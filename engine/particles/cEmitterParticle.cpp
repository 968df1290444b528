#include "engine/particles/cEmitterParticle.h"

#include "engine/particles/AffectorRandomTable.h"

float cEmitterParticle::GetRandomSample(int32_t slot) const
{
    return AffectorRandomTable[AffectorRandomTablePosition(slot, serial)];
}
