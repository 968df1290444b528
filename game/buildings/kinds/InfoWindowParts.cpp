/*
 * Provides helpers shared by the info windows: they look up named children safely, switch the
 * three upgrade signs by level and format an income figure.
 */
#include "game/buildings/kinds/InfoWindowParts.h"

#include "engine/scene/cGameObject.h"

cGameObject* FindIn(const cGameObject* parent, const char* name)
{
    return parent ? parent->FindChild(name) : nullptr;
}

void FindUpgradeSigns(const cGameObject* back, cGameObject* (&signs)[3])
{
    signs[0] = FindIn(back, "upgrade_3");
    signs[1] = FindIn(back, "upgrade_2");
    signs[2] = FindIn(back, "upgrade_1");
}

void ShowUpgradeSigns(cGameObject* const (&signs)[3], int32_t level)
{
    // Sign i shows when the level exceeds i. At level 2, "upgrade_3" and "upgrade_2" show while
    // "upgrade_1" stays hidden; at level 0 all three are hidden.
    for (int32_t i = 0; i < 3; ++i)
        if (signs[i])
            signs[i]->SetVisible(level > i);
}

std::string IdleFigure(int32_t income, int32_t full)
{
    // Examples: an income of 0 with a full income of 40 gives "0/40", and 0 with 0 gives "0".
    if (income != 0)
        return std::to_string(income);
    return full != 0 ? "0/" + std::to_string(full) : "0";
}
