#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Memory for the nodes of one document and for the copies of the texts it parsed. A parsed document holds hundreds
// of thousands of nodes; allocating and freeing each on the heap cost as much as reading the text, so nodes are
// carved from a few blocks of growing size that go back at once. A deleted node's slot is reused, so a document
// parsed again and again stays the same size.
// Blocks are made of 4 KiB pages aligned to their size, each opening with the pool's address: a node (and each of
// its two strings) finds its pool from its own address, so nodes carry no pointer to it.
// The pool lives while its owner (the document) or any node taken from it does: a node moved into another tree
// keeps its memory here (and so do the texts its strings view) and the pool goes when that node does. While no
// node has crossed between the document and another tree and none has been deleted, every slot taken holds a node
// of the document: the document then ends its nodes in memory order, without following the tree's links, and
// when no node owns a text it frees the blocks without visiting a node. Like the tree, a pool is used by one
// thread at a time.
class cXmlNodePool
{
public:
    static constexpr size_t kPageSize = 4096;

    // A new pool held by its caller, who gives it up with ReleaseOwner.
    static cXmlNodePool* Create(size_t slotSize);
    void ReleaseOwner();
    // The pool of a slot (or of any address inside one) that Allocate gave.
    static cXmlNodePool* OfSlot(const void* address);

    // Uninitialised memory for one node of the slot size.
    void* Allocate();
    // Takes back a slot whose node has been destroyed; the last slot back after the owner has gone ends the pool.
    void Free(void* slot);

    // A copy of the text, followed by a NUL, for the reader to decode in place and to view; it lives as long as
    // the pool or until ForgetAllButFirst.
    char* KeepText(std::string_view text);
    // When no node has crossed into another tree and only the first slot taken is in use (the document's root):
    // takes every other slot back without visiting them and frees the texts kept, and returns true. The root must
    // view none of them.
    bool ForgetAllButFirst();

    // A string of one of this pool's nodes took (+1) or gave back (-1) bytes of its own.
    void NoteOwnedText(int change) { m_ownedTexts += change; }

    // Called when a node moves between two trees (or two trees exchange content) whose pools may differ (null for
    // the heap): from then on neither pool can tell its document's nodes by their memory alone.
    static void NoteCrossing(cXmlNodePool* from, cXmlNodePool* to);
    // Whether every slot taken and not given back holds a node of the owner's tree and no other tree holds one.
    bool HoldsOnlyOwnersTree() const { return !m_crossed && !m_freeSlots; }
    // Whether a string of one of the pool's nodes owns bytes (which only its end can give back).
    bool HoldsOwnedTexts() const { return m_ownedTexts != 0; }
    // The owner's end when HoldsOnlyOwnersTree: `end` is called on every slot taken, in memory order, and the pool
    // is gone.
    template <class End>
    void EndAll(End end);
    // The owner's end when HoldsOnlyOwnersTree and no string owns bytes: nothing in the slots needs ending.
    void EndAllAtOnce() { delete this; }

private:
    explicit cXmlNodePool(size_t slotSize);
    ~cXmlNodePool();
    void NextPage();
    void AddBlock();
    void EndIfUnused();
    // Slots of the pages before the one being carved, and of that one so far.
    template <class Visit>
    void ForEachTakenSlot(Visit visit) const;

    struct sFreeSlot
    {
        sFreeSlot* next;
    };
    struct sPageHeader
    {
        cXmlNodePool* pool;
    };
    struct sBlock
    {
        std::byte* pages;
        size_t count;
    };

    size_t m_slotSize;
    size_t m_slotsPerPage;
    std::vector<sBlock> m_blocks;
    std::byte* m_unused = nullptr; // the untouched rest of the page being carved
    size_t m_unusedSlots = 0;
    size_t m_unusedPages = 0; // untouched pages of the newest block after the one being carved
    size_t m_nextBlockPages = 1;
    sFreeSlot* m_freeSlots = nullptr;
    size_t m_liveSlots = 0;
    long m_ownedTexts = 0;
    std::vector<std::unique_ptr<char[]>> m_texts;
    bool m_owned = true;
    bool m_crossed = false;
};

inline cXmlNodePool* cXmlNodePool::OfSlot(const void* address)
{
    const uintptr_t page = reinterpret_cast<uintptr_t>(address) & ~uintptr_t(kPageSize - 1);
    return reinterpret_cast<const sPageHeader*>(page)->pool;
}

inline void* cXmlNodePool::Allocate()
{
    ++m_liveSlots;
    if (m_freeSlots)
    {
        sFreeSlot* slot = m_freeSlots;
        m_freeSlots = slot->next;
        return slot;
    }
    if (m_unusedSlots == 0)
        NextPage();
    void* slot = m_unused;
    m_unused += m_slotSize;
    --m_unusedSlots;
    return slot;
}

template <class Visit>
void cXmlNodePool::ForEachTakenSlot(Visit visit) const
{
    if (m_blocks.empty())
        return;
    const std::byte* carving = m_unused - (m_slotsPerPage - m_unusedSlots) * m_slotSize;
    for (const sBlock& block : m_blocks)
    {
        const size_t pages = &block == &m_blocks.back() ? block.count - m_unusedPages : block.count;
        for (size_t page = 0; page < pages; ++page)
        {
            std::byte* first = block.pages + page * kPageSize + sizeof(sPageHeader);
            const size_t slots = first == carving ? m_slotsPerPage - m_unusedSlots : m_slotsPerPage;
            for (size_t slot = 0; slot < slots; ++slot)
                visit(first + slot * m_slotSize);
        }
    }
}

template <class End>
void cXmlNodePool::EndAll(End end)
{
    ForEachTakenSlot(end);
    delete this;
}
