#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
