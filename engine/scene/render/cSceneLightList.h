#pragma once

#include "engine/graphics/device/cLight.h"

#include <cstddef>
#include <list>
#include <mutex>

// The lights of the scene's light objects. Each frame the renderer clears the marks, the render collection marks
// the lights of the light objects it reaches, and after the collection the marked lights are switched on and the
// others off. At most four lights hold a device light at once: the first marked ones in list (creation) order.
// Light objects may be built by the loading thread (forms are built there before they are attached), so adding and
// removing entries and the renderer's walks take the list's own lock; an entry's mark is written by the main
// thread's collection only.
class cSceneLightList
{
public:
    struct cEntry
    {
        cLight light;
        // Marked by this frame's collection.
        bool inUse = false;
    };

    // A new entry at the end of the list, not in use. Its address stays valid until it is removed.
    cEntry& Add();
    // Takes the entry out and destroys it (its light switches itself off).
    void Remove(cEntry& entry);
    void ClearMarks();
    // Switches the unmarked lights off first, so that the lights freed this frame are there for the marked ones,
    // then the marked ones on in list order.
    void Apply();

    size_t GetCount() const;

private:
    mutable std::mutex m_lock;
    std::list<cEntry> m_entries;
};
