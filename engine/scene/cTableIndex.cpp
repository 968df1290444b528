#include "engine/scene/cTableIndex.h"

#include <cstring>

namespace {

constexpr size_t kFirstSlots = 64;

constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;

// Spreads every bit of the value over the low ones, which pick the slot.
uint64_t Finish(uint64_t value)
{
    value ^= value >> 29;
    value *= kMultiplier;
    return value ^ (value >> 32);
}

uint32_t Load32(const unsigned char* at)
{
    uint32_t word = 0;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

// The last 1 to 7 bytes as one word, read in place (overlapping reads rather than a copy byte by byte, which
// would stall the load of the word that follows it).
uint64_t TailWord(const unsigned char* at, size_t size)
{
    if (size >= 4)
        return Load32(at) | uint64_t(Load32(at + size - 4)) << 32;
    return at[0] | uint64_t(at[size / 2]) << 8 | uint64_t(at[size - 1]) << 16;
}

} // namespace

uint32_t cTableIndex::Hash(const void* bytes, size_t size)
{
    // One multiply per word keeps the chain short; Finish mixes what the words left in the high bits.
    const auto* at = static_cast<const unsigned char*>(bytes);
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ size;
    for (; size >= 8; at += 8, size -= 8)
    {
        uint64_t word = 0;
        std::memcpy(&word, at, 8);
        hash = (hash ^ word) * kMultiplier;
    }
    if (size > 0)
        hash = (hash ^ TailWord(at, size)) * kMultiplier;
    return static_cast<uint32_t>(Finish(hash));
}

void cTableIndex::Grow()
{
    std::vector<sSlot> old(m_slots.empty() ? kFirstSlots : m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const sSlot& slot : old)
    {
        if (slot.entry < 0)
            continue;
        size_t at = slot.hash & mask;
        while (m_slots[at].entry >= 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}
