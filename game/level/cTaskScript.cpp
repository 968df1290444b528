/*
 * Binds the task functions to this singleton in the script server and routes a level's own script
 * functions through one forwarding Dispatch entry per name, which looks the handler up in
 * m_handlers at call time. Task handlers read their arguments from the script stack and check
 * numbers with ScriptInt or ScriptFloat against GameLimits. They then change the game state, the
 * game panel's resources part, object properties or the level loader, or read texts and resources
 * back. The destructor unbinds the task names and every name that still has a handler, but only
 * while the script server exists.
 */
#include "game/level/cTaskScript.h"

#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptCallScope.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/cTextManager.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/cHotelBuilding.h"
#include "game/level/cLevel.h"
#include "game/level/cLevelScriptFunctions.h"
#include "game/level/cFieldGrid.h"
#include "game/level/cResourcePanel.h"
#include "game/level/cWalkerGround.h"
#include "game/level/cWorkCar.h"
#include "game/progress/Counters.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ScriptNumbers.h"
#include "game/progress/cGameState.h"
#include "game/progress/quests/cQuestManager.h"

#include <algorithm>

namespace {

using tTaskFunction = void (cTaskScript::*)(cScriptStack*);

// For example, 3 gives "location3", the key under which the game state keeps that location's
// result.
std::string LocationKey(int32_t number)
{
    return "location" + std::to_string(number);
}

// The places of the hotels that stand and work on the field the resources panel shows; hotels under construction or
// on sale offer none, and none stand while no level gives the panel its ground.
int32_t WorkingHotelPlaces(const cResourcePanel* resources)
{
    // With no panel, no ground or no grid there are no hotels to count, so the result is 0.
    const cWalkerGround* ground = resources ? resources->GetGround() : nullptr;
    if (!ground || !ground->grid)
        return 0;
    int32_t places = 0;
    for (const cHotelBuilding* hotel : ground->grid->BuildingsOf<cHotelBuilding>())
        if (hotel->GetState() == cBuilding::WORKING)
            places = SaturatingAdd(places, hotel->GetMaxPeople());
    return places;
}

// A quest's script is calling: one of the running quests has the script's name.
bool IsQuestCall()
{
    const cScriptCallScope* call = cScriptCallScope::GetInnermost();
    // False outside any script call or before the quest manager exists; the innermost call is the
    // script that invoked the task function.
    return call && cQuestManager::IsCreated() && cQuestManager::GetInstance()->IsRunning(call->GetScript());
}

// The wealth a quest adds is the prize it pays. A number that is no reward (below zero, NaN, infinite, past 32 bits)
// would otherwise be taken as a loss, the least int as the whole of the player's wealth; it is refused with a line
// naming the quest's script, and the quest goes on without paying.
void PayQuestPrize(const cScriptStack& stack)
{
    // Argument 2 is the prize; when ScriptInt yields no value against GameLimits::kPrize, nothing
    // is paid.
    const std::optional<int32_t> prize = ScriptInt(stack, 2, GameLimits::kPrize, "no prize is paid");
    if (cGameState* state = cGameState::GetCurrent(); state && prize)
        state->GetPurse().Add(cPurse::eItem::Wealth, *prize);
}

} // namespace

cTaskScript::cTaskScript()
{
    // The task functions are bound to this object once and stay bound for the singleton's whole
    // life.
    RegisterTaskFunctions(true);
    cLevelScriptFunctions::Declare(*this);
}

cTaskScript::~cTaskScript()
{
    // When the script server no longer exists, there is nothing to unbind and GetInstance is not
    // called.
    if (!cScriptServer::IsCreated())
        return;
    RegisterTaskFunctions(false);
    cScriptServer* server = cScriptServer::GetInstance();
    // Each name that still has a handler gets an empty binding, so the server stops forwarding it
    // into this object.
    for (const auto& entry : m_handlers)
        server->RegisterFunction(entry.first, cFunctorRef());
}

