// One frame of the scene's tree work over 10,000 objects eight levels deep: the update walk followed by the
// hierarchy refresh (world matrices, world colours, in-tree visibility), as the scene runs them once a frame.
// Compare the time per frame with the 16.7 ms frame budget; the goal is under 0.5 ms.

#include "engine/core/Random.h"
#include "engine/scene/cGameObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 10000;
constexpr int kDepth = 8;

// Three children per object down to depth 7; the objects left over are spread over the depth-7 objects as leaves
// at depth 8, so the tree holds exactly kObjects objects (the root included).
struct cBenchTree
{
    cBenchTree()
    {
        std::vector<cGameObject*> level{root.get()};
        int count = 1;
        for (int depth = 1; depth < kDepth; ++depth)
        {
            std::vector<cGameObject*> next;
            for (cGameObject* parent : level)
                for (int i = 0; i < 3; ++i)
                    next.push_back(Add(parent, count));
            level = std::move(next);
        }
        for (size_t i = 0; count < kObjects; ++i)
            Add(level[i % level.size()], count);
        root->UpdateHierarchy(true, true);
    }

    cGameObject* Add(cGameObject* parent, int& count)
    {
        auto* object = new cGameObject("object", parent);
        object->GetNode().SetPosition({RandomRange(-10.0f, 10.0f), RandomRange(-10.0f, 10.0f), 0.0f});
        all.push_back(object);
        ++count;
        return object;
    }

    void Frame()
    {
        root->Update(0.016f);
        root->UpdateHierarchy(false, false);
    }

    std::unique_ptr<cGameObject> root = std::make_unique<cGameObject>("root");
    std::vector<cGameObject*> all;
};

// Runs frames, each after `change` (frame number) has moved or faded what the case moves.
template <class Change>
void RunFrames(benchmark::State& state, cBenchTree& tree, const Change& change)
{
    int frame = 0;
    for (auto _ : state)
    {
        change(++frame);
        tree.Frame();
    }
    state.counters["objects"] = static_cast<double>(tree.all.size() + 1);
}

// Nothing moves: the walk and the refresh only visit.
void BM_SceneFrameStill(benchmark::State& state)
{
    SeedRandom(1);
    cBenchTree tree;
    RunFrames(state, tree, [](int) {});
}
BENCHMARK(BM_SceneFrameStill)->Unit(benchmark::kMicrosecond);

// The root moves every frame: every world matrix is recomputed.
void BM_SceneFrameRootMoves(benchmark::State& state)
{
    SeedRandom(1);
    cBenchTree tree;
    RunFrames(state, tree,
              [&](int frame) { tree.root->GetNode().SetPosition({static_cast<float>(frame), 0.0f, 0.0f}); });
}
BENCHMARK(BM_SceneFrameRootMoves)->Unit(benchmark::kMicrosecond);

// The root fades every frame: every world colour is recomputed, no matrix.
void BM_SceneFrameRootFades(benchmark::State& state)
{
    SeedRandom(1);
    cBenchTree tree;
    RunFrames(state, tree, [&](int frame) {
        tree.root->GetNode().SetLocalColor({1.0f, 1.0f, 1.0f, static_cast<float>(frame % 100) * 0.01f});
    });
}
BENCHMARK(BM_SceneFrameRootFades)->Unit(benchmark::kMicrosecond);

// A hundred scattered objects move every frame (buttons, walkers, effects): only their subtrees are recomputed.
void BM_SceneFrameHundredMove(benchmark::State& state)
{
    SeedRandom(1);
    cBenchTree tree;
    std::vector<cGameObject*> moving;
    for (int i = 0; i < 100; ++i)
        moving.push_back(tree.all[static_cast<size_t>(Random()) % tree.all.size()]);
    RunFrames(state, tree, [&](int frame) {
        for (cGameObject* object : moving)
            object->GetNode().SetPosition({static_cast<float>(frame) * 0.5f, 1.0f, 0.0f});
    });
}
BENCHMARK(BM_SceneFrameHundredMove)->Unit(benchmark::kMicrosecond);

} // namespace
