#pragma once

#include <cstdint>

// The engine's pseudo-random generator. Content was balanced on this exact sequence (state = state * 214013 +
// 2531011, result = (state >> 16) & 0x7FFF), so it is reproduced here rather than taken from the C library. Each
// thread has its own state, starting as if seeded with 1; all game logic draws on the main thread.

// Seeds the calling thread's generator with the current time in seconds.
void SeedRandom();
void SeedRandom(uint32_t seed);

// 0 to 32767.
int Random();
// Random() / 32767: 0.0 to 1.0, both ends included.
float RandomFloat();
// min + RandomFloat() * (max - min); min itself, without drawing, when min >= max.
float RandomRange(float min, float max);
