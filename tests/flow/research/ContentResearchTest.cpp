#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cPopupForm.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/BuildingConfigResearch.h"
#include "game/buildings/cBuildingConfig.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/flow/research/cResearchLab.h"
#include "game/flow/research/cResearchScene.h"
#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The map's routes ("route_1", the special name "route") are researches that the map sells for the wealth; the
// lab and the city leave them out.
bool IsMapRoute(const std::string& key)
{
    return key == "route" || key.rfind("route_", 0) == 0;
}

// The researches the lab offers: every research but the map's routes.
size_t LabResearchCount()
{
    size_t count = 0;
    for (const auto& [key, research] : cBuildingLibrary::GetInstance()->GetResearches())
        count += !IsMapRoute(key);
    return count;
}

// The game's own research screens over the game's own configuration.
class ContentResearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kit.StartIn(FM_SOURCE_DIR "/content");
        installedResearch.emplace(ResearchButtonsSlot(), &BuildingConfigResearch());
        state.MakeCurrent();
    }

    cGameLogicKit kit;
    cGameState state;
    std::optional<cScopedService<cResearchButtons>> installedResearch;
};

TEST_F(ContentResearchTest, EveryResearchHasAnItemWithItsPopupAndTheFirstOneStarts)
{
    auto* lab = new cResearchLab(&GetSceneManager()->GetRoot());
    kit.Step();
    const auto& researches = cBuildingLibrary::GetInstance()->GetResearches();
    ASSERT_FALSE(researches.empty());
    for (const auto& [key, research] : researches)
    {
        if (IsMapRoute(key))
        {
            EXPECT_EQ(lab->GetItem(key), nullptr) << key << " is sold on the map";
            continue;
        }
        cGameObject* item = lab->GetItem(key);
        ASSERT_NE(item, nullptr) << key;
        bool hasPopup = false;
        for (const cHintEntry& entry : lab->GetHints()->GetEntries())
            hasPopup = hasPopup || (entry.target == item && entry.fixedPopup);
        EXPECT_TRUE(hasPopup) << key;
        EXPECT_NE(lab->FindByPath("pictures/" + key), nullptr) << key;
    }
    state.GetPurse().Set(cPurse::eItem::ResearchPoints, 400);
    lab->Show();
    lab->GetItem("hotel_button_0#1")->FireEvent("on_click");
    EXPECT_TRUE(state.m_bResearching);
    EXPECT_EQ(state.GetPurse().GetResearchPoints(), 0);
}

// The item's box in the lab (the model's box at the item's scale, around its place).
cBoundingBox ItemBox(cGameObject& item)
{
    GetSceneManager()->UpdateHierarchy(&item);
    cBoundingBox box = item.GetNode().GetLocalBox();
    box.Transform(item.GetNode().GetWorldMatrix());
    return box;
}

// Where the game places the pop-up for its item: its own box around the position the item gives it.
cBoundingBox PlacedPopup(const cPopupForm& popup, const cGameObject& item)
{
    cBoundingBox placed = popup.GetPopupBox();
    placed.Transform(MakeTranslationMatrix(popup.ComputePosition(item.GetNode().GetWorldPosition())));
    return placed;
}

// Boxes that only touch (to a hundredth of a unit) do not overlap.
bool Overlap(const cBoundingBox& a, const cBoundingBox& b)
{
    constexpr float kTouch = 0.01f;
    return a.m_min.x + kTouch < b.m_max.x && b.m_min.x + kTouch < a.m_max.x && a.m_min.y + kTouch < b.m_max.y &&
           b.m_min.y + kTouch < a.m_max.y;
}

// Over an item of the top row the screen's top sends the pop-up to the item's side: beside the item, not over it.
TEST_F(ContentResearchTest, EveryItemsPopUpStandsClearOfItsItem)
{
    auto* lab = new cResearchLab(&GetSceneManager()->GetRoot());
    kit.Step();
    size_t checked = 0;
    for (const cHintEntry& entry : lab->GetHints()->GetEntries())
    {
        auto* popup = dynamic_cast<cPopupForm*>(entry.fixedPopup);
        if (!entry.target || !popup || lab->GetItem(entry.target->GetName()) != entry.target)
            continue;
        SCOPED_TRACE(entry.target->GetName());
        const cBoundingBox item = ItemBox(*entry.target);
        const cBoundingBox placed = PlacedPopup(*popup, *entry.target);
        ASSERT_FALSE(placed.IsEmpty());
        EXPECT_FALSE(Overlap(item, placed));
        ++checked;
    }
    EXPECT_EQ(checked, LabResearchCount());
}

