#include "engine/scene/cShortTextIndex.h"

#include <bit>
#include <cstring>

namespace {

constexpr size_t kFirstShortSlots = 64;

template <class Word>
uint64_t LoadWord(const char* at)
{
    Word word = 0;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

} // namespace

cShortTextIndex::sKey cShortTextIndex::KeyOf(std::string_view text)
{
    // Overlapping reads from both ends cover every byte: 8 to 16 bytes by two 8-byte words, 4 to 7 by two 4-byte
    // ones, 1 to 3 by the first, middle and last byte. With the length, the key is the text.
    const char* at = text.data();
    const size_t size = text.size();
    sKey key;
    key.size = static_cast<uint32_t>(size);
    if (size >= 8)
    {
        key.head = LoadWord<uint64_t>(at);
        key.tail = LoadWord<uint64_t>(at + size - 8);
    }
    else if (size >= 4)
        key.head = LoadWord<uint32_t>(at) | LoadWord<uint32_t>(at + size - 4) << 32;
    else
        key.head = uint64_t(uint8_t(at[0])) | uint64_t(uint8_t(at[size / 2])) << 8 |
                   uint64_t(uint8_t(at[size - 1])) << 16;
    return key;
}

size_t cShortTextIndex::SlotOf(const sKey& key, int shift)
{
    // The top bits of a product see every bit of the factor, and names like "item0" and "item1" differ in their
    // last byte, the top of the word: the slot is the top of the products. Two products side by side, not one after
    // the other, so a lookup does not wait for a chain of multiplies.
    const uint64_t hash = (key.head * 0x9E3779B97F4A7C15ull) ^ (key.tail * 0xFF51AFD7ED558CCDull) ^
                          (uint64_t(key.size) * 0xC4CEB9FE1A85EC53ull);
    return static_cast<size_t>(hash >> shift);
}

void cShortTextIndex::Grow()
{
    std::vector<sSlot> old(m_slots.empty() ? kFirstShortSlots : m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    m_shift = 64 - std::countr_zero(m_slots.size());
    for (const sSlot& slot : old)
    {
        if (slot.entry < 0)
            continue;
        size_t at = SlotOf(slot.key, m_shift);
        while (m_slots[at].entry >= 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}
