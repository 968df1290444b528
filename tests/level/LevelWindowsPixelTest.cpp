#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cObjectKindRegistry.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/drawables/cTextDrawable.h"
#include "game/buildings/panel/cBuildingPage.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/level/cMaterialPage.h"
#include "game/level/cPathWalker.h"
#include "game/level/cWorkerPage.h"
#include "tests/scene/SceneModelFixture.h"
#include "tests/scene/ShippedScenePixelTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The logical screen in a 256 x 192 window: one pixel per 4 x 4 logical units.
constexpr int kWindowsViewWidth = 256;
constexpr int kWindowsViewHeight = 192;
// Behind every window and the field: the far end of the screen camera's depth range is 200.
constexpr float kBehindEverything = 150.0f;

size_t CountChangedPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    size_t different = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        different += a[i] != b[i];
    return different;
}

void CollectButtons(const cGameObject& object, std::vector<const cGameObject*>& buttons)
{
    if (std::string_view(object.GetTypeName()) == "button")
        buttons.push_back(&object);
    for (const cGameObject* child : object.GetChildren())
        CollectButtons(*child, buttons);
}

// The "sort" of every object of the scene but its depth clears.
std::vector<int32_t> SortsOfDrawnObjects(const cCompiledScene& scene)
{
    std::vector<int32_t> sorts;
    const cSceneTables& tables = scene.GetTables();
    for (const cCompiledSceneNode& node : tables.nodes)
    {
        if (std::string_view(scene.GetString(node.kind)) == "clear_z")
            continue;
        for (int32_t i = node.firstProperty; i < node.endProperty; ++i)
            if (std::string_view(scene.GetString(tables.properties[i].name)) == "sort")
                sorts.push_back(std::atoi(scene.GetString(tables.properties[i].value)));
    }
    return sorts;
}

// A level's layers as the game draws them: the scene every level adds ("stuff", whose depth clears end the field and
// then the panels) and, in place of its walkers, one opaque magenta sheet over the whole screen at a chosen depth
// and sort. Over it, the shipped scene of a panel or a window the game shows over a level. Drawn through the OpenGL
// device with the depth test on, as the game's screen camera leaves it.
class LevelWindowsPixelTest : public ShippedScenePixelTest
{
protected:
    LevelWindowsPixelTest() : ShippedScenePixelTest(kWindowsViewWidth, kWindowsViewHeight) {}
    // The game panel's pages are kinds of the game's own.
    void RegisterKinds(cSceneManager& manager) override
    {
        RegisterFlowKinds(manager.GetKinds());
        cBuildingPage::RegisterKinds();
        manager.GetKinds().Register(cMaterialPage::kKind, cObjectKindRegistry::CreatorOf<cMaterialPage>);
        manager.GetKinds().Register(cWorkerPage::kKind, cObjectKindRegistry::CreatorOf<cWorkerPage>);
    }
    void SetUp() override
    {
        ShippedScenePixelTest::SetUp();
        m_level = new cGameObject("level", &cSceneManager::GetInstance()->GetRoot());
        ASSERT_NE(BuildShipped("stuff", m_level), nullptr);
    }

    // The level's moving things, as one sheet at that depth and sort.
    void PlaceWalkers(float depth, int32_t sort = 0)
    {
        delete m_walkers;
        m_sheet = CompileSceneText(R"(<walkers><geometry name="sheet" model="panel_quad" )"
                                   R"(local="1024 0 0 0 768 0 0 0 1 512 384 )" +
                                   std::to_string(depth) + R"(" color="1 1 0 1" sort=")" + std::to_string(sort) +
                                   R"("/></walkers>)");
        ASSERT_NE(m_sheet, nullptr);
        m_walkers = cSceneManager::GetInstance()->CreateObjectFromNode(&m_sheet->GetRoot(), m_level);
    }
    // The highest sort of the field: the level's panels begin after the depth clear that ends it.
    int32_t FieldTopSort() const
    {
        const cGameObject* clear = m_level->FindDescendant("panels_above");
        EXPECT_NE(clear, nullptr) << "the level's scene ends its field with a depth clear";
        return clear ? clear->GetSort() - 1 : 0;
    }
    // Draws the shipped scene over the level, its walkers far behind, at their depth and at the field's top sort:
    // the three frames are one, and differ from the level alone (the scene shows).
    void ExpectDrawnWholeOverTheField(const std::string& scene, bool aroundOrigin)
    {
        SCOPED_TRACE(scene);
        PlaceWalkers(kBehindEverything);
        const std::vector<uint32_t> levelAlone = DrawFrame();
        auto* holder = new cGameObject("holder", &cSceneManager::GetInstance()->GetRoot());
        // Pop-ups and slots are laid out around their own origin, which their code moves beside their target:
        // here the middle of the screen.
        if (aroundOrigin)
            holder->GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(512.0f, 384.0f, 0.0f)));
        ASSERT_NE(BuildShipped(scene, holder), nullptr);

        const std::vector<uint32_t> behind = DrawFrame();
        PlaceWalkers(cPathWalker::kDepth);
        const std::vector<uint32_t> walking = DrawFrame();
        PlaceWalkers(cPathWalker::kDepth, FieldTopSort());
        const std::vector<uint32_t> topOfField = DrawFrame();
        EXPECT_GT(CountChangedPixels(behind, levelAlone), 100u) << "the scene shows";
        EXPECT_EQ(CountChangedPixels(walking, behind), 0u) << "no walker shows through the scene";
        EXPECT_EQ(CountChangedPixels(topOfField, behind), 0u) << "nothing of the field shows through the scene";
        delete holder;
    }
    std::vector<uint32_t> DrawFrame() { return DrawAndRead(0, 0, kWindowsViewWidth - 1, kWindowsViewHeight - 1); }

    cGameObject* m_level = nullptr;
    cGameObject* m_walkers = nullptr;
    std::unique_ptr<cCompiledScene> m_sheet;
};