// The header strip across the lab's top holds its title and the player's research points: a pop-up over an item of
// the top rows, which has no room above it, goes beside the item and down from the strip, never over it.
TEST_F(ContentResearchTest, EveryItemsPopUpLeavesTheHeaderWithTheTitleAndThePointsInSight)
{
    auto* lab = new cResearchLab(&GetSceneManager()->GetRoot());
    kit.Step();
    cGameObject* header = lab->FindChild("header");
    ASSERT_NE(header, nullptr);
    const cBoundingBox strip = ItemBox(*header);
    ASSERT_FALSE(strip.IsEmpty());
    size_t checked = 0;
    for (const cHintEntry& entry : lab->GetHints()->GetEntries())
    {
        auto* popup = dynamic_cast<cPopupForm*>(entry.fixedPopup);
        if (!entry.target || !popup || lab->GetItem(entry.target->GetName()) != entry.target)
            continue;
        const cBoundingBox placed = PlacedPopup(*popup, *entry.target);
        EXPECT_FALSE(Overlap(strip, placed))
            << entry.target->GetName() << "'s pop-up reaches up to " << placed.m_max.y << ", into the header from "
            << strip.m_min.y;
        ++checked;
    }
    EXPECT_EQ(checked, LabResearchCount());
}

// An item's name stands under it, on the lab's ground: at least half a line of the 20 high font clear of the item's
// glow above it and of the next row's glow below it.
TEST_F(ContentResearchTest, EveryItemsNameStandsClearOfTheGlowsAboveAndBelowIt)
{
    constexpr float kHalfLine = 10.0f;
    auto* lab = new cResearchLab(&GetSceneManager()->GetRoot());
    kit.Step();
    std::vector<float> glowTops;
    std::vector<std::pair<float, float>> nameAndGlowBottom;
    for (const auto& [key, research] : cBuildingLibrary::GetInstance()->GetResearches())
    {
        if (IsMapRoute(key))
            continue;
        cGameObject* glow = lab->GetItem(key)->FindByPath("avail/glow");
        cGameObject* name = lab->FindByPath("back/" + key + "_title");
        ASSERT_TRUE(glow && name) << key;
        GetSceneManager()->UpdateHierarchy(glow);
        GetSceneManager()->UpdateHierarchy(name);
        const cMatrix& world = glow->GetNode().GetWorldMatrix();
        const float half = world.m[1][1] / 2.0f; // the glow is a unit quad at its size
        glowTops.push_back(world.m[3][1] + half);
        nameAndGlowBottom.emplace_back(name->GetNode().GetWorldPosition().y, world.m[3][1] - half);
    }
    for (const auto& [name, glowBottom] : nameAndGlowBottom)
    {
        EXPECT_LE(name + kHalfLine, glowBottom) << "the name at " << name << " runs under its own item's glow";
        for (const float top : glowTops)
            EXPECT_FALSE(top > name - kHalfLine && top < glowBottom) << "a glow below reaches the name at " << name;
    }
}

// What a research's picture shows: the building type for a type's levels ("hotel_button_0" for "hotel_button_0#2"),
// the building for the heliport's ("heliport_3"), the research itself for every other one ("str_2").
std::string PictureSubject(const std::string& key)
{
    const size_t hash = key.find('#');
    const std::string base = key.substr(0, hash != std::string::npos ? hash : key.rfind('_'));
    return cBuildingLibrary::GetInstance()->FindBuildingType(base) ? base : key;
}

// A building type's researches share its picture, and no other type shows it; every research that is not a building
// has one of its own, in the item and in the lab's big picture alike.
TEST_F(ContentResearchTest, EveryResearchThatIsNoBuildingHasAPictureOfItsOwn)
{
    auto* lab = new cResearchLab(&GetSceneManager()->GetRoot());
    kit.Step();
    std::map<const void*, std::string> subjects; // the model part drawn, and what it shows
    std::map<std::string, const void*> pictures; // and back
    size_t ownPictures = 0;
    for (const auto& [key, research] : cBuildingLibrary::GetInstance()->GetResearches())
    {
        if (IsMapRoute(key))
            continue;
        SCOPED_TRACE(key);
        const cGameObject* item = lab->GetItem(key);
        ASSERT_NE(item, nullptr);
        const cGameObject* icon = item->FindChild("icon");
        const cGameObject* picture = lab->FindByPath("pictures/" + key);
        ASSERT_TRUE(icon && picture && icon->GetDrawable() && picture->GetDrawable());
        const void* part = icon->GetDrawable()->GetMesh()->GetMeshRecord();
        ASSERT_NE(part, nullptr) << "the item's model part exists";
        EXPECT_EQ(picture->GetDrawable()->GetMesh()->GetMeshRecord(), part) << "the big picture is the item's";
        const std::string subject = PictureSubject(key);
        ownPictures += subject == key;
        const auto [known, added] = subjects.emplace(part, subject);
        EXPECT_EQ(known->second, subject) << "the picture of " << known->second << " again";
        const auto [shown, first] = pictures.emplace(subject, part);
        EXPECT_EQ(shown->second, part) << "a second picture of " << subject;
    }
    EXPECT_GE(ownPictures, 12u) << "builders, tourism, sponsors and materials, three levels each";
}