void cTaskScript::RegisterTaskFunctions(bool on)
{
    struct sFunction
    {
        const char* name;
        tTaskFunction handler;
    };
    // A static table of names and member pointers; with on, each is bound to this object, and with
    // off, each is replaced by an empty functor.
    static constexpr sFunction kFunctions[] = {
        {"add_param", &cTaskScript::OnAddParam},
        {"get_param", &cTaskScript::OnGetParam},
        {"get_text", &cTaskScript::OnGetText},
        {"set_level_complete", &cTaskScript::OnSetLevelComplete},
        {"load_level", &cTaskScript::OnLoadLevel},
        {"add_people", &cTaskScript::OnAddPeople},
        {"set_var", &cTaskScript::OnSetVar},
        {"add_building", &cTaskScript::OnAddBuilding},
        {"worker_speed", &cTaskScript::OnWorkerSpeed},
    };
    cScriptServer* server = cScriptServer::GetInstance();
    for (const sFunction& function : kFunctions)
        server->RegisterFunction(function.name, on ? MakeFunctor(this, function.handler) : cFunctorRef());
}

// --- the level's functions

void cTaskScript::DeclareFunction(const std::string& name)
{
    // Every declared name is bound to the same Dispatch member; the called name, read from the
    // stack, selects the handler.
    cScriptServer::GetInstance()->RegisterFunction(name, MakeFunctor(this, &cTaskScript::Dispatch));
}

void cTaskScript::RegisterFunction(const std::string& name, const cFunctorRef& handler)
{
    DeclareFunction(name);
    // An empty handler erases the entry, but the name stays declared, so later calls still reach
    // Dispatch and find nothing there.
    if (handler)
        m_handlers[name] = handler;
    else
        m_handlers.erase(name);
}

void cTaskScript::Dispatch(cScriptStack* stack)
{
    // Level functions do nothing while no level is current, whatever handlers remain.
    if (!cLevel::GetCurrent())
        return;
    const auto it = m_handlers.find(stack->GetName());
    if (it == m_handlers.end())
        return;
    // The copy keeps the handler alive should the call replace it (a script loading the next level).
    const cFunctorRef handler = it->second;
    // The stack pointer travels through the functor's integer argument.
    InvokeFunctor(handler, reinterpret_cast<uintptr_t>(stack));
}

// --- task functions

cResourcePanel* cTaskScript::FindResourcePanel()
{
    return cResourcePanel::GetInstalled();
}

void cTaskScript::OnAddParam(cScriptStack* stack)
{
    const std::string parameter = stack->StringAt(1);
    // Wealth paid by a quest takes the prize path with its own limit; wealth from any other script
    // falls through to the general amount check below.
    if (parameter == "wealth" && IsQuestCall())
        return PayQuestPrize(*stack);
    const std::optional<int32_t> checked = ScriptInt(*stack, 2, GameLimits::kAmount, "nothing is added");
    if (!checked)
        return;
    const int32_t amount = *checked;
    cResourcePanelPart& panel = GetGamePanelService().GetResources();
    // Money and tourist capacity go through the game panel's resources part and need no game
    // state; workers, materials and wealth need a current game state.
    if (parameter == "money")
        return panel.AddMoney(amount, false);
    if (parameter == "tourists")
        return panel.AddCapacity(amount);
    cGameState* state = cGameState::GetCurrent();
    if (!state)
        return;
    // Once a game state exists, an unknown parameter name changes nothing.
    if (parameter == "workers")
        state->GetLedger().AddWorkers(amount);
    else if (parameter == "materials")
        state->GetLedger().AddMaterials(amount);
    else if (parameter == "wealth")
        state->GetPurse().Add(cPurse::eItem::Wealth, amount);
}

