#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The research a key names and the level it needs: "name#N" needs level N of name; a special building's
// "name_N" (the text after its last "_") needs level N of that special building. N is a whole number and all
// that follows the marker ("name#1x" is none); a key without one is refused with a line and names no research
// level, as every other key.
struct cResearchKey
{
    std::string name;
    int32_t level = 0;
};

// Nothing for a key that names no research level. The special buildings are those of the installed research
// configuration (cResearchButtons), with the lines it left out for damage: without one, "name_N" names none.
std::optional<cResearchKey> ParseResearchKey(const std::string& key);
// The same reading with the special buildings given, for the research configuration while it reads itself.
std::optional<cResearchKey> ParseResearchKey(const std::string& key, const std::vector<std::string>& specials);
// The research line a name belongs to, for every place that needs the building type or line of a key: the name of
// the research a key names ("hotel_button_0" for "hotel_button_0#2", "str" for "str_1"), and a name that is no
// research key (a building type "hotel_button_0", a line "sky_lift") as it is. Read through ParseResearchKey, so a
// cut by hand never takes a line's own "_" or a damaged level for the marker.
std::string ResearchLineOf(const std::string& name);
