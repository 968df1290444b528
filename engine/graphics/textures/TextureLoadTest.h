#pragma once

#include <cstddef>

// Loads every texture the open sources declare, holding each until all are loaded, then lets them all go. Failures
// show in the texture loaders' own log lines; one summary line says how many loaded. Returns that number.
size_t RunTextureLoadTest();
