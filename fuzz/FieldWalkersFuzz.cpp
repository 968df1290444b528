// A level's scene as the field grid and the walkers meet it. The input's words (FuzzWords: "1e38", "nan", "-inf",
// "12abc") fill, in order: the twelve numbers of the field's "local" and its "width" and "height", as the scene's
// text states them; its model's box (min x, min y, max x, max y); and two points the pointer asks the grid about.
// The field is built from the scene under a level and the grid takes it (or refuses it with a line); a road then
// crosses its middle row and column, a walker plans a trip along the row, three strolling people set out and all
// walk for a few frames. Nothing may crash and no number may be converted where it does not fit.
#include "engine/core/Random.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "fuzz/FuzzWords.h"
#include "game/level/FieldCell.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cPathWalker.h"
#include "game/level/cWalkerGround.h"
#include "game/level/cWalkingHuman.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kLocalWords = 12;
constexpr size_t kWidthWord = 12;
constexpr size_t kHeightWord = 13;
constexpr size_t kBoxWords = 14;
constexpr size_t kPointWords = 18;
constexpr size_t kWords = 22;
constexpr const char* kLevel = "fuzz_level";

std::string LevelScene(const std::vector<std::string>& words)
{
    std::string local;
    for (size_t i = 0; i < kLocalWords; ++i)
        local += (i ? " " : "") + words[i];
    return std::string("<") + kLevel + "><object name=\"field\" local=\"" + local + "\" width=\"" + words[kWidthWord] +
           "\" height=\"" + words[kHeightWord] + "\"/></" + kLevel + ">";
}

// A strolling person's scene: the part holder and its five poses.
std::string HumanScene(const std::string& name)
{
    return "<" + name + "><object name=\"parent\"><object name=\"up\"/><object name=\"left\"/><object name=\"right\"/>"
           "<object name=\"down\"/><object name=\"stand\"/></object></" + name + ">";
}

float Number(const std::vector<std::string>& words, size_t at)
{
    return TextToFloat(words[at]);
}

// The field model's box as the input gives it, flat at z 0; an inverted or NaN box included.
cBoundingBox FieldBox(const std::vector<std::string>& words)
{
    cBoundingBox box;
    box.m_min = cVector3(Number(words, kBoxWords), Number(words, kBoxWords + 1), 0.0f);
    box.m_max = cVector3(Number(words, kBoxWords + 2), Number(words, kBoxWords + 3), 0.0f);
    return box;
}

void Walk(cFieldGrid& grid, cGameObject& level, const std::vector<std::string>& words, cSceneManager& scenes)
{
    const int32_t width = grid.GetWidth();
    const int32_t height = grid.GetHeight();
    const int32_t row = height / 2;
    const int32_t column = width / 2;
    for (int32_t x = 0; x < width; ++x)
        grid.GetCell(x + width * row)->kind = CELL_ROAD;
    for (int32_t y = 0; y < height; ++y)
        grid.GetCell(column + width * y)->kind = CELL_ROAD;
    int32_t x = 0;
    int32_t y = 0;
    for (size_t at = kPointWords; at + 1 < kWords; at += 2)
        grid.WorldToCell(cVector3(Number(words, at), Number(words, at + 1), 0.0f), x, y);
    for (const cVector3& corner : {grid.CellPosition(0, 0), grid.CellPosition(width - 1, height - 1)})
        grid.WorldToCell(corner, x, y);
    const cFieldGrid::cCellRect home{0, row, 1, row + 1};
    auto* walker = new cPathWalker("trip", &level);
    walker->PlanTrip(grid, {home}, cFieldGrid::cCellRect{width - 1, row, width, row + 1});
    const cWalkerGround ground{&grid, {home}};
    for (int person = 0; person < 3; ++person)
        cWalkingHuman::Spawn(&level, ground);
    for (int frame = 0; frame < 20; ++frame)
        scenes.Update(0.5f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> words = FuzzWords(data, size, kWords);
    SeedCosmeticRandom(1);
    cSceneManager* scenes = GetSceneManager();
    std::vector<std::unique_ptr<cResource>> resources;
    resources.push_back(RegisterFuzzResource("scene_resource", kLevel, LevelScene(words)));
    for (int model = 1; model <= cWalkingHuman::kModels; ++model)
    {
        const std::string name = "human_" + std::to_string(model);
        resources.push_back(RegisterFuzzResource("scene_resource", name, HumanScene(name)));
    }
    auto* level = new cGameObject(kLevel, &scenes->GetRoot());
    {
        const cSceneTreeHandle scene(kLevel);
        if (scene && scene->GetScene())
            level->LoadFromNode(scene->GetScene()->GetRoot());
    }
    if (cGameObject* field = level->FindChild("field"))
    {
        field->GetNode().SetLocalBox(FieldBox(words));
        cFieldGrid grid(*level);
        if (grid.Init(field))
            Walk(grid, *level, words, *scenes);
    }
    level->RequestDelete();
    scenes->Update(0.02f);
    EndFuzzRun(resources);
    return 0;
}
