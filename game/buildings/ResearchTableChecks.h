#pragma once

#include "game/buildings/cResearchInfo.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

class cXmlNode;

// Checks of the research table: the numbers of one research element, and, once the table is read, what one
// element cannot show.

// A research element's time and prices: seconds of the research clock and amounts of research points or wealth,
// which a purchase subtracts. False, with a line naming the file, the research, the field and the value and ending
// with `instead`, when one is no number or lies outside what the game serves: a price read as 0 would give the
// research away. The building library and the research prices of the building configuration read the same
// element and take the same damage out.
bool AcceptResearchNumbers(const cXmlNode& element, std::string_view file, std::string_view instead);

// Researches that need what no research of the file is (a misspelt key: " hotel#2", "hotel#1x", "nope#1"): as
// written the need is met by nothing or by the wrong research, so each such research is taken out of the table,
// with a line naming the file, the research and the need, as a route's is. `named` holds every research key the
// file names, those left out for their numbers included.
void RefuseUnknownPrerequisites(std::map<std::string, cResearchInfo>& researches, const std::set<std::string>& named,
                                std::string_view file);

// Researches whose prerequisites lead back to themselves (a research that needs itself, or A needs B needs A) can
// never be bought: every research on such a cycle is taken out of the table, with a line naming the file and both
// keys of the prerequisite that closes the cycle. The walk is iterative: a long chain cannot overflow the stack.
void RefuseCyclicResearches(std::map<std::string, cResearchInfo>& researches, std::string_view file);

// Whether the route's research can ever be bought: it is in the table and each research it needs is too. False
// gives a line naming the file and the route and saying why; `route` is a research name ("route_1").
bool CheckRouteResearch(const std::map<std::string, cResearchInfo>& researches, const std::string& route,
                        std::string_view file);
