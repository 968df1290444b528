#pragma once

#include <string>

class cSettingsLevel;
class cXmlNode;

// The level settings file: the level's variables ("settings"), the building types the construction panel offers
// ("available_building_types"), the buildings standing at the start ("buildings"), marks on cells ("cells") and
// the timed scenario events ("events"), walked in file order. Other elements and unknown attributes are ignored.
//
// Limits: a "cell" or "building" whose index lies off the grid (negative or at least the number of cells) is
// refused with a log line; a negative cell index is ignored silently, as the file format has it. Footprints are
// checked by the grid, not here. A number is read whole (a count or price as ReadWholeNumber reads it, a time or a
// chance as ReadFloatNumber does): a text that is none, or only starts with one ("300abc", "0x1A4", "600 700"), is
// refused with a log line as a value outside its range is, rather than read as 0 or as its start; an event without
// a time or a duration has 0. The numbers the level serves are checked against its ranges (GameLimits.h): money 0
// to 10^9, workers 0 to 200, materials 0 to 10^6, max_people and initial_people 0 to 100,000, medal times, checks,
// event times and offer durations 0 to 10^6 seconds, drown_probability 0 to 100, a building's cost 0 to 10^9 and
// upgrade 0 to the top research level (3). A value outside its range, NaN or an infinity is refused with a log line
// naming the file, the field and the value: the level keeps the value it had, the building its own, and an event
// is dropped.
//
// Each read replaces the level's settings events and offered types, and adds buildings, roads and cell marks on
// top of what the grid holds. Events of one type at one exact time become one action whose targets are tried in
// file order; events of equal times keep their file order. An event that can never happen (a sale of a building
// the player owns from the start, "run_out_of_stock" on a type that is not a hotel) is refused with a log line.

// Reads the XML resource of the name (as load_xml does) and releases it. A missing resource only clears the
// events and the offered types and refreshes the panel, the roads and the overlay.
void LoadLevelSettings(const std::string& resourceName, cSettingsLevel& level);
// The same over a parsed root element (null: as a missing resource); the file name is the log lines'.
void ReadLevelSettings(const cXmlNode* root, cSettingsLevel& level, const std::string& fileName);
