/*
 * Tests where a player's research levels come from. One test seeds a new game state from an
 * upgrade-buttons file through the research-buttons service. The other shows the building library
 * opening types at the current state's research level.
 */
#include "game/buildings/BuildingConfigResearch.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// A new player's research levels come from the building configuration's buttons and special buildings.
TEST(ResearchSeeding, ANewPlayerHasTheConfiguredResearchOpenAtTheStart)
{
    cGameLogicKit kit;
    kit.WriteData("upgrade_buttons.xml", R"(<upgrade_buttons>
        <group><button name="hotel" opens_after="0"/><button name="lift" opens_after="3"/></group>
        <special name="heliport"/>
    </upgrade_buttons>)");
    kit.Start();
    // Installed before the state is made, so the new state is seeded from this file's buttons.
    const cScopedService<cResearchButtons> research(ResearchButtonsSlot(), &BuildingConfigResearch());
    {
        cGameState state;
        state.MakeCurrent();
        // "lift" opens after 3, so it starts at -1; the plain "hotel" and the special "heliport"
        // start at 0.
        EXPECT_EQ(state.m_researchLevels, (std::map<std::string, int32_t>{{"hotel", 0}, {"lift", -1}, {"heliport", 0}}));
        EXPECT_FALSE(IsBuildingUnlocked("heliport_1"));
        EXPECT_TRUE(IsBuildingUnlocked("heliport_0"));
        EXPECT_FALSE(IsBuildingUnlocked("lift#1"));
    }
}

// Opening a type asks the current player's research: the highest unlocked level of the three, 0 when none is.
TEST(ResearchSeeding, TheLibraryOpensTypesAtTheCurrentPlayersResearchLevel)
{
    cGameLogicKit kit;
    kit.Start();
    cBuildingLibrary& library = *cBuildingLibrary::GetInstance();
    cGameState state;
    state.MakeCurrent();
    // The open levels are 2 for "lift", 0 for "cafe" because -1 is below 0, and 3 for "hotel",
    // which has no entry.
    state.m_researchLevels["lift"] = 2;
    state.m_researchLevels["cafe"] = -1;
    library.OpenBuilding("lift");
    library.OpenBuilding("cafe");
    library.OpenBuilding("hotel");
    EXPECT_EQ(library.GetResearchLevel("lift"), 2);
    EXPECT_EQ(library.GetResearchLevel("cafe"), 0);
    EXPECT_EQ(library.GetResearchLevel("hotel"), 3) << "a name the player has no entry for is complete";
    EXPECT_TRUE(library.IsBuildingOpened("cafe"));
}
