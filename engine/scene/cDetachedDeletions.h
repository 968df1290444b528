#pragma once

#include <cstddef>
#include <vector>

class cGameObject;

// Parentless objects that asked to be deleted. Normally an object's parent destroys it in its update walk; an
// object without a parent (built detached, or detached after its request) would otherwise never be freed. The
// scene keeps them here and frees them in its update, under the scene lock, so no walk and no render list ever
// holds a freed object.
class cDetachedDeletions
{
public:
    cDetachedDeletions() = default;
    cDetachedDeletions(const cDetachedDeletions&) = delete;
    cDetachedDeletions& operator=(const cDetachedDeletions&) = delete;

    // Adds the object once.
    void Add(cGameObject* object);
    // The object is gone (or is going) by other means: it is no longer freed here.
    void Forget(cGameObject* object);
    // Frees every listed object that is still parentless; one that found a parent since is left to that parent's
    // update walk. Objects listed while this runs (by "on_delete" handlers) are freed in the same call. Returns the
    // number freed.
    size_t DeleteParentless();

    size_t GetCount() const { return m_objects.size(); }

private:
    std::vector<cGameObject*> m_objects;
};
