#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Finds the entries of a table its user keeps (the compiled scene's strings, matrices, colours) by their key:
// open addressing over a power-of-two array of slots, each holding an entry's number and its key's hash. Keys are
// compared only where hashes agree, and by the caller, who knows where the entries live; the index copies no key
// and allocates only when it doubles, so a scene of thousands of names and placements is indexed at the speed of
// hashing them.
class cTableIndex
{
public:
    // Hashes bytes word by word: the keys are short names and 64-byte matrices.
    static uint32_t Hash(const void* bytes, size_t size);

    // The entry whose key has this hash and for which `equal(entry)` holds; when there is none, `add()` appends
    // the entry to the caller's table and returns its number, which the index then keeps.
    template <class Equal, class Add>
    int32_t FindOrAdd(uint32_t hash, Equal equal, Add add);

private:
    struct sSlot
    {
        uint32_t hash = 0;
        int32_t entry = -1; // -1: empty
    };

    void Grow();

    std::vector<sSlot> m_slots;
    size_t m_count = 0;
};

template <class Equal, class Add>
int32_t cTableIndex::FindOrAdd(uint32_t hash, Equal equal, Add add)
{
    // At most half full, so a probe meets an empty slot soon.
    if (2 * (m_count + 1) > m_slots.size())
        Grow();
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask)
    {
        sSlot& slot = m_slots[at];
        if (slot.entry < 0)
        {
            slot = {hash, add()};
            ++m_count;
            return slot.entry;
        }
        if (slot.hash == hash && equal(slot.entry))
            return slot.entry;
    }
}
