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
// checked by the grid, not here. Numbers that are not numbers read as 0.
//
// Each read replaces the level's settings events and offered types, and adds buildings, roads and cell marks on
// top of what the grid holds. Events of one type at one exact time become one action whose targets are tried in
// file order; events of equal times keep their file order.

// Reads the XML resource of the name (as load_xml does) and releases it. A missing resource only clears the
// events and the offered types and refreshes the panel, the roads and the overlay.
void LoadLevelSettings(const std::string& resourceName, cSettingsLevel& level);
// The same over a parsed root element (null: as a missing resource).
void ReadLevelSettings(const cXmlNode* root, cSettingsLevel& level);
