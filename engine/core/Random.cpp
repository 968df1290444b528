/*
 * Keeps two thread-local linear congruential states and runs every public call through the same
 * three helpers, so the two streams differ only in which state they advance.
 */
#include "engine/core/Random.h"

#include <ctime>

namespace {

thread_local uint32_t t_randomState = 1;
thread_local uint32_t t_cosmeticState = 1;

int NextDraw(uint32_t& state)
{
    // Unsigned arithmetic wraps modulo 2^32, and the result is bits 16 to 30 of the new state.
    // From seed 1 the state becomes 2745024, so the first draw is 41.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

float DrawUnit(uint32_t& state)
{
    return static_cast<float>(NextDraw(state)) / 32767.0f;
}

float DrawRange(uint32_t& state, float min, float max)
{
    // Returning before the draw leaves the state unchanged.
    if (min >= max)
        return min;
    return min + DrawUnit(state) * (max - min);
}

} // namespace

void SeedRandom()
{
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
}

void SeedRandom(uint32_t seed)
{
    t_randomState = seed;
}

int Random()
{
    return NextDraw(t_randomState);
}

float RandomFloat()
{
    return DrawUnit(t_randomState);
}

float RandomRange(float min, float max)
{
    return DrawRange(t_randomState, min, max);
}

void SeedCosmeticRandom(uint32_t seed)
{
    t_cosmeticState = seed;
}

int CosmeticRandom()
{
    return NextDraw(t_cosmeticState);
}

float CosmeticRandomFloat()
{
    return DrawUnit(t_cosmeticState);
}

float CosmeticRandomRange(float min, float max)
{
    return DrawRange(t_cosmeticState, min, max);
}
