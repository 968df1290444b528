#pragma once

#include "engine/core/cSingleton.h"

#include <map>
#include <string>

class cXmlNode;

// One line of the award balance: how many of a building type (or of saved tourists) earn which award, and which
// way the award room's info bubble points for it.
struct cAwardEntry
{
    int count = 0;
    std::string name;
    bool arrowUp = false;
};

// The award balance read from the XML resource "awards_balance" when the manager is first used; the table does not
// change afterwards. A missing resource leaves it empty: no building or saved-tourist award can be earned.
class cAwardManager : public cSingleton<cAwardManager>
{
    friend class cSingleton<cAwardManager>;

public:
    // The balance key of saved tourists.
    static constexpr const char* kSavedTouristsType = "saved_tourists";

    void LoadBalance();
    // Adds the entries under the root: every child element, whatever its name, is one entry; a later entry with
    // the same type replaces the earlier one. A count outside 0 to 10^6 (GameLimits.h) is refused with a log line
    // naming the file (`file`), the entry and the value, and the entry is left out.
    void ReadBalance(const cXmlNode& root, const std::string& file);

    // The entry whose key is the type, or null.
    const cAwardEntry* FindByType(const std::string& type) const;
    // The entry whose key is the type cut before its last "_" (a type without "_" is used whole), or null.
    const cAwardEntry* FindByTypePrefix(const std::string& type) const;
    // The arrow flag of the first entry in key order that grants the award; false when none does.
    bool IsArrowUp(const std::string& awardName) const;

    const std::map<std::string, cAwardEntry>& GetEntries() const { return m_balance; }

private:
    cAwardManager();
    ~cAwardManager() override = default;

    std::map<std::string, cAwardEntry> m_balance;
};
