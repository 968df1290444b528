#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The research a key names and the level it needs: "name#N" needs level N of name; a special building's
// "name_N" (the text after its last "_") needs level N of that special building. The number reads as far as its
// digits go (past 32 bits as the limit); a key without one after its marker is refused with a line and names no
// research level, as every other key.
struct cResearchKey
{
    std::string name;
    int32_t level = 0;
};

// Nothing for a key that names no research level. The special buildings are those of the installed research
// configuration (cResearchButtons): without one, "name_N" names none.
std::optional<cResearchKey> ParseResearchKey(const std::string& key);
