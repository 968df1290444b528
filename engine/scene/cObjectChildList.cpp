/*
 * Keeps one object's children as an ordered vector of owned pointers, together with the mark that
 * its walks check. Add and Remove link and unlink each child's node under the owner's node and
 * clear the mark. MoveChild clears the mark only after it has found the child. TakeAt leaves both
 * the mark and the node alone. The destructor and DestroyAll delete whatever children remain, last
 * first.
 */
#include "engine/scene/cObjectChildList.h"

#include "engine/scene/cGameObject.h"

#include <algorithm>

cObjectChildList::~cObjectChildList()
{
    DestroyAll();
}

size_t cObjectChildList::IndexOf(const cGameObject* child) const
{
    // std::find stops at the first match and returns end() when the child is absent, so the
    // difference is then m_children.size(), which the callers test for.
    return static_cast<size_t>(std::find(m_children.begin(), m_children.end(), child) - m_children.begin());
}

// Clears the mark and relinks the node even when the child is already listed; only the append is
// skipped, so a duplicate Add never makes two entries.
void cObjectChildList::Add(cGameObject* child)
{
    m_bUnchanged = false;
    if (IndexOf(child) == m_children.size())
        m_children.push_back(child);
    child->GetNode().SetParentNode(&m_pOwner->GetNode());
}

void cObjectChildList::Remove(cGameObject* child)
{
    const size_t index = IndexOf(child);
    if (index == m_children.size())
        return;
    // Erasing keeps the order of the remaining children, so everything after the child shifts down
    // one place.
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    m_bUnchanged = false;
    child->GetNode().SetParentNode(nullptr);
}

void cObjectChildList::MoveChild(cGameObject* child, bool toFirst)
{
    const size_t index = IndexOf(child);
    if (index == m_children.size())
        return;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    if (toFirst)
        m_children.insert(m_children.begin(), child);
    else
        m_children.push_back(child);
    m_bUnchanged = false;
}

// The index must be below Size(); the remaining children close up, so the next child now sits at
// the same index.
cGameObject* cObjectChildList::TakeAt(size_t index)
{
    cGameObject* child = m_children[index];
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    return child;
}

void cObjectChildList::DestroyAll()
{
    // Taken out before it dies: its destructor then finds nothing to remove, and a child that fails to leave
    // cannot keep this loop going.
    while (!m_children.empty())
    {
        cGameObject* child = m_children.back();
        m_children.pop_back();
        m_bUnchanged = false;
        // The mark is cleared on every pass, so any walk over this list stops even if a child's
        // destructor reaches back into it.
        delete child;
    }
}
