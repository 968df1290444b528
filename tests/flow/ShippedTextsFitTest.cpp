#include "engine/core/text/StringEncoding.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/drawables/cTextDrawable.h"
#include "tests/flow/FlowScenePixelTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Laid-out text may touch its area's edge by the rounding of its glyph quads.
constexpr float kEdgeSlack = 1.0f;

struct sPlacedText
{
    std::string path;
    cTextDrawable* text;
};

void CollectTexts(cGameObject& object, const std::string& path, std::vector<sPlacedText>& texts)
{
    const std::string own = path + "/" + object.GetName();
    if (auto* text = dynamic_cast<cTextDrawable*>(object.GetDrawable()))
        texts.push_back({own, text});
    for (cGameObject* child : object.GetChildren())
        CollectTexts(*child, own, texts);
}

// Every scene the game ships, by name.
std::vector<std::string> ShippedScenes()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FM_SOURCE_DIR "/content/data/scenes"))
        if (entry.path().extension() == ".rscene")
            names.push_back(entry.path().stem().string());
    return names;
}

// The texts the shipped scenes name by key, in English and the game's font, laid out in the areas their models give
// them: a menu, panel, window or letter whose text runs out of its box draws it over the box's neighbours.
class ShippedTextsFitTest : public FlowScenePixelTest
{
protected:
    ShippedTextsFitTest() : FlowScenePixelTest(64, 48) {}
};

TEST_F(ShippedTextsFitTest, EveryTextAShippedSceneNamesFitsItsArea)
{
    size_t checked = 0;
    for (const std::string& scene : ShippedScenes())
    {
        auto* holder = new cGameObject("holder", &cSceneManager::GetInstance()->GetRoot());
        cGameObject* root = BuildShipped(scene, holder);
        std::vector<sPlacedText> texts;
        if (root)
            CollectTexts(*root, scene, texts);
        for (const sPlacedText& placed : texts)
        {
            const cBoundingBox area = placed.text->GetBox();
            if (area.IsEmpty() || placed.text->GetText().empty())
                continue;
            placed.text->Layout();
            const cBoundingBox& laid = placed.text->GetTextLayout().GetBoundingBox();
            if (laid.IsEmpty())
                continue;
            ++checked;
            const float width = laid.m_max.x - laid.m_min.x, height = laid.m_max.y - laid.m_min.y;
            EXPECT_LE(width, area.m_max.x - area.m_min.x + kEdgeSlack)
                << placed.path << " \"" << WideToUtf8(placed.text->GetText()) << "\" is too wide";
            EXPECT_LE(height, area.m_max.y - area.m_min.y + kEdgeSlack)
                << placed.path << " \"" << WideToUtf8(placed.text->GetText()) << "\" is too tall";
        }
        delete holder;
    }
    EXPECT_GT(checked, 100u) << "the menus', panels' and windows' labels";
}

} // namespace
