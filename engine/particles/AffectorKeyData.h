#pragma once

#include <cstdint>
#include <vector>

class cStream;
struct cColorKey;
struct cScalarKey;
struct cVectorKey;

// Affector key data on a stream: an unsigned 32-bit key count n, then n keys with no padding and nothing after
// the last one. Little-endian, 32-bit floats. Per key:
//   scalar  time, value                      8 bytes
//   vector  time, x, y, z                   16 bytes
//   colour  time, alpha, red, green, blue   20 bytes (alpha first on the stream, last in memory)
//
// Limits the reader enforces: n is at most the bytes left divided by the key size, so a damaged count can
// neither allocate without bound nor leave keys unread. Order and shape of the keys are not checked here: the
// curve operations stay inside the array whatever the keys are.

// Reads n; false (logged, count 0) when the stream ends first or fewer than n keys of keyBytes each are left.
bool ReadBoundedKeyCount(cStream& stream, uint32_t keyBytes, uint32_t& count);

// Replaces the curve by the count and keys read. Damaged data is logged and leaves the curve empty.
bool ReadKeyCurve(cStream& stream, std::vector<cScalarKey>& curve);
bool ReadKeyCurve(cStream& stream, std::vector<cVectorKey>& curve);
bool ReadKeyCurve(cStream& stream, std::vector<cColorKey>& curve);

bool WriteKeyCurve(cStream& stream, const std::vector<cScalarKey>& curve);
bool WriteKeyCurve(cStream& stream, const std::vector<cVectorKey>& curve);
bool WriteKeyCurve(cStream& stream, const std::vector<cColorKey>& curve);
