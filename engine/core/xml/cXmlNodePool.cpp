/*
 * Grows and ends the pool. Slots are carved from the current page, then from the next page of the
 * newest block, then from a new block twice the size of the last (at most 128 pages). Each page
 * opens with a header holding the pool's address. Freed slots join a list threaded through their
 * own bytes. The pool deletes itself once its owner has released it and no slot is live.
 */
#include "engine/core/xml/cXmlNodePool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Small documents (most of the game's) take one page; large ones grow to blocks of half a megabyte.
constexpr size_t kLargestBlockPages = 128;
constexpr std::align_val_t kPageAlignment{cXmlNodePool::kPageSize};

} // namespace

cXmlNodePool* cXmlNodePool::Create(size_t slotSize)
{
    return new cXmlNodePool(slotSize);
}

// At least a pointer, so a freed slot can hold the free list's link. With 8-byte pointers and
// 72-byte slots a page holds (4096 - 8) / 72 = 56.
cXmlNodePool::cXmlNodePool(size_t slotSize)
    : m_slotSize(std::max(slotSize, sizeof(sFreeSlot)))
    , m_slotsPerPage((kPageSize - sizeof(sPageHeader)) / m_slotSize)
{
}

cXmlNodePool::~cXmlNodePool()
{
    for (const sBlock& block : m_blocks)
        ::operator delete(block.pages, kPageAlignment);
}

void cXmlNodePool::ReleaseOwner()
{
    m_owned = false;
    EndIfUnused();
}

void cXmlNodePool::Free(void* slot)
{
    m_freeSlots = new (slot) sFreeSlot{m_freeSlots};
    --m_liveSlots;
    EndIfUnused();
}

char* cXmlNodePool::KeepText(std::string_view text)
{
    auto copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return m_texts.emplace_back(std::move(copy)).get();
}

bool cXmlNodePool::ForgetAllButFirst()
{
    if (m_crossed || m_liveSlots != 1 || m_blocks.empty())
        return false;
    m_texts.clear();
    m_freeSlots = nullptr;
    // The root took the first slot of the first page, so carving restarts right after it.
    m_unused = m_blocks.front().pages + sizeof(sPageHeader) + m_slotSize;
    m_unusedSlots = m_slotsPerPage - 1;
    m_unusedPages = m_blocks.front().count - 1;
    // Only the first block stays: the walk over taken slots counts on every block but the newest being full.
    std::for_each(m_blocks.begin() + 1, m_blocks.end(),
                  [](const sBlock& block) { ::operator delete(block.pages, kPageAlignment); });
    m_blocks.resize(1);
    return true;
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

void cXmlNodePool::NextPage()
{
    if (m_unusedPages == 0)
        AddBlock();
    else
    {
        // Example: after 56 slots m_unused sits at page + 4040; adding 4096 - 4032 = 64 reaches
        // the next page's first slot, 8 bytes in, past room for its header.
        m_unused += kPageSize - m_slotsPerPage * m_slotSize;
        --m_unusedPages;
    }
    new (m_unused - sizeof(sPageHeader)) sPageHeader{this};
    m_unusedSlots = m_slotsPerPage;
}

void cXmlNodePool::AddBlock()
{
    const size_t pages = m_nextBlockPages;
    auto* memory = static_cast<std::byte*>(::operator new(pages * kPageSize, kPageAlignment));
    m_blocks.push_back({memory, pages});
    m_unused = memory + sizeof(sPageHeader);
    m_unusedPages = pages - 1;
    m_nextBlockPages = std::min(m_nextBlockPages * 2, kLargestBlockPages);
}

void cXmlNodePool::EndIfUnused()
{
    if (!m_owned && m_liveSlots == 0)
        delete this;
}
