#pragma once

#include "engine/core/cSingleton.h"

#include <cstdint>
#include <string>

// The screen-size suffix ("_1024x768") of scene variants made for one screen size, and the lookup that
// prefers such a variant over the plain name. The size is read once, when the singleton is made, from the
// logical screen rectangle that the graphics device reports through the installed source.
class cResolutionSuffix : public cSingleton<cResolutionSuffix>
{
    friend class cSingleton<cResolutionSuffix>;

public:
    // Fills the right and bottom edges of the logical screen rectangle. The graphics device installs its own;
    // without one the size is 0 by 0.
    using tScreenRectSource = void (*)(int32_t& right, int32_t& bottom);
    static void SetScreenRectSource(tScreenRectSource source);

    void SetSize(int32_t width, int32_t height);

    // Empties the handle, then assigns it the variant name (name + suffix) or, when there is no such resource,
    // the plain name. The handle stays empty when neither exists. Works with any handle that has Reset,
    // AssignString and a bool test (the scene handles).
    template <class tHandle>
    tHandle& AcquireResource(tHandle& handle, const std::string& name) const
    {
        handle.Reset();
        handle.AssignString(name + m_suffix);
        if (!handle)
            handle.AssignString(name);
        return handle;
    }

    const std::string& GetSuffix() const { return m_suffix; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

private:
    cResolutionSuffix();
    ~cResolutionSuffix() override = default;

    std::string m_suffix;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
