#include "engine/core/xml/cXmlNodePool.h"

#include <algorithm>
#include <new>

namespace {

// Small documents (most of the game's) take one small block; large ones grow to blocks of about half a megabyte.
constexpr size_t kFirstBlockSlots = 32;
constexpr size_t kLargestBlockSlots = 4096;

} // namespace

cXmlNodePool* cXmlNodePool::Create(size_t slotSize)
{
    return new cXmlNodePool(slotSize);
}

cXmlNodePool::cXmlNodePool(size_t slotSize)
    : m_slotSize(std::max(slotSize, sizeof(sFreeSlot)))
    , m_nextBlockSlots(kFirstBlockSlots)
{
}

void cXmlNodePool::ReleaseOwner()
{
    m_owned = false;
    EndIfUnused();
}

void* cXmlNodePool::Allocate()
{
    ++m_liveSlots;
    if (m_freeSlots)
    {
        sFreeSlot* slot = m_freeSlots;
        m_freeSlots = slot->next;
        return slot;
    }
    if (m_unusedSlots == 0)
        AddBlock();
    void* slot = m_unused;
    m_unused += m_slotSize;
    --m_unusedSlots;
    return slot;
}

void cXmlNodePool::Free(void* slot)
{
    m_freeSlots = new (slot) sFreeSlot{m_freeSlots};
    --m_liveSlots;
    EndIfUnused();
}

void cXmlNodePool::NoteCrossing(cXmlNodePool* from, cXmlNodePool* to)
{
    if (from == to)
        return;
    if (from)
        from->m_crossed = true;
    if (to)
        to->m_crossed = true;
}

void cXmlNodePool::AddBlock()
{
    // Slots are multiples of the node's size, so every slot keeps the node's alignment; new[] aligns the block
    // for any standard type.
    m_blocks.push_back({std::make_unique_for_overwrite<std::byte[]>(m_nextBlockSlots * m_slotSize), m_nextBlockSlots});
    m_unused = m_blocks.back().memory.get();
    m_unusedSlots = m_nextBlockSlots;
    m_nextBlockSlots = std::min(m_nextBlockSlots * 2, kLargestBlockSlots);
}

void cXmlNodePool::EndIfUnused()
{
    if (!m_owned && m_liveSlots == 0)
        delete this;
}
