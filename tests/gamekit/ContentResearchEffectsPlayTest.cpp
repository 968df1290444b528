#include "game/flow/panels/cGamePanel.h"
#include "game/level/cLevel.h"
#include "game/level/cLevelRescue.h"
#include "game/level/cMaterialPage.h"
#include "game/level/cResourcePanel.h"
#include "tests/gamekit/cShippedLocation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

constexpr float kEffectStep = 0.1f;
// The researches a level reads, each named without its level: the builders, tourism, sponsors, materials and the
// heliport. A name the player has no level of would count as fully researched.
const char* const kLevelResearches[] = {"str", "tour", "dop", "mat", "heliport"};

// What the player meets in a level that a research changes.
struct sSeen
{
    float repair = 0.0f;
    float upgrade = 0.0f;
    float build = 0.0f;
    int32_t touristKinds = 0;
    int32_t money = 0;
    int32_t capacity = 0;
    float goldTime = 0.0f;
    bool bonusButton = false;
    float delivery = 0.0f; // seconds until the material page's first lot arrives
    int32_t firstLot = 0;  // the materials the first lot brings
    float helicopterSpeed = 0.0f;
};

// The shipped meadow started as the map starts it with the given research levels (every other level-read research
// at 0), as far as the opening of play.
sSeen PlayTheMeadowWith(const std::map<std::string, int32_t>& levels)
{
    cShippedLocation meadow;
    for (const char* name : kLevelResearches)
        meadow.GetState().m_researchLevels[name] = levels.contains(name) ? levels.at(name) : 0;
    sSeen seen;
    EXPECT_TRUE(meadow.Start("location1"));
    EXPECT_TRUE(meadow.WaitForGoals(kEffectStep));
    EXPECT_TRUE(meadow.CloseGoals(kEffectStep));
    cLevel& level = meadow.GetLevel();
    seen.repair = level.GetBuildingSide().GetRepairTimeFactor();
    seen.upgrade = level.GetBuildingSide().GetUpgradeTimeFactor();
    seen.build = level.GetBuildingSide().GetBuildTimeFactor();
    seen.touristKinds = level.GetRescue().GetTouristKinds();
    seen.helicopterSpeed = level.GetRescue().GetHelicopterSpeed();
    seen.money = meadow.GetState().GetLedger().GetMoney();
    const cResourcePanel* resources = cLevel::Resources();
    EXPECT_NE(resources, nullptr);
    seen.capacity = resources ? resources->GetCapacity() : 0;
    seen.goldTime = resources ? resources->GetMedalTimes().gold : 0.0f;
    auto* materials = dynamic_cast<cMaterialPage*>(meadow.GetPanel().FindChild("page_4"));
    EXPECT_NE(materials, nullptr);
    if (!materials)
        return seen;
    materials->RefreshPage();
    const cGameObject* bonus = materials->GetButtons().back();
    seen.bonusButton = bonus->GetName() == "material_button_bonus" && bonus->IsVisible();
    // The first lot ordered as the player orders it, timed until its materials arrive.
    cLedger& ledger = meadow.GetState().GetLedger();
    ledger.Set(cLedger::eItem::Money, 100000);
    const int32_t before = ledger.GetMaterials();
    materials->RefreshPage();
    materials->OnLotClick(materials->GetButtons().front());
    EXPECT_EQ(materials->GetDelivery(), 0);
    for (int step = 0; step < 600 && materials->GetDelivery() >= 0; ++step)
    {
        materials->Update(kEffectStep);
        seen.delivery += kEffectStep;
    }
    seen.firstLot = ledger.GetMaterials() - before;
    return seen;
}

