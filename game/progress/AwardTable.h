#pragma once

#include <string>

// The eleven awards. Their names are also the names of the award objects in the award scenes and the stems of
// their description texts, so they are fixed here once.
constexpr int kAwardCount = 11;
// Award 4 is the one for saved tourists; 11 comes with the tenth award held.
constexpr int kSavedTouristsAward = 4;
constexpr int kAllCupsAward = 11;

// The id (1 to 11) of an award name; 0 for a name outside the table, which grants nothing.
int AwardId(const std::string& name);
// The name of award index + 1 (index 0 to 10); empty outside that range.
std::string AwardName(int index);
