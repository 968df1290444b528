#pragma once

#include "game/buildings/cResearchInfo.h"

#include <map>
#include <string>

class cGameState;

// The rules of the research lab and of the routes of the level map, over the research table of "building_config"
// and the current player's game state. Every purchase checks the balance at the moment it is made and refuses
// (with a log line) what the player cannot pay; nothing goes below zero.
//
// A research is done when its key is unlocked (`IsBuildingUnlocked`): "name#N" once the research level of name is
// N or more, a special building's "name_N" the same, any other key always. Finishing a research therefore raises
// that level (never lowers it) and records the key among the finished researches, so the building or bonus the key
// names opens for the building library, the level map and the panels alike.
using ResearchTable = std::map<std::string, cResearchInfo>;

bool IsResearchDone(const std::string& key);
// Whether the key's research line is one the research configuration left out for damage (IsLeftOutForDamage): such
// a research is never bought, and the lab shows it nowhere.
bool IsResearchLeftOut(const std::string& key);
// Every prerequisite of the research is done.
bool ArePrerequisitesDone(const cResearchInfo& research);

// Records the key as finished and raises the research level it names. A level outside 1 to 3 is refused with a
// log line; the key is still recorded.
void CompleteResearch(cGameState& state, const std::string& key);

// Starts a research with research points: a timed one becomes the running research, one without time is done at
// once (also while another runs). Refused: an unknown, left-out or done key, missing prerequisites, too few points,
// a timed research while another runs.
bool StartResearch(cGameState& state, const ResearchTable& table, const std::string& key);
// Finishes the running research at once for its second price. Refused without a running research or points.
bool FinishResearchNow(cGameState& state, const ResearchTable& table);
// Buys a route of the level map: paid with the money that the map's route button is gated by, and done at once.
// A running research goes on untouched. Refused: an unknown, left-out or done route, missing prerequisites, too
// little money.
bool BuyRoute(cGameState& state, const ResearchTable& table, const std::string& route);
// Buys the next level of an upgrade button's or special building's research with research points, at the
// building configuration's price of that level. Refused (logged): a research not yet available (-1), a complete
// one (3 or more), too few points.
bool BuyResearchLevel(cGameState& state, const std::string& name);
// The game's frame step of the running research; true in the step in which it finished. A running research the
// table no longer holds is stopped (logged): it could never finish and would block every other.
bool AdvanceResearch(cGameState& state, const ResearchTable& table, float dt);
// The running research's elapsed part of its time, 0 to 1 (1 for a research without time).
float ResearchFraction(const cGameState& state, const cResearchInfo& research);
