#include "game/progress/ResearchKey.h"

#include "engine/core/CheckedNumbers.h"
#include "game/progress/cResearchButtons.h"

#include <algorithm>
#include <vector>

namespace {

// A special building the configuration left out for damage is no longer listed; its keys still name its line,
// which is unavailable: read as plain keys they would need no research at all.
bool IsSpecialBuilding(const std::string& name)
{
    const cResearchButtons* buttons = GetResearchButtons();
    return (buttons && buttons->IsSpecialBuilding(name)) || IsLeftOutForDamage(name);
}

template <class IsSpecial>
std::optional<cResearchKey> ReadKey(const std::string& key, const IsSpecial& isSpecial)
{
    size_t cut = key.find('#');
    if (cut == std::string::npos)
    {
        cut = key.rfind('_');
        if (cut == std::string::npos || !isSpecial(key.substr(0, cut)))
            return std::nullopt;
    }
    // A key with its marker but no level after it would need level 0, which every building has: it names none.
    int32_t level = 0;
    if (!AcceptIntText({key, "level"}, std::string_view(key).substr(cut + 1), kAnyInt, "it names no research level",
                       level))
        return std::nullopt;
    return cResearchKey{key.substr(0, cut), level};
}

} // namespace

std::optional<cResearchKey> ParseResearchKey(const std::string& key)
{
    return ReadKey(key, IsSpecialBuilding);
}

std::optional<cResearchKey> ParseResearchKey(const std::string& key, const std::vector<std::string>& specials)
{
    const auto listed = [&specials](const std::string& name) {
        return std::ranges::find(specials, name) != specials.end();
    };
    return ReadKey(key, listed);
}

std::string ResearchLineOf(const std::string& name)
{
    const std::optional<cResearchKey> key = ParseResearchKey(name);
    return key ? key->name : name;
}
