#pragma once

#include "game/progress/GameStateRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cStream;

// The containers of the saved game, one writer and one reader each (the strings, string lists, floats and
// string-to-int maps are the engine's, StreamHelpers.h). Little-endian; a container is a u32 count and its
// elements; a map's entries follow in ascending bytewise key order, each the key as a saved string and then the
// value. A bool is one byte, written 0 or 1, read true for anything but 0.
//
// Every reader first empties its container, then bounds the count by the bytes left (each entry needs at least
// its smallest encoding) and fails with a log line when an entry runs past the data: no count is trusted, no
// allocation exceeds the data, and a failed read leaves the container empty. A repeated map key keeps the last
// value.

void SaveWriteInt(cStream& stream, int32_t value);
bool SaveReadInt(cStream& stream, int32_t& value);
bool SaveReadFloat(cStream& stream, float& value);
void SaveWriteBool(cStream& stream, bool value);
bool SaveReadBool(cStream& stream, bool& value);

void SaveWriteIntVector(cStream& stream, const std::vector<int32_t>& values);
bool SaveReadIntVector(cStream& stream, std::vector<int32_t>& values);

void SaveWriteGoal(cStream& stream, const cGoalRecord& goal);
bool SaveReadGoal(cStream& stream, cGoalRecord& goal);

void SaveWriteLocationMap(cStream& stream, const std::map<std::string, cLocationRecord>& map);
bool SaveReadLocationMap(cStream& stream, std::map<std::string, cLocationRecord>& map);
void SaveWriteBoolMap(cStream& stream, const std::map<std::string, bool>& map);
bool SaveReadBoolMap(cStream& stream, std::map<std::string, bool>& map);
void SaveWriteGoalMap(cStream& stream, const std::map<std::string, cGoalRecord>& map);
bool SaveReadGoalMap(cStream& stream, std::map<std::string, cGoalRecord>& map);
void SaveWriteStringMap(cStream& stream, const std::map<std::string, std::string>& map);
bool SaveReadStringMap(cStream& stream, std::map<std::string, std::string>& map);
void SaveWriteStringListMap(cStream& stream, const std::map<std::string, std::vector<std::string>>& map);
bool SaveReadStringListMap(cStream& stream, std::map<std::string, std::vector<std::string>>& map);
