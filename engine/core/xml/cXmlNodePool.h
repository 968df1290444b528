#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Memory for the nodes of one document. A parsed document holds hundreds of thousands of nodes; allocating and
// freeing each on the heap cost as much as reading the text, so nodes are carved from a few blocks of growing size
// that go back at once. A deleted node's slot is reused, so a document parsed again and again stays the same size.
// The pool lives while its owner (the document) or any node taken from it does: a node moved into another tree
// keeps its memory here and the pool goes when that node does. While no node has crossed between the document
// and another tree and none has been deleted, every slot taken holds a node of the document: the document then
// ends its nodes in memory order, without following the tree's links. Like the tree, a pool is used by one thread
// at a time.
class cXmlNodePool
{
public:
    // A new pool held by its caller, who gives it up with ReleaseOwner.
    static cXmlNodePool* Create(size_t slotSize);
    void ReleaseOwner();

    // Uninitialised memory for one node of the slot size.
    void* Allocate();
    // Takes back a slot whose node has been destroyed; the last slot back after the owner has gone ends the pool.
    void Free(void* slot);

    // Called when a node moves between two trees (or two trees exchange content) whose pools may differ (null for
    // the heap): from then on neither pool can tell its document's nodes by their memory alone.
    static void NoteCrossing(cXmlNodePool* from, cXmlNodePool* to);
    // Whether every slot taken and not given back holds a node of the owner's tree and no other tree holds one.
    bool HoldsOnlyOwnersTree() const { return !m_crossed && !m_freeSlots; }
    // The owner's end when HoldsOnlyOwnersTree: `end` is called on every slot taken, in memory order, and the pool
    // is gone.
    template <class End>
    void EndAll(End end);

private:
    explicit cXmlNodePool(size_t slotSize);
    void AddBlock();
    void EndIfUnused();

    struct sFreeSlot
    {
        sFreeSlot* next;
    };
    struct sBlock
    {
        std::unique_ptr<std::byte[]> memory;
        size_t slots;
    };

    size_t m_slotSize;
    std::vector<sBlock> m_blocks;
    std::byte* m_unused = nullptr; // the untouched rest of the newest block
    size_t m_unusedSlots = 0;
    size_t m_nextBlockSlots;
    sFreeSlot* m_freeSlots = nullptr;
    size_t m_liveSlots = 0;
    bool m_owned = true;
    bool m_crossed = false;
};

template <class End>
void cXmlNodePool::EndAll(End end)
{
    for (const sBlock& block : m_blocks)
    {
        std::byte* const taken = &block.memory[0];
        const size_t takenSlots = &block == &m_blocks.back() ? block.slots - m_unusedSlots : block.slots;
        for (size_t slot = 0; slot < takenSlots; ++slot)
            end(taken + slot * m_slotSize);
    }
    delete this;
}
