#pragma once

#include "game/buildings/cResearchInfo.h"

#include <map>
#include <string>
#include <string_view>

// Checks of the research table as a whole, once it is read: what one research element cannot show.

// Researches whose prerequisites lead back to themselves (a research that needs itself, or A needs B needs A) can
// never be bought: every research on such a cycle is taken out of the table, with a line naming the file and both
// keys of the prerequisite that closes the cycle. The walk is iterative: a long chain cannot overflow the stack.
void RefuseCyclicResearches(std::map<std::string, cResearchInfo>& researches, std::string_view file);

// Whether the route's research can ever be bought: it is in the table and each research it needs is too. False
// gives a line naming the file and the route and saying why; `route` is a research name ("route_1").
bool CheckRouteResearch(const std::map<std::string, cResearchInfo>& researches, const std::string& route,
                        std::string_view file);
