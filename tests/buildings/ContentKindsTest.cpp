/*
 * Builds the first hotel, income and raiting types, and every income type, through the building
 * library from the shipped content. It checks their kind-specific parts: hotel signs and info
 * window lines, the cafe's reach growing by level, and where each income count badge stands at
 * every level. It also checks lift people, the panel's info pages and the kinds' sounds. SetUp
 * starts the kit and parents a level object to the scene root. Make creates a building under it,
 * keeps the stderr text of that creation and casts the result to the expected kind.
 */
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/sound/cSoundResource.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/buildings/kinds/cHotelInfoWindow.h"
#include "game/buildings/kinds/cIncomeBuilding.h"
#include "game/buildings/kinds/cIncomeInfoWindow.h"
#include "game/buildings/kinds/cRatingBuilding.h"
#include "game/buildings/panel/cBuildingPage.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// location1's hotel, cafe and lift as the game makes them from content/data.
class ContentKindsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.StartIn(std::string(FM_SOURCE_DIR "/content"));
        level = new cGameObject("level", &GetSceneManager()->GetRoot());
    }

    template <class tBuilding>
    std::unique_ptr<tBuilding> Make(const char* type, std::string& log)
    {
        CaptureStderr();
        cBuilding* building = cBuildingLibrary::GetInstance()->CreateBuilding(type, level);
        // The log holds only what this creation wrote, so each test checks its own building's
        // messages.
        log = GetCapturedStderr();
        EXPECT_NE(dynamic_cast<tBuilding*>(building), nullptr) << type;
        return std::unique_ptr<tBuilding>(dynamic_cast<tBuilding*>(building));
    }

    cGameLogicKit kit;
    cGameObject* level = nullptr;
};

