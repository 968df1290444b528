/*
 * Supplies the results-screen slot. When nothing is installed, its default answers both calls by
 * doing nothing, so a completed level shows no results and waits for nothing.
 */
#include "game/level/cLevelResultsScreen.h"

namespace {

class cSilentResultsScreen : public cLevelResultsScreen
{
public:
    void PrepareResults(const cLocationDesc&, const cFunctorRef&) override {}
    void ShowResults() override {}
};

} // namespace

cServiceSlot<cLevelResultsScreen>& LevelResultsScreenSlot()
{
    return StandInSlot<cLevelResultsScreen, cSilentResultsScreen>(
        "results screen", "a completed level shows no results and waits for nothing");
}

cLevelResultsScreen& GetLevelResultsScreen() { return LevelResultsScreenSlot().Get(); }
