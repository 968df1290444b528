/*
 * Shows an SDL error box when DISPLAY or WAYLAND_DISPLAY is set and not empty. Otherwise, or when
 * SDL reports a failure, it writes title and text as one line on stderr.
 */
#include "platform/window/MessageBox.h"

#include <SDL2/SDL_messagebox.h>

#include <cstdlib>
#include <unistd.h>

namespace {

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

void ShowErrorMessageBox(const std::string& title, const std::string& text)
{
    if (HasDisplay() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0)
        return;
    const std::string line = title + ": " + text + "\n";
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, line.data(), line.size());
}
