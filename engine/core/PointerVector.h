#pragma once

#include <vector>

// Deletes every owned element (null ones are skipped) in order, then empties the vector; its storage is kept for
// reuse.
template <typename T>
void DeletePointerVector(std::vector<T*>& owned)
{
    for (T* p : owned)
        delete p;
    owned.clear();
}
