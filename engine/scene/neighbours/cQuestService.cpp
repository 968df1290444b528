#include "engine/scene/neighbours/cQuestService.h"

// A quest that withholds control, or a story window, holds every screen. The map besides waits while a quest's
// dialog speaks over it; the panels, the lab and the field wait while a quest waits for a click on an object. A note
// the quest closes itself and a click target that does not show hold nothing (the quest manager's answers leave them
// out): the player could never end them, and the screen would stay locked.
// The story window is asked for although the modal stack already keeps clicks from the screens while such a window
// takes input: the hidden-object game leaves that stack as it starts to disappear and keeps the dialogs busy until it
// has closed, and the screens under it wait for that too.
bool cQuestService::HoldsInput(eQuestScreen screen, bool storyWindowOpen) const
{
    if (!IsControlAllowed() || storyWindowOpen)
        return true;
    if (screen == eQuestScreen::LevelMap)
        return HasCurrentForm();
    return GetClickTarget() != nullptr;
}
