#include "engine/scene/cDetachedDeletions.h"

#include "engine/scene/cGameObject.h"

#include <algorithm>

void cDetachedDeletions::Add(cGameObject* object)
{
    if (std::find(m_objects.begin(), m_objects.end(), object) == m_objects.end())
        m_objects.push_back(object);
}

void cDetachedDeletions::Forget(cGameObject* object)
{
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), object), m_objects.end());
}

size_t cDetachedDeletions::DeleteParentless()
{
    size_t freed = 0;
    // Taken off the list before it dies: destroying one object may destroy others (its children) that are listed
    // too, and their destructors forget them here through the scene.
    while (!m_objects.empty())
    {
        cGameObject* object = m_objects.back();
        m_objects.pop_back();
        if (object->GetParent())
            continue;
        delete object;
        ++freed;
    }
    return freed;
}
