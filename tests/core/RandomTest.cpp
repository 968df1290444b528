/*
 * Pins the simulation random generator and its separate cosmetic stream: the exact values after
 * seeding with 1, repeatability for one seed, the full 0 to 32767 range, state kept per thread,
 * and how RandomFloat and RandomRange come from the integer draw. Draw gathers a run of Random()
 * values to compare whole sequences.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Each call advances the calling thread's generator count times.
std::vector<int> Draw(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random());
    return values;
}

TEST(Random, SequenceAfterSeedingWithOne)
{
    SeedRandom(1);
    EXPECT_EQ(Draw(10), (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
}

TEST(Random, SameSeedSameSequence)
{
    SeedRandom(12345);
    const std::vector<int> first = Draw(20);
    SeedRandom(12345);
    EXPECT_EQ(Draw(20), first);
    SeedRandom(12346);
    EXPECT_NE(Draw(20), first);
}

TEST(Random, ValuesStayInRange)
{
    SeedRandom(99);
    // Starting at the opposite ends means 100000 draws must reach both 0 and 32767 for the checks
    // to pass.
    int smallest = 32767;
    int largest = 0;
    for (int value : Draw(100000))
    {
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    EXPECT_EQ(smallest, 0);
    EXPECT_EQ(largest, 32767);
}

TEST(Random, EachThreadHasItsOwnState)
{
    SeedRandom(777);
    Random();
    std::vector<int> other;
    // A new thread starts as if seeded with 1, whatever the main thread did.
    std::thread([&] { other = Draw(3); }).join();
    EXPECT_EQ(other, (std::vector<int>{41, 18467, 6334}));

    SeedRandom(777);
    const int first = Random();
    // A thread that reseeds and draws must leave the main thread's state alone, so reseeding with
    // 777 here gives the same first value again.
    std::thread([] { SeedRandom(5); Draw(10); }).join();
    SeedRandom(777);
    EXPECT_EQ(Random(), first);
}

TEST(Random, FloatIsRandomOver32767)
{
    SeedRandom(1);
    EXPECT_EQ(RandomFloat(), 41.0f / 32767.0f);
    EXPECT_EQ(RandomFloat(), 18467.0f / 32767.0f);
}

TEST(Random, RangeScalesTheFloat)
{
    SeedRandom(1);
    EXPECT_EQ(RandomRange(2.0f, 4.0f), 2.0f + (41.0f / 32767.0f) * 2.0f);
}

TEST(Random, EmptyRangeGivesMinWithoutDrawing)
{
    SeedRandom(1);
    EXPECT_EQ(RandomRange(5.0f, 5.0f), 5.0f);
    // A reversed range also returns min and, like the empty one, draws nothing: the next Random()
    // is still the first value after seeding, 41.
    EXPECT_EQ(RandomRange(7.0f, 3.0f), 7.0f);
    EXPECT_EQ(Random(), 41);
}

// The cosmetic stream is the same generator with a state of its own: draws on it leave the simulation's sequence
// where it was, and the reverse.
TEST(Random, CosmeticDrawsLeaveTheSimulationsSequence)
{
    SeedRandom(1);
    SeedCosmeticRandom(1);
    EXPECT_EQ(CosmeticRandom(), 41);
    EXPECT_EQ(CosmeticRandom(), 18467);
    EXPECT_EQ(Draw(3), (std::vector<int>{41, 18467, 6334}));
    EXPECT_EQ(CosmeticRandom(), 6334);
    EXPECT_EQ(CosmeticRandomFloat(), 26500.0f / 32767.0f);
    EXPECT_EQ(CosmeticRandomRange(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(CosmeticRandomRange(0.0f, 2.0f), 2.0f * 19169.0f / 32767.0f);
    EXPECT_EQ(Random(), 26500);
}

} // namespace
