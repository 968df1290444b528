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
    static cSilentResultsScreen standIn;
    static cServiceSlot<cLevelResultsScreen> slot("results screen", standIn,
                                                  "a completed level shows no results and waits for nothing");
    return slot;
}

cLevelResultsScreen& GetLevelResultsScreen()
{
    return LevelResultsScreenSlot().Get();
}
