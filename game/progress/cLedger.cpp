#include "game/progress/cLedger.h"

#include "engine/core/CheckedNumbers.h"
#include "game/progress/GameLimits.h"

#include <algorithm>

namespace {

struct cLedgerItemRule
{
    const char* name;
    cIntRange range;
};

const cLedgerItemRule& RuleOf(cLedger::eItem item)
{
    static const cLedgerItemRule rules[] = {
        {"money", GameLimits::kLevelMoney},
        {"materials", GameLimits::kMaterials},
        {"workers", GameLimits::kWorkers},
        {"busy workers", GameLimits::kWorkers},
    };
    return rules[size_t(item)];
}

} // namespace

cLedger::cSubscription::cSubscription(cSubscription&& other) noexcept
    : m_listeners(std::move(other.m_listeners)), m_id(std::exchange(other.m_id, 0))
{
}

cLedger::cSubscription& cLedger::cSubscription::operator=(cSubscription&& other) noexcept
{
    if (this != &other)
    {
        Cancel();
        m_listeners = std::move(other.m_listeners);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void cLedger::cSubscription::Cancel()
{
    if (const std::shared_ptr<cListeners> listeners = m_listeners.lock())
        std::erase_if(listeners->entries, [this](const auto& entry) { return entry.first == m_id; });
    m_listeners.reset();
    m_id = 0;
}

bool cLedger::cSubscription::Watches(const cLedger& ledger) const
{
    return m_id != 0 && m_listeners.lock() == ledger.m_listeners;
}

void cLedger::Set(eItem item, int64_t value)
{
    const cLedgerItemRule& rule = RuleOf(item);
    int32_t& stored = m_values[size_t(item)];
    const cChange change{item, stored, BoundedInt({"the running level", rule.name}, value, rule.range)};
    if (change.after == change.before)
        return;
    stored = change.after;
    Tell(change);
}

bool cLedger::SpendMoney(int32_t price)
{
    if (price < 0 || price > GetMoney())
        return false;
    AddMoney(-price);
    return true;
}

void cLedger::Clear()
{
    for (eItem item : {eItem::Money, eItem::Materials, eItem::Workers, eItem::BusyWorkers})
        Set(item, 0);
}

cLedger::cSubscription cLedger::Subscribe(cListener listener)
{
    const int id = m_listeners->nextId++;
    m_listeners->entries.emplace_back(id, std::move(listener));
    return cSubscription(m_listeners, id);
}

// A listener may subscribe or cancel while it is told: the ones told are those subscribed when the change was made,
// less any cancelled meanwhile.
void cLedger::Tell(const cChange& change) const
{
    const std::shared_ptr<cListeners> listeners = m_listeners;
    std::vector<int> ids;
    for (const auto& entry : listeners->entries)
        ids.push_back(entry.first);
    for (int id : ids)
    {
        const auto found = std::find_if(listeners->entries.begin(), listeners->entries.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (found == listeners->entries.end())
            continue;
        const cListener listener = found->second;
        listener(*this, change);
    }
}
