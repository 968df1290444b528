#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class cParticleAffector;
class cStream;

// Affector entries and lists as emitter files hold them. Little-endian:
//   list   u32 entry count M, then M entries
//   entry  u32 parameter (0 to 20), u32 kind (0 to 8), u8 alternative flag (non-zero: set), then the affector's
//          key data (AffectorKeyData.h), whose layout the parameter decides
//
// Limits the reader enforces: M is at most the bytes left divided by 13 (the smallest entry: its header and a
// key count of 0); every key count is bounded as AffectorKeyData.h says. An entry with an unknown kind but a
// known parameter is skipped with a log line (its keys are read and dropped); an unknown parameter leaves no
// way to find where the entry ends, so the list is refused from there on.

enum class eAffectorEntryRead
{
    // The entry became an affector.
    Created,
    // The entry was read whole but names no affector; nothing was created.
    Skipped,
    // The data is damaged; where the next entry starts is unknown. Logged.
    Failed,
};

// Reads one entry. `affector` holds the new affector after Created and is empty otherwise.
eAffectorEntryRead ReadAffectorEntry(cStream& stream, std::unique_ptr<cParticleAffector>& affector);
bool WriteAffectorEntry(cStream& stream, const cParticleAffector& affector);

// Appends the affectors of a list in file order (skipped entries leave no gap). False, logged, when the list is
// damaged; the affectors of the entries read whole before the damage are kept in `affectors`.
bool ReadAffectorList(cStream& stream, std::vector<std::unique_ptr<cParticleAffector>>& affectors);
bool WriteAffectorList(cStream& stream, const std::vector<std::unique_ptr<cParticleAffector>>& affectors);
