#include "game/buildings/cBuildingConfig.h"
#include "game/progress/cGameState.h"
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
    SetResearchButtonsGetter([]() -> cResearchButtons* { return cBuildingConfig::GetInstance(); });
    {
        cGameState state;
        state.MakeCurrent();
        EXPECT_EQ(state.m_researchLevels, (std::map<std::string, int32_t>{{"hotel", 0}, {"lift", -1}, {"heliport", 0}}));
        EXPECT_FALSE(IsBuildingUnlocked("heliport_1"));
        EXPECT_TRUE(IsBuildingUnlocked("heliport_0"));
        EXPECT_FALSE(IsBuildingUnlocked("lift#1"));
    }
    SetResearchButtonsGetter(nullptr);
}
