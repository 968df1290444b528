#pragma once

#include "engine/core/cFunctor.h"
#include "game/services/cServiceSlot.h"

class cLocationDesc;

// The results window after a completed level, as the level sees it. The window lives with the game flow (above the
// level), so the game installs itself in `LevelResultsScreenSlot` and takes itself back when it goes; until then a
// silent screen answers and a completed level waits for nothing. Main thread only.
class cLevelResultsScreen
{
public:
    virtual ~cLevelResultsScreen() = default;

    // Hands the window the location it shows and the handler its closing fires; nothing shows yet.
    virtual void PrepareResults(const cLocationDesc& location, const cFunctorRef& onClose) = 0;
    // Shows the window prepared last.
    virtual void ShowResults() = 0;
};

// Where the game installs itself (game/services/README.md).
cServiceSlot<cLevelResultsScreen>& LevelResultsScreenSlot();
// The installed screen, or the silent one.
cLevelResultsScreen& GetLevelResultsScreen();