// Walkers play nearer the camera than most windows stand; whatever the depths, a window over the level shows whole.
TEST_F(LevelWindowsPixelTest, EveryWindowOverTheLevelDrawsWholeOverItsWalkers)
{
    struct
    {
        const char* scene;
        bool aroundOrigin;
    } const windows[] = {
        {"in_game_options", false}, {"options", false},        {"mb_yn", false},          {"mb_ok", false},
        {"window_goals", false},    {"window_awards", false},  {"window_result", false},  {"letter", false},
        {"quest_bubble", false},    {"quest_note", false},     {"location1_flight", false}, {"upgrade_popup", true},
        {"repair_popup", true},     {"sell_popup", true},      {"demolish_popup", true},  {"buy_popup", true},
        {"button_popup", true},     {"hotel_popup_1", true},   {"income_popup_1", true},  {"hotel_popup", true},
        {"help_popup", true},       {"heliport_hint", true},
    };
    for (const auto& window : windows)
        ExpectDrawnWholeOverTheField(window.scene, window.aroundOrigin);
}

// The game panel (its top bar with the clock, the strip of pages along the bottom) and a goal slot stand over the
// field wherever a road passes under them: neither a walker nor the field's highest thing shows through them.
TEST_F(LevelWindowsPixelTest, ThePanelsOverTheLevelDrawWholeOverItsField)
{
    ExpectDrawnWholeOverTheField("interface", false);
    ExpectDrawnWholeOverTheField("goals", true);
}

// Every label on a button of the game panel (its bar, its strip, the buttons of its pages) stays inside the button's
// width: a name of two words wraps at the blank within it.
TEST_F(LevelWindowsPixelTest, EveryLabelOfTheGamePanelStaysInsideItsButton)
{
    cGameObject* panel = BuildShipped("interface", &cSceneManager::GetInstance()->GetRoot());
    ASSERT_NE(panel, nullptr);
    std::vector<const cGameObject*> buttons;
    CollectButtons(*panel, buttons);
    ASSERT_GT(buttons.size(), 40u) << "the panel's buttons, its pages' among them";
    for (const cGameObject* button : buttons)
    {
        const cGameObject* label = button->FindChild("label");
        auto* text = label ? dynamic_cast<cTextDrawable*>(label->GetDrawable()) : nullptr;
        if (!text)
            continue;
        SCOPED_TRACE(WideToUtf8(text->GetText()));
        text->Layout();
        const cBoundingBox& laid = text->GetTextLayout().GetBoundingBox();
        const cBoundingBox& own = button->GetNode().GetLocalBox();
        const float scale = label->GetNode().GetLocalMatrix().m[0][0];
        EXPECT_LE((laid.m_max.x - laid.m_min.x) * scale, own.m_max.x - own.m_min.x) << button->GetName();
    }
}

