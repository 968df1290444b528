#pragma once

#include <cstddef>
#include <vector>

class cGameObject;

// The ordered, owned children of one scene object (index 0 is the first child).
//
// Every walk over the children sets the list-unchanged mark before it starts; adding, removing or moving a child
// clears it, and the update and input walks stop as soon as they see it cleared. So a handler that changes its
// parent's child list ends that parent's walk for the frame, and the rest of the list is reached next frame,
// instead of a walk running on over a vector that moved under it.
class cObjectChildList
{
public:
    explicit cObjectChildList(cGameObject* owner)
        : m_pOwner(owner)
    {
    }
    cObjectChildList(const cObjectChildList&) = delete;
    cObjectChildList& operator=(const cObjectChildList&) = delete;
    // Destroys the children still in the list, the last one first.
    ~cObjectChildList();

    // Appends the child unless it is already in the list, and links its node under the owner's node.
    void Add(cGameObject* child);
    // Takes the child out and unlinks its node; a child not in the list changes nothing, not even the mark.
    void Remove(cGameObject* child);
    // Moves the child to the front (toFirst) or to the end, keeping the order of the others.
    void MoveChild(cGameObject* child, bool toFirst);
    // Takes the child at `index` out without clearing the mark or touching its node: the update walk uses it for
    // a child it is about to destroy, and goes on at the same position.
    cGameObject* TakeAt(size_t index);
    // Destroys every child, the last one first.
    void DestroyAll();

    size_t Size() const { return m_children.size(); }
    bool IsEmpty() const { return m_children.empty(); }
    cGameObject* operator[](size_t index) const { return m_children[index]; }
    auto begin() const { return m_children.begin(); }
    auto end() const { return m_children.end(); }

    void MarkUnchanged() { m_bUnchanged = true; }
    bool IsUnchanged() const { return m_bUnchanged; }

private:
    // Position of the child, or Size() when it is not in the list.
    size_t IndexOf(const cGameObject* child) const;

    cGameObject* m_pOwner;
    std::vector<cGameObject*> m_children;
    bool m_bUnchanged = false;
};
