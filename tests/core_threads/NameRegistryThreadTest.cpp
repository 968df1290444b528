/*
 * Stresses cNameRegistry::Intern from several threads at once, and calls DestroyAll at the start
 * and the end so the registry begins fresh and none of its state reaches other tests.
 */
#include "engine/core/properties/cNameRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Threads intern overlapping sets of names at once: every name ends with one id, and distinct names never
// share one.
TEST(NameRegistryThreads, ConcurrentInterningAgrees)
{
    SingletoneBase::DestroyAll();
    // The instance is made before any thread starts, so the threads race only on Intern.
    cNameRegistry::GetInstance();
    constexpr int kThreads = 8;
    constexpr int kNames = 500;
    std::vector<std::vector<int32_t>> seen(kThreads, std::vector<int32_t>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kNames; ++i)
            {
                // Offsetting by t times 37 makes each thread walk all 500 names once, each from a
                // different start.
                const int n = (i + t * 37) % kNames;
                seen[t][n] = cNameRegistry::Intern("name" + std::to_string(n));
            }
        });
    for (auto& thread : threads)
        thread.join();
    std::set<int32_t> ids;
    for (int n = 0; n < kNames; ++n)
    {
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(seen[t][n], seen[0][n]) << n;
        EXPECT_GE(seen[0][n], cNameRegistry::kFixedNameCount) << n;
        ids.insert(seen[0][n]);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kNames));
    SingletoneBase::DestroyAll();
}

} // namespace
