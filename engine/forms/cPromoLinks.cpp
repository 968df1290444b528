/*
 * Builds the more-games and rate addresses once, when the singleton is made, from the
 * configuration's short name. Open then looks an address up by id.
 */
#include "engine/forms/cPromoLinks.h"

#include "engine/core/io/FileSystem.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"

const std::string& GetShortName()
{
    // A function-local static, so the configuration is read only at the first call, and later
    // changes to "short_name" are never seen.
    static const std::string shortName = cConfig::GetInstance()->GetText("short_name");
    return shortName;
}

cPromoLinks::cPromoLinks()
{
    Build(GetShortName());
}

void cPromoLinks::Build(const std::string& shortName, const std::string& baseAddress)
{
    m_links[LINK_MORE_GAMES] = baseAddress + shortName + "-More";
    m_links[LINK_RATE] = baseAddress + shortName + "-Rate";
}

void cPromoLinks::Open(int id)
{
    // Only ids 0 and 2 are in the map; an id such as 1 misses it.
    const auto found = m_links.find(id);
    if (found == m_links.end())
    {
        // The old code opened an empty address here; there is nothing to open.
        LOG_WARNING("Promotional link %i does not exist; nothing is opened", id);
        return;
    }
    ShellOpen(found->second);
}
