/*
 * Puts every write to a ledger item through that item's range from a fixed rule table, and clears
 * the ledger through the same path. Logs name the calling script, or "the running level" when
 * there is none.
 */
#include "game/progress/cLedger.h"

#include "engine/core/CheckedNumbers.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ScriptNumbers.h"

namespace {

struct cLedgerItemRule
{
    const char* name;
    cIntRange range;
};

const cLedgerItemRule& RuleOf(cLedger::eItem item)
{
    // Indexed by the enum value, so the rows must follow the order of eLedgerItem.
    static const cLedgerItemRule rules[] = {
        {"money", GameLimits::kLevelMoney},
        {"materials", GameLimits::kMaterials},
        {"workers", GameLimits::kWorkers},
        {"busy workers", GameLimits::kWorkers},
    };
    return rules[size_t(item)];
}

} // namespace

void cLedger::Set(eItem item, int64_t value)
{
    const cLedgerItemRule& rule = RuleOf(item);
    // Values outside the range are bounded to it before Store, which tells subscribers when the
    // value changes.
    Store(item, BoundedInt({ScriptCallOr("the running level"), rule.name}, value, rule.range));
}

void cLedger::Clear()
{
    for (eItem item : {eItem::Money, eItem::Materials, eItem::Workers, eItem::BusyWorkers})
        Set(item, 0);
}
