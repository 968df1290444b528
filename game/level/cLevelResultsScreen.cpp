#include "game/level/cLevelResultsScreen.h"

namespace {

class cSilentResultsScreen : public cLevelResultsScreen
{
public:
    void PrepareResults(const cLocationDesc&, const cFunctorRef&) override {}
    void ShowResults() override {}
};

cSilentResultsScreen g_silentScreen;
cLevelResultsScreen* g_pScreen = &g_silentScreen;

} // namespace

cLevelResultsScreen& GetLevelResultsScreen()
{
    return *g_pScreen;
}

void SetLevelResultsScreen(cLevelResultsScreen* screen)
{
    g_pScreen = screen ? screen : &g_silentScreen;
}