// Every research that is no building changes what the player meets in a level, each level of it on its own; the
// expected changes are those the research texts promise. The meadow as a new player meets it is the baseline.
TEST(ContentResearchEffectsPlay, EachLevelResearchChangesWhatTheMeadowShows)
{
    const sSeen plain = PlayTheMeadowWith({});
    EXPECT_FLOAT_EQ(plain.repair, 1.0f);
    EXPECT_EQ(plain.touristKinds, 1);
    EXPECT_FALSE(plain.bonusButton);
    EXPECT_FLOAT_EQ(plain.helicopterSpeed, 400.0f);
    EXPECT_GT(plain.delivery, 2.0f) << "the meadow's first lot takes its time";
    EXPECT_EQ(plain.firstLot, 10);

    const struct
    {
        const char* research;
        int32_t level;
        const char* promise;
        std::function<void(const sSeen&)> check;
    } cases[] = {
        {"str", 1, "repairs take a quarter less time",
         [](const sSeen& s) { EXPECT_FLOAT_EQ(s.repair, 0.75f); EXPECT_FLOAT_EQ(s.upgrade, 1.0f); }},
        {"str", 2, "upgrades take a quarter less time",
         [](const sSeen& s) { EXPECT_FLOAT_EQ(s.upgrade, 0.75f); EXPECT_FLOAT_EQ(s.build, 1.0f); }},
        {"str", 3, "buildings go up a quarter faster", [](const sSeen& s) { EXPECT_FLOAT_EQ(s.build, 0.75f); }},
        {"tour", 1, "a second kind of tourist", [](const sSeen& s) { EXPECT_EQ(s.touristKinds, 2); }},
        {"tour", 2, "a third kind of tourist", [](const sSeen& s) { EXPECT_EQ(s.touristKinds, 3); }},
        {"tour", 3, "every kind of tourist", [](const sSeen& s) { EXPECT_EQ(s.touristKinds, 4); }},
        {"dop", 1, "5000 more money at the start",
         [&](const sSeen& s) { EXPECT_EQ(s.money, plain.money + 5000); EXPECT_EQ(s.capacity, plain.capacity); }},
        {"dop", 2, "two more places", [&](const sSeen& s) { EXPECT_EQ(s.capacity, plain.capacity + 2); }},
        {"dop", 3, "medal times 30 s longer",
         [&](const sSeen& s) { EXPECT_FLOAT_EQ(s.goldTime, plain.goldTime + 30); }},
        {"mat", 1, "the bonus lot button",
         [&](const sSeen& s) { EXPECT_TRUE(s.bonusButton); EXPECT_NEAR(s.delivery, plain.delivery, 0.15f); }},
        {"mat", 2, "deliveries take a quarter less time",
         [&](const sSeen& s) { EXPECT_NEAR(s.delivery, plain.delivery * 0.75f, 0.25f); }},
        {"mat", 3, "half as much again in every lot", [](const sSeen& s) { EXPECT_EQ(s.firstLot, 15); }},
        {"heliport", 1, "the helicopter a quarter faster",
         [](const sSeen& s) { EXPECT_FLOAT_EQ(s.helicopterSpeed, 500.0f); }},
        {"heliport", 2, "the helicopter half as fast again",
         [](const sSeen& s) { EXPECT_FLOAT_EQ(s.helicopterSpeed, 600.0f); }},
        {"heliport", 3, "the helicopter three quarters faster",
         [](const sSeen& s) { EXPECT_FLOAT_EQ(s.helicopterSpeed, 700.0f); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.research) + "_" + std::to_string(c.level) + ": " + c.promise);
        c.check(PlayTheMeadowWith({{c.research, c.level}}));
    }
}

// The seconds from the rescue click until the helicopter picks the drowning tourist up, in the meadow's lake.
float SecondsToThePickUp(int32_t heliport)
{
    cShippedLocation meadow;
    for (const char* name : kLevelResearches)
        meadow.GetState().m_researchLevels[name] = name == std::string("heliport") ? heliport : 0;
    EXPECT_TRUE(meadow.Start("location1"));
    EXPECT_TRUE(meadow.WaitForGoals(kEffectStep));
    EXPECT_TRUE(meadow.CloseGoals(kEffectStep));
    cLevelRescue& rescue = meadow.GetLevel().GetRescue();
    rescue.Drown();
    meadow.GetKit().Step(kEffectStep);
    EXPECT_TRUE(rescue.Start());
    float seconds = 0.0f;
    for (; seconds < 20.0f && rescue.GetState() == cLevelRescue::RESCUE_FLYING_IN; seconds += kEffectStep)
        meadow.GetKit().Step(kEffectStep);
    EXPECT_EQ(rescue.GetState(), cLevelRescue::RESCUE_PICKING_UP);
    return seconds;
}

// The heliport's research is seen in the rescue itself: the helicopter reaches the same tourist sooner.
TEST(ContentResearchEffectsPlay, TheHeliportResearchBringsTheHelicopterSooner)
{
    const float plain = SecondsToThePickUp(0);
    const float fastest = SecondsToThePickUp(3);
    EXPECT_GT(plain, 0.5f);
    EXPECT_LT(fastest, plain * 0.7f) << "plain " << plain << " s, with the heliport's three levels " << fastest << " s";
}

} // namespace
