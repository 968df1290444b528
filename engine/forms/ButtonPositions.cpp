#include "engine/forms/ButtonPositions.h"

#include "engine/core/cLogger.h"
#include "engine/forms/cGameForm.h"

#include <string>

namespace {

void LogPlace(const std::string& screen, const std::string& path, const cGameObject& object)
{
    const cVector3 at = object.GetNode().GetWorldPosition();
    LOG_INFO("The screen \"%s\" offers \"%s\" at (%.0f, %.0f)", screen.c_str(), path.c_str(), at.x, at.y);
}

// `path` leads from the screen to the object, ending in "/" below the screen.
void LogButtonsUnder(const cGameObject& object, const std::string& screen, const std::string& path)
{
    for (const cGameObject* child : object.GetChildren())
    {
        if (!child->IsVisible() || dynamic_cast<const cGameForm*>(child))
            continue;
        const std::string childPath = path + child->GetName();
        if (child->HasEventHandler("on_click"))
            LogPlace(screen, childPath, *child);
        LogButtonsUnder(*child, screen, childPath + "/");
    }
}

} // namespace

void LogButtonPositions(cGameObject& screen)
{
    // A screen that has just moved or shown a part has its world places brought up to date at the end of the
    // frame; the log states where they will be.
    screen.UpdateHierarchy(false, false);
    LogButtonsUnder(screen, screen.GetName(), "");
}

void LogButtonPosition(const cGameObject& screen, const cGameObject& object)
{
    std::string path = object.GetName();
    for (const cGameObject* at = object.GetParent(); at && at != &screen; at = at->GetParent())
        path = at->GetName() + "/" + path;
    LogPlace(screen.GetName(), path, object);
}
