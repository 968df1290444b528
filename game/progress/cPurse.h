#pragma once

#include "game/progress/cCounters.h"

#include <cstdint>

class cStream;

// The player's wealth and research points, and the only writer of them.
//
// Both are saved with the player and are any 32-bit number: a script's charge may lower the wealth below zero, and
// a saved game may hold a debt of points. A change is worked out in 64 bits and stops at the 32-bit limits with one
// log line (never wraps); a price is paid whole or not at all (Spend), checked against the balance of that moment.
// Each change that moves a value is told once to every subscriber, the screens that show it; a change that leaves
// the value as it was tells no one.
//
// The game state owns one (cGameState::GetPurse) and saves and loads it through Write and Read, in the places of
// the saved block the two numbers always had. Main thread only.
enum class ePurseItem
{
    Wealth,
    ResearchPoints,
};

class cPurse : public cCounters<cPurse, ePurseItem, 2>
{
public:
    // A value as it is: a new player's, or one a test or a tool starts from.
    void Set(eItem item, int64_t value);
    // A signed change: income, rewards and a script's charge (a negative amount).
    using cCounters::Add;
    // A price paid whole, or refused with nothing changed (also a price below 0).
    using cCounters::Spend;

    int32_t GetWealth() const { return Get(eItem::Wealth); }
    int32_t GetResearchPoints() const { return Get(eItem::ResearchPoints); }

    void Write(cStream& stream, eItem item) const;
    // False, with the value as it was, when the stream runs short.
    [[nodiscard]] bool Read(cStream& stream, eItem item);
};
