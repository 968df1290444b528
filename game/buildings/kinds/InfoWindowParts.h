#pragma once

#include <cstdint>
#include <string>

class cGameObject;

// What the hotel and income windows share: their depth, the three level signs and the income text.

inline constexpr float kInfoWindowDepth = -1200.0f;

// The child of that name, or null (also under a null parent).
cGameObject* FindIn(const cGameObject* parent, const char* name);
// "upgrade_3", "upgrade_2", "upgrade_1" of the window's "back".
void FindUpgradeSigns(const cGameObject* back, cGameObject* (&signs)[3]);
// "upgrade_3" shows from level 1, "upgrade_2" from 2, "upgrade_1" at 3.
void ShowUpgradeSigns(cGameObject* const (&signs)[3], int32_t level);
// The income that is earned; while nothing is earned, "0/full", or "0" when the full income is 0 too.
std::string IdleFigure(int32_t income, int32_t full);
