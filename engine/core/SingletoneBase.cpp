#include "engine/core/SingletoneBase.h"

#include <algorithm>
#include <list>

namespace {

struct Registry
{
    std::list<SingletoneBase*> entries; // front = newest

    // The process exit makes one more pass for singletons created after the entry's own DestroyAll.
    ~Registry() { SingletoneBase::DestroyAll(); }
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

SingletoneBase::SingletoneBase()
{
    GetRegistry().entries.push_front(this);
}

SingletoneBase::~SingletoneBase() = default;

void SingletoneBase::DestroyAll()
{
    auto& entries = GetRegistry().entries;
    while (!entries.empty())
    {
        SingletoneBase* object = entries.front();
        // Unlink first: the destructor may register new singletons at the front.
        entries.pop_front();
        delete object;
    }
}

void SingletoneBase::DestroyBefore(SingletoneBase* a, SingletoneBase* b)
{
    auto& entries = GetRegistry().entries;
    if (a == b || entries.empty())
        return;
    const auto itA = std::find(entries.begin(), entries.end(), a);
    const auto itB = std::find(entries.begin(), entries.end(), b);
    if (itA == entries.end() || itB == entries.end())
        return;
    entries.splice(itA, entries, itB);
}

void SingletoneBase::DestroyLast(SingletoneBase* s)
{
    auto& entries = GetRegistry().entries;
    entries.remove(s);
    entries.push_back(s);
}
