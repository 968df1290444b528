#include "engine/core/Random.h"

#include <ctime>

namespace {

thread_local uint32_t t_randomState = 1;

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
    t_randomState = t_randomState * 214013u + 2531011u;
    return static_cast<int>((t_randomState >> 16) & 0x7FFFu);
}

float RandomFloat()
{
    return static_cast<float>(Random()) / 32767.0f;
}

float RandomRange(float min, float max)
{
    if (min >= max)
        return min;
    return min + RandomFloat() * (max - min);
}
