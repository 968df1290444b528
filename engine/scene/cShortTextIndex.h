#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Finds the entries of texts of 1 to 16 bytes (a scene's names, kinds, property names and most values) by their
// bytes alone: two words read from the text's two ends and its length tell every such text from every other, so a
// lookup compares three numbers in the slot and never reads the stored text. A scene of thousands of objects
// repeats a few dozen short names; the index answers each at the cost of one multiply and one slot.
class cShortTextIndex
{
public:
    static constexpr size_t kMaxSize = 16;

    // The entry of a text met before, or the one `add()` appends to the caller's table (then kept). `text` holds 1
    // to kMaxSize bytes.
    template <class Add>
    int32_t FindOrAdd(std::string_view text, Add add);

private:
    struct sKey
    {
        uint64_t head = 0;
        uint64_t tail = 0;
        uint32_t size = 0;
    };
    struct sSlot
    {
        sKey key;
        int32_t entry = -1; // -1: empty
    };

    static sKey KeyOf(std::string_view text);
    // The slot of a key in a table of 2^(64 - shift) slots.
    static size_t SlotOf(const sKey& key, int shift);
    void Grow();

    std::vector<sSlot> m_slots;
    size_t m_count = 0;
    int m_shift = 64;
};

template <class Add>
int32_t cShortTextIndex::FindOrAdd(std::string_view text, Add add)
{
    // At most half full, so a probe meets an empty slot soon.
    if (2 * (m_count + 1) > m_slots.size())
        Grow();
    const sKey key = KeyOf(text);
    const size_t mask = m_slots.size() - 1;
    for (size_t at = SlotOf(key, m_shift);; at = (at + 1) & mask)
    {
        sSlot& slot = m_slots[at];
        if (slot.entry < 0)
        {
            slot = {key, add()};
            ++m_count;
            return slot.entry;
        }
        if (slot.key.head == key.head && slot.key.tail == key.tail && slot.key.size == key.size)
            return slot.entry;
    }
}