// The field's own order (ground, roads, buildings and their signs, walkers, the rescue, the sky) lies in the sorts
// below the depth clear that starts the panels; a scene that sorts a thing of the field at the panels' sorts or
// higher draws it over the panels (or, past the windows' clear, over every window).
TEST_F(LevelWindowsPixelTest, EverythingALevelPutsOnItsFieldSortsBelowItsPanels)
{
    const char* const fieldScenes[] = {
        // the locations and what every level adds
        "location1", "location2", "location3", "location4", "location5", "location6", "stuff",
        // the rescue and the drowning tourists
        "helicopter", "income_tourist", "tourist", "tourist_1", "tourist_2", "tourist_3",
        // the walkers
        "suitcase", "car_work", "human_1", "human_2", "human_3", "human_4", "human_5",
        // the buildings, their plots, signs, progress bars and effects
        "hotel_button_0", "income_button_0", "raiting_button_0", "heliport", "ground_3_3", "ground_4_4",
        "ground_5_5", "ground_6_6", "ground_9_5", "ground_9_6", "repair", "no_road", "building_bars",
        "demolishing_bars", "upgrading_bars", "repairing_bars", "sell_bars", "sale_sfx", "buy_house_sfx",
    };
    const int32_t top = FieldTopSort();
    for (const char* name : fieldScenes)
    {
        SCOPED_TRACE(name);
        const cSceneTreeHandle handle(name);
        ASSERT_TRUE(handle && handle->GetScene());
        for (int32_t sort : SortsOfDrawnObjects(*handle->GetScene()))
            EXPECT_LE(sort, top);
    }
}

// The hotel's card on the building page, with the line of the next level's income: its coin keeps its own
// colours (gold on the card), not the dark ink of the figure beside it.
TEST_F(LevelWindowsPixelTest, TheHotelCardsCoinKeepsItsOwnColours)
{
    cGameObject* panel = BuildShipped("interface", &cSceneManager::GetInstance()->GetRoot());
    ASSERT_NE(panel, nullptr);
    for (int page = 0; page <= 6; ++page)
        panel->FindChild("page_" + std::to_string(page))->SetVisible(page == 6);
    cGameObject* card = panel->FindByPath("page_6/hotel_info");
    ASSERT_NE(card, nullptr);
    card->SetVisible(true);
    cGameObject* line = card->FindChild("upg_line");
    ASSERT_NE(line, nullptr);
    // The coin's middle: 3 by 3 window pixels around the logical point (804, 70), the window's rows counted from
    // its top.
    const auto coinMiddle = [&] { return DrawAndRead(200, 173, 202, 175); };
    line->SetVisible(false);
    const std::vector<uint32_t> cardAlone = coinMiddle();
    line->SetVisible(true);
    const std::vector<uint32_t> withCoin = coinMiddle();
    ASSERT_EQ(withCoin.size(), 9u);
    for (size_t i = 0; i < withCoin.size(); ++i)
    {
        const uint32_t red = withCoin[i] >> 16 & 0xff;
        const uint32_t green = withCoin[i] >> 8 & 0xff;
        EXPECT_NE(withCoin[i], cardAlone[i]) << i << ": the coin covers its middle";
        EXPECT_GT(red, 160u) << i << ": " << std::hex << withCoin[i];
        EXPECT_GT(green, 100u) << i << ": " << std::hex << withCoin[i];
    }
}

} // namespace

namespace {

// A drowning tourist as the level shows it: the first child of its scene, at a water cell of the first location's
// lake with the depth the level gives it (z -1000), over the location's own ground and lake. Its jacket shows in
// the water, for each of the four kinds.
TEST_F(LevelWindowsPixelTest, ADrowningTouristAndTheHelicopterShowOverTheLake)
{
    ASSERT_NE(BuildShipped("location1", m_level), nullptr);
    // The lake's cell (21, 12) of the 24 by 16 field of 40-unit cells whose top-left corner is (32, 680): its
    // centre is (892, 180), window pixel (223, 147).
    const auto lakeMiddle = [&] { return DrawAndRead(221, 145, 225, 149); };
    const std::vector<uint32_t> lake = lakeMiddle();
    for (const char* scene : {"tourist", "tourist_1", "tourist_2", "tourist_3"})
    {
        SCOPED_TRACE(scene);
        cGameObject* holder = BuildShipped(scene, m_level);
        ASSERT_NE(holder, nullptr);
        ASSERT_FALSE(holder->GetChildren().IsEmpty());
        cGameObject* tourist = holder->GetChildren()[0];
        tourist->GetNode().SetWorldMatrix(MakeTranslationMatrix(cVector3(892.0f, 180.0f, -1000.0f)));
        EXPECT_GT(CountChangedPixels(lakeMiddle(), lake), 10u) << "the swimmer shows in the water";
        delete holder;
    }
    // The helicopter over the lake, where its rescue flies it (its machine 60 units in front of the water).
    cGameObject* helicopter = BuildShipped("helicopter", m_level);
    ASSERT_NE(helicopter, nullptr);
    helicopter->GetNode().SetWorldMatrix(MakeTranslationMatrix(cVector3(892.0f, 180.0f, 0.0f)));
    EXPECT_GT(CountChangedPixels(lakeMiddle(), lake), 10u) << "the helicopter shows over the water";
}

} // namespace