TEST_F(ContentResearchTest, EverySpecialBuildingHasAButtonAndAModelPerLevel)
{
    auto* area = new cGameObject("build_parent");
    area->SetParent(&GetSceneManager()->GetRoot(), false);
    auto* scene = new cResearchScene(&GetSceneManager()->GetRoot());
    kit.Step();
    scene->SetBuildArea(area);
    scene->CreateEffect();
    std::vector<std::string> specials;
    cBuildingConfig::GetInstance()->GetSpecialBuildings(specials);
    std::erase_if(specials, IsMapRoute);
    ASSERT_FALSE(specials.empty());
    EXPECT_EQ(scene->GetButtons().size(), specials.size());
    state.m_locations["location3"].result = 1;
    for (int level = 0; level <= 3; ++level)
    {
        for (const std::string& name : specials)
            state.m_researchLevels[name] = level;
        scene->BuildCity();
        kit.Step();
        EXPECT_EQ(scene->GetModels().size(), specials.size()) << "level " << level;
    }
    EXPECT_NE(scene->GetEffect(), nullptr);
}

// The research scene's buttons stand side by side, none over another or over the close button, and each is wide
// enough for its name at the font's own size (the widest name, "Materials III", is about 130 wide).
TEST_F(ContentResearchTest, TheResearchScenesButtonsStandApartAndHoldTheirNames)
{
    constexpr float kWidestName = 130.0f;
    auto* scene = new cResearchScene(&GetSceneManager()->GetRoot());
    kit.Step();
    std::vector<cGameObject*> buttons = scene->GetButtons();
    ASSERT_FALSE(buttons.empty());
    cGameObject* close = scene->FindChild("close");
    ASSERT_NE(close, nullptr);
    buttons.push_back(close);
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const cBoundingBox box = ItemBox(*buttons[i]);
        if (buttons[i] != close)
        {
            EXPECT_GE(box.m_max.x - box.m_min.x, kWidestName) << buttons[i]->GetName();
            cGameObject* title = buttons[i]->FindChild("title");
            ASSERT_NE(title, nullptr);
            EXPECT_FLOAT_EQ(title->GetNode().GetWorldMatrix().m[0][0], 1.0f) << "the name keeps the font's size";
        }
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(Overlap(box, ItemBox(*buttons[j]))) << buttons[i]->GetName() << " " << buttons[j]->GetName();
    }
}

// The bonuses a level reads ("str_1" to "mat_3") are researches of special buildings: a new player has none of them,
// each level has its price and its research, and the city offers them.
TEST_F(ContentResearchTest, TheLevelBonusesAreSpecialBuildingsANewPlayerHasNotResearched)
{
    std::vector<std::string> specials;
    cBuildingConfig::GetInstance()->GetSpecialBuildings(specials);
    const auto& researches = cBuildingLibrary::GetInstance()->GetResearches();
    for (const std::string name : {"str", "tour", "dop", "mat"})
    {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(specials.begin(), specials.end(), name), specials.end());
        EXPECT_EQ(state.GetResearchLevel(name), 0);
        for (int level = 1; level <= 3; ++level)
        {
            const std::string key = name + "_" + std::to_string(level);
            EXPECT_FALSE(IsBuildingUnlocked(key)) << key;
            EXPECT_TRUE(researches.contains(key)) << key;
            EXPECT_GT(cBuildingConfig::GetInstance()->GetMoneyTime(name, level - 1), 0) << key;
        }
    }
    state.m_researchLevels["dop"] = 1;
    EXPECT_TRUE(IsBuildingUnlocked("dop_1"));
    EXPECT_FALSE(IsBuildingUnlocked("dop_2"));
}

} // namespace
