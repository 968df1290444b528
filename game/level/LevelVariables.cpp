#include "engine/core/properties/PropertyBinders.h"
#include "game/level/LevelVariables.h"
#include "game/level/cLevel.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/cGameState.h"

#include <functional>

namespace {

// A number of the current game state: without one, setting it does nothing and reading it gives no text.
cPropertyBinder* GameStateNumber(int32_t cGameState::*member)
{
    return new cAccessorBinder<cIntText>(
        [member](int32_t& value) {
            if (const cGameState* state = cGameState::GetCurrent())
                value = state->*member;
        },
        [member](const int32_t& value) {
            if (cGameState* state = cGameState::GetCurrent())
                state->*member = value;
        });
}

// A starting value of the current game state's ledger: without one, setting it does nothing and reading it gives no
// text.
cPropertyBinder* LedgerNumber(cLedger::eItem item)
{
    return new cAccessorBinder<cIntText>(
        [item](int32_t& value) {
            if (const cLedger* ledger = cGameState::GetCurrentLedger())
                value = ledger->Get(item);
        },
        [item](const int32_t& value) {
            if (cLedger* ledger = cGameState::GetCurrentLedger())
                ledger->Set(item, value);
        });
}

// A medal time of the resources panel; nothing while the panel is the silent one.
cPropertyBinder* MedalTime(float cResourcePanel::cMedalTimes::*member)
{
    auto times = []() -> cResourcePanel::cMedalTimes* {
        cResourcePanel* panel = cResourcePanel::GetInstalled();
        return panel ? &panel->GetMedalTimes() : nullptr;
    };
    return new cAccessorBinder<cFloatText>(
        [times, member](float& value) {
            if (const cResourcePanel::cMedalTimes* medals = times())
                value = medals->*member;
        },
        [times, member](const float& value) {
            if (cResourcePanel::cMedalTimes* medals = times())
                medals->*member = value;
        });
}

} // namespace

void BindLevelVariables(cLevel& level)
{
    cPropertyMap& properties = level.GetProperties();
    cPropertyTable& table = properties.GetTable();
    // Accepted from older settings files and ignored.
    table.Bind("road_load", new cAccessorBinder<cStringText>(nullptr, nullptr));
    level.GetRescue().BindVariables(properties);
    table.Bind("max_people", GameStateNumber(&cGameState::m_nMaxPeople));
    table.Bind("initial_people", GameStateNumber(&cGameState::m_nPeople));
    table.Bind("gold_time", MedalTime(&cResourcePanel::cMedalTimes::gold));
    table.Bind("silver_time", MedalTime(&cResourcePanel::cMedalTimes::silver));
    table.Bind("bronze_time", MedalTime(&cResourcePanel::cMedalTimes::bronze));
    level.GetEvents().BindVariables(properties);
    table.Bind("money", LedgerNumber(cLedger::eItem::Money));
    table.Bind("workers", LedgerNumber(cLedger::eItem::Workers));
    table.Bind("materials", LedgerNumber(cLedger::eItem::Materials));
}
