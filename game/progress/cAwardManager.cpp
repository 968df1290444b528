#include "game/progress/cAwardManager.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNode.h"
#include "engine/core/xml/cXmlResource.h"
#include "game/progress/AwardTable.h"
#include "game/progress/GameLimits.h"

namespace
{
constexpr const char* kBalanceResource = "awards_balance";
// A count of 0 is kept: its buildings are counted, and reaching it grants nothing.
constexpr cIntRange kBalanceCount = GameLimits::kAwardCount;

std::string Attribute(const cXmlNode& node, const char* name)
{
    return cXmlNode::GetAttributeString(&node, name, std::string());
}
} // namespace

cAwardManager::cAwardManager()
{
    LoadBalance();
}

void cAwardManager::LoadBalance()
{
    cXmlResource* resource = FindXmlResource(kBalanceResource);
    if (!resource)
    {
        LOG_INFO("No \"%s\" resource: no building or saved-tourist award can be earned", kBalanceResource);
        return;
    }
    ReadBalance(resource->GetRoot(), XmlFileName(*resource));
    ReleaseResource(resource);
}

// Damaged entries are named with the file: one without a type could never be reached by a building yet would
// take part in the arrow lookup; elements nested inside an entry (or an entry buried in a wrapper) are no entries
// at all; a repeated type replaces the earlier entry, as the table always did, but no longer unsaid.
void cAwardManager::ReadBalance(const cXmlNode& root, const std::string& file)
{
    for (const cXmlNode* node = root.firstChild; node; node = node->next)
    {
        const std::string type = Attribute(*node, "type");
        const std::string entryName = node->name + "[" + type + "]";
        if (node->firstChild)
            LOG_WARNING("%s: %s holds nested elements; only elements directly under the root are entries, they are "
                        "not read",
                        file.c_str(), entryName.c_str());
        if (type.empty())
        {
            LOG_ERROR("%s: %s has no type; the entry is left out", file.c_str(), entryName.c_str());
            continue;
        }
        cAwardEntry entry;
        // Without a count the threshold is 0; a count that is no number is no threshold at all.
        const cXmlNode* count = node->FindAttribute("count");
        if (count && !AcceptIntText({file, FieldName(entryName, "count")}, count->value, kBalanceCount,
                                    "the entry is left out", entry.count))
            continue;
        entry.name = Attribute(*node, "name");
        entry.arrowUp = StringToBool(Attribute(*node, "bubble_arrow_up"));
        // Buildings of such an entry are counted, but reaching its count grants nothing. The saved-tourist
        // entry grants its fixed award whatever it names.
        if (AwardId(entry.name) == 0 && type != kSavedTouristsType)
            LOG_INFO("Award balance entry \"%s\" names no award (\"%s\"): it grants nothing", type.c_str(),
                     entry.name.c_str());
        if (m_balance.contains(type))
            LOG_WARNING("%s: %s repeats an earlier entry of its type; the later one counts", file.c_str(),
                        entryName.c_str());
        m_balance[type] = std::move(entry);
    }
}

const cAwardEntry* cAwardManager::FindByType(const std::string& type) const
{
    const auto found = m_balance.find(type);
    return found == m_balance.end() ? nullptr : &found->second;
}

const cAwardEntry* cAwardManager::FindByTypePrefix(const std::string& type) const
{
    const size_t cut = type.rfind('_');
    return FindByType(cut == std::string::npos ? type : type.substr(0, cut));
}

bool cAwardManager::IsArrowUp(const std::string& awardName) const
{
    for (const auto& [type, entry] : m_balance)
    {
        if (entry.name == awardName)
            return entry.arrowUp;
    }
    return false;
}
