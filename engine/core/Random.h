#pragma once

#include <cstdint>

// The engine's pseudo-random generator. Content was balanced on this exact sequence (state = state * 214013 +
// 2531011, result = (state >> 16) & 0x7FFF), so it is reproduced here rather than taken from the C library. Each
// thread has its own state, starting as if seeded with 1; all game logic draws on the main thread.
//
// Two streams of that generator: the simulation's (Random, RandomFloat, RandomRange) decides outcomes
// (breakdowns, drownings, sale prices, the cells they pick) and keeps the content's order of draws; the cosmetic
// one (Cosmetic*) serves looks only (ambient sounds, weather, walking people, particles, flashing widgets). A look
// may draw or not (the window's focus, the frame rate, what is on screen) without changing any outcome, so one
// seed and one step replay the same play. Whatever decides an outcome draws from the simulation's stream.

// Seeds the calling thread's simulation stream with the current time in seconds.
void SeedRandom();
void SeedRandom(uint32_t seed);

// 0 to 32767.
int Random();
// Random() / 32767: 0.0 to 1.0, both ends included.
float RandomFloat();
// min + RandomFloat() * (max - min); min itself, without drawing, when min >= max.
float RandomRange(float min, float max);

// The cosmetic stream: the same generator with a state of its own, starting as if seeded with 1.
void SeedCosmeticRandom(uint32_t seed);
int CosmeticRandom();
float CosmeticRandomFloat();
float CosmeticRandomRange(float min, float max);