void cTaskScript::OnGetParam(cScriptStack* stack)
{
    const std::string parameter = stack->StringAt(1);
    const cGameState* state = cGameState::GetCurrent();
    const cResourcePanel* resources = FindResourcePanel();
    // The script always gets exactly one value back: 0 for an unknown name or when the source it
    // needs is missing.
    int32_t value = 0;
    if (parameter == "money")
        value = cGameState::GetCurrentLedgerValue(cLedger::eItem::Money);
    else if (parameter == "workers")
        value = cGameState::GetCurrentLedgerValue(cLedger::eItem::Workers);
    else if (parameter == "materials")
        value = cGameState::GetCurrentLedgerValue(cLedger::eItem::Materials);
    else if (state && parameter == "wealth")
        value = state->GetPurse().GetWealth();
    else if (resources && parameter == "income")
        value = resources->GetIncome();
    else if (resources && parameter == "cur_tourist")
        value = resources->GetTourists();
    else if (parameter == "max_tourist")
        value = WorkingHotelPlaces(resources);
    stack->PushInt(value);
}

void cTaskScript::OnGetText(cScriptStack* stack)
{
    // Argument 1 is a text key; the manager's text is converted to UTF-8 before it is pushed.
    stack->PushString(ToUtf8(cTextManager::GetInstance()->GetText(stack->StringAt(1))));
}

void cTaskScript::OnSetLevelComplete(cScriptStack* stack)
{
    // Argument 1 is a location number, checked against GameLimits::kLocationNumber.
    const std::optional<int32_t> location =
        ScriptInt(*stack, 1, GameLimits::kLocationNumber, "no location is marked as passed");
    // Result 1 marks the location as passed; for example, location 4 sets
    // m_locations["location4"].result.
    if (cGameState* state = cGameState::GetCurrent(); state && location)
        state->m_locations[LocationKey(*location)].result = 1;
}

void cTaskScript::OnLoadLevel(cScriptStack* stack)
{
    const std::string location = stack->StringAt(1);
    // Without an installed loader, the call is logged and ignored.
    if (!m_levelLoader)
    {
        LOG_WARNING("load_level(\"%s\"): the game cannot make levels here; nothing is loaded", location.c_str());
        return;
    }
    m_levelLoader(location);
}

void cTaskScript::OnAddPeople(cScriptStack* stack)
{
    const std::optional<int32_t> checked = ScriptInt(*stack, 1, GameLimits::kAmount, "nobody is added");
    if (!checked)
        return;
    const int32_t count = *checked;
    if (cGameState* state = cGameState::GetCurrent())
        state->m_nPeople = std::max(0, SaturatingAdd(state->m_nPeople, count));
    // Capacity gets the unclamped count, also when there is no game state.
    GetGamePanelService().GetResources().AddCapacity(count);
}

// Scripts hold buildings by their registry handles; a stale or forged handle finds nothing (logged there).
void cTaskScript::OnSetVar(cScriptStack* stack)
{
    // Argument 1 is a registry handle looked up as a building, argument 2 is the property name and
    // argument 3 is its value as text.
    cGameObject* target = cScriptObjectRegistry::GetInstance()->Find<cBuilding>(stack->IntAt(1));
    const std::string property = stack->StringAt(2);
    // An optional fourth argument is a child path below the building, and the property is then set
    // on that child instead.
    if (target && stack->GetCount() >= 4)
    {
        const std::string path = stack->StringAt(4);
        target = target->FindByPath(path);
        if (!target)
            LOG_WARNING("set_var: the object has no child \"%s\"; \"%s\" is not set", path.c_str(), property.c_str());
    }
    if (target)
        target->SetProperty(property, stack->StringAt(3));
}

void cTaskScript::OnAddBuilding(cScriptStack* stack)
{
    // Only preloads the named building's model; nothing is placed or offered.
    cBuildingLibrary::GetInstance()->PreloadModel(stack->StringAt(1));
}

// The cars the resources panel makes from now on drive at the speed; cars already made keep theirs.
void cTaskScript::OnWorkerSpeed(cScriptStack* stack)
{
    // An out-of-range speed is refused before the panel is looked up.
    const std::optional<float> speed = ScriptFloat(*stack, 1, GameLimits::kSpeed, "the cars keep their speed");
    if (!speed)
        return;
    cResourcePanel* resources = cResourcePanel::GetInstalled();
    if (!resources)
    {
        LOG_INFO("worker_speed(%g): no resources panel makes work cars; nothing changes", double(*speed));
        return;
    }
    resources->SetWorkCarSpeed(*speed);
}