TEST_F(ContentKindsTest, TheHotelHasItsSignsStarsWindowAndPlaces)
{
    std::string log;
    const auto hotel = Make<cHotelBuilding>("hotel_button_0", log);
    ASSERT_NE(hotel, nullptr);
    EXPECT_EQ(log.find("missing"), std::string::npos) << log;
    EXPECT_EQ(log.find("Missing"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    for (const char* part : {"parent/repair", "parent/area", "info/level_1", "info/level_2", "info/level_3",
                             "no_tourist", "repair/repair"})
        EXPECT_NE(hotel->FindByPath(part), nullptr) << part;
    // Info window lines are looked up under back/ of the window, not of the building.
    for (const char* line : {"name", "upgrade_1", "upgrade_2", "upgrade_3", "cur_income", "tourist"})
        EXPECT_NE(hotel->GetInfoWindow()->FindByPath(std::string("back/") + line), nullptr) << line;
    EXPECT_GT(hotel->GetMaxPeople(), 1);
    EXPECT_LT(hotel->GetLevelIncome(0), hotel->GetLevelIncome(3)) << "upgrades pay";
    EXPECT_EQ(hotel->GetKindIndex(), 10);
}

TEST_F(ContentKindsTest, TheCafeReachesFartherAtEachLevel)
{
    std::string log;
    const auto cafe = Make<cIncomeBuilding>("income_button_0", log);
    ASSERT_NE(cafe, nullptr);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("has no"), std::string::npos) << log;
    EXPECT_NE(cafe->FindChild("quantity"), nullptr);
    for (const char* line : {"name", "m/plus", "upgrade_1", "upgrade_2", "upgrade_3"})
        EXPECT_NE(cafe->GetInfoWindow()->FindByPath(std::string("back/") + line), nullptr) << line;
    // World data for the whole tree is refreshed once before the reach boxes are read.
    GetSceneManager()->GetRoot().UpdateHierarchy(true, true);
    float last = 0.0f;
    // last starts at 0, so level 0's reach must already have positive width, and each later level
    // must be strictly wider than the one before. For example, widths 40, 60, 60 would fail at
    // level 2.
    for (int32_t level = 0; level <= 3; ++level)
    {
        cafe->SetLevel(level);
        // The range marker and its reach child are fetched again after every SetLevel.
        ASSERT_NE(cafe->GetRangeMarker(), nullptr) << level;
        cGameObject* child = cafe->GetRangeMarker()->FindChild("reach");
        ASSERT_NE(child, nullptr) << level;
        const cBoundingBox& reach = child->GetNode().GetWorldBox();
        EXPECT_GT(reach.m_max.x - reach.m_min.x, last) << level;
        last = reach.m_max.x - reach.m_min.x;
    }
}

// The count of every income building is a badge the player reads as the building's own at every level: it stands
// over the building's roof, between the foot of its walls and at most half a badge (11 units) above the top of its
// roof or of the sign on it.
TEST_F(ContentKindsTest, TheCountOfEveryIncomeBuildingStandsOnItsRoofAtEveryLevel)
{
    for (const char* type : {"income_button_0", "income_button_1", "income_button_2", "income_button_3",
                             "income_button_4", "income_button_5"})
    {
        std::string log;
        const auto shop = Make<cIncomeBuilding>(type, log);
        ASSERT_NE(shop, nullptr) << type;
        cGameObject* quantity = shop->FindChild("quantity");
        ASSERT_NE(quantity, nullptr) << type;
        for (int32_t level = 0; level <= 3; ++level)
        {
            shop->SetLevel(level);
            // Each level gets a frame step and a hierarchy update before its world boxes and the
            // badge position are read.
            kit.Step();
            GetSceneManager()->GetRoot().UpdateHierarchy(true, true);
            // Each level has its own look_<level> subtree, so walls, roof and the optional
            // roof_sign are read from the current one.
            const std::string look = "parent/look_" + std::to_string(level) + "/";
            cGameObject* walls = shop->FindByPath(look + "walls");
            cGameObject* roof = shop->FindByPath(look + "roof");
            ASSERT_TRUE(walls && roof) << type << " " << level;
            const cBoundingBox& roofBox = roof->GetNode().GetWorldBox();
            const float foot = walls->GetNode().GetWorldBox().m_min.y;
            float top = roofBox.m_max.y;
            // A roof_sign, when present, raises the top. For a roof top of 100 and a sign top of
            // 108, the badge must sit below 119.
            if (cGameObject* sign = shop->FindByPath(look + "roof_sign"))
                top = std::max(top, sign->GetNode().GetWorldBox().m_max.y);
            const cVector3 badge = quantity->GetNode().GetWorldPosition();
            EXPECT_TRUE(quantity->IsVisible()) << type << " " << level;
            // The x bounds are the roof's own box, and the badge must be strictly inside on both
            // sides.
            EXPECT_GT(badge.x, roofBox.m_min.x) << type << " " << level;
            EXPECT_LT(badge.x, roofBox.m_max.x) << type << " " << level;
            EXPECT_GT(badge.y, foot) << type << " " << level;
            EXPECT_LT(badge.y, top + 11.0f) << type << " " << level;
        }
    }
}

TEST_F(ContentKindsTest, TheLiftDrawsPeopleAndThePanelHasTheInfoPages)
{
    std::string log;
    const auto lift = Make<cRatingBuilding>("raiting_button_0", log);
    ASSERT_NE(lift, nullptr);
    EXPECT_GT(lift->GetPeople(), 0);
    cBuildingPage::RegisterKinds();
    const cSceneTreeHandle panel("interface");
    ASSERT_TRUE(panel && panel->GetScene());
    cGameObject* object = GetSceneManager()->CreateNamedObjectFromNode(&panel->GetScene()->GetRoot(), "panel", level);
    const struct
    {
        const char* page;
        // Pages listing fewer than four children leave the remaining entries null through
        // aggregate initialization, and the check below skips those.
        const char* children[4];
    } pages[] = {{"hotel_info", {"name", "tourists", "cur_income", "upg_line/upg_income"}},
                 {"income_info", {"name", "income", "cur_tourists", "upg_txt"}},
                 {"rating_info", {"name", "bag"}}};
    for (const auto& page : pages)
        for (const char* child : page.children)
            if (child)
            {
                // Every info page is expected under page_6 of the panel.
                EXPECT_NE(object->FindByPath(std::string("page_6/") + page.page + "/" + child), nullptr)
                    << page.page << " " << child;
            }
}

TEST_F(ContentKindsTest, EveryKindsSoundIsInTheContent)
{
    for (const char* sound : {"hotel_click", "income_click", "rating_click", "remont_end"})
    {
        // Each sound is resolved by name through a handle whose boolean test must succeed.
        const cSoundHandle handle(sound);
        EXPECT_TRUE(handle) << sound;
    }
}

} // namespace
