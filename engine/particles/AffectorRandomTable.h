#pragma once

#include <cstdint>

// One hundred stored random numbers in [0, 1]. A record's serial number and an affector's random slot number
// select one entry, so a stored-blend affector sees one constant blend factor per particle for the particle's
// whole life, and affectors with neighbouring slots see neighbouring entries. The table is filled once per run,
// when the affector registry is created, and only read afterwards.

constexpr int32_t kAffectorRandomTableSize = 100;

extern float AffectorRandomTable[kAffectorRandomTableSize];

// Draws the 100 entries in order from the engine's generator (RandomFloat).
void FillAffectorRandomTable();

// (slot + serial) mod 100, the sum wrapping as a signed 32-bit integer. A negative remainder is moved into 0..99,
// so any slot and serial select an entry.
int32_t AffectorRandomTablePosition(int32_t slot, int32_t serial);
