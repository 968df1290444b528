/*
 * Maps the script-callable names in one fixed table to handler members, and carries out each call
 * through the level's parts: grid, settings, events, rescue, fall, buildings, completion and
 * ambience. Declare gives a task script the bare names. Register binds or withdraws this object's
 * handlers through the cTaskScript dispatcher, and g_scriptOwner records which object holds them.
 * Handlers read stack arguments by position from 1 and push a result only where the script reads
 * one. Dialogs kept in m_dialogs hold the level paused through SetPaused until OnDialogClose
 * releases them.
 */
#include "game/level/cLevelScriptFunctions.h"

#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/cModalForm.h"
#include "engine/sound/cSoundManager.h"
#include "game/buildings/cBuilding.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/kinds/cUnstableBuilding.h"
#include "game/buildings/special/cSpecialBuilding.h"
#include "game/level/LevelSettingsReader.h"
#include "game/level/cLevel.h"
#include "game/level/cTaskScript.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ScriptNumbers.h"
#include "game/services/cServiceSlot.h"

namespace {

// The functions registered.
constinit cServiceSlot<cLevelScriptFunctions> g_scriptOwner("level owning the script functions");

// An ambient sound that is not music plays until it ends.
constexpr float kEffectDelay = 10000000.0f;

// The value starts false, so the result stays false unless GetBool writes one.
bool BoolArg(const cScriptStack& stack, int index)
{
    bool value = false;
    stack.GetBool(index, value);
    return value;
}

} // namespace

// Declare and Register both walk this one static table, so the declared and bound names always
// match. A new function needs a row here and a handler of type tHandler.
const auto& cLevelScriptFunctions::Functions()
{
    using tHandler = void (cLevelScriptFunctions::*)(cScriptStack*);
    struct sFunction
    {
        const char* name;
        tHandler handler;
    };
    static constexpr sFunction kFunctions[] = {
        {"build_custom", &cLevelScriptFunctions::OnBuildCustom},
        {"custom_command", &cLevelScriptFunctions::OnCustomCommand},
        {"building_count", &cLevelScriptFunctions::OnBuildingCount},
        {"upgrade", &cLevelScriptFunctions::OnUpgrade},
        {"get_loc_var", &cLevelScriptFunctions::OnGetLocVar},
        {"set_loc_var", &cLevelScriptFunctions::OnSetLocVar},
        {"load_xml", &cLevelScriptFunctions::OnLoadXml},
        {"set_building_param", &cLevelScriptFunctions::OnSetBuildingParam},
        {"level_complete", &cLevelScriptFunctions::OnLevelComplete},
        {"stop_level", &cLevelScriptFunctions::OnStopLevel},
        {"start_animation", &cLevelScriptFunctions::OnStartAnimation},
        {"break_building", &cLevelScriptFunctions::OnBreakBuilding},
        {"set_sound_effect", &cLevelScriptFunctions::OnSetSoundEffect},
        {"play_sound", &cLevelScriptFunctions::OnPlaySound},
        {"display_dlg", &cLevelScriptFunctions::OnDisplayDialog},
        {"start_random_at", &cLevelScriptFunctions::OnStartRandomAt},
        {"set_fall", &cLevelScriptFunctions::OnSetFall},
        {"allow_demolish", &cLevelScriptFunctions::OnAllowDemolish},
        {"allow_drow", &cLevelScriptFunctions::OnAllowDrown},
        {"play_time", &cLevelScriptFunctions::OnPlayTime},
    };
    return kFunctions;
}

// Touches only the table, so it needs no instance.
void cLevelScriptFunctions::Declare(cTaskScript& tasks)
{
    for (const auto& function : Functions())
        tasks.DeclareFunction(function.name);
}

// With on true, this object becomes the owner and replaces any handlers bound earlier. With on
// false, only the current owner clears them. For example, if A registers, then B registers, and
// then A unregisters, B stays bound. Every name then gets an empty functor, unless the dispatcher
// is already gone.
void cLevelScriptFunctions::Register(bool on)
{
    if (!on && g_scriptOwner.Find() != this)
        return;
    // The slot is cleared before the dispatcher check, so ownership ends even when the handlers
    // can no longer be reached.
    g_scriptOwner.Set(on ? this : nullptr);
    // At exit the dispatcher may already have gone, and with it every handler.
    if (!on && !cTaskScript::IsCreated())
        return;
    cTaskScript* tasks = cTaskScript::GetInstance();
    for (const auto& function : Functions())
        tasks->RegisterFunction(function.name, on ? MakeFunctor(this, function.handler) : cFunctorRef());
}

// A type whose model no script preloaded is preloaded here: the script asked for it to stand at once.
void cLevelScriptFunctions::OnBuildCustom(cScriptStack* stack)
{
    // Argument 2 is the type and argument 1 the cell.
    const std::string type = stack->StringAt(2);
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    if (!library->FindModel(type))
        library->PreloadModel(type);
    cBuilding* building = m_grid.PlaceSpecialBuilding(stack->IntAt(1), type);
    // The script receives the registry handle of the new building, or 0 when nothing was placed.
    stack->PushInt(building ? cScriptObjectRegistry::GetInstance()->Register(building) : 0);
}

void cLevelScriptFunctions::OnCustomCommand(cScriptStack* stack)
{
    // The handle is looked up on this grid and kept only if the building is a cSpecialBuilding. An
    // ordinary building or an unknown handle is logged and ignored.
    auto* building = dynamic_cast<cSpecialBuilding*>(m_grid.FindByHandle(stack->IntAt(1)));
    if (!building)
    {
        LOG_INFO("custom_command(%d, \"%s\"): no special building has that handle; nothing happens",
                 stack->IntAt(1), stack->StringAt(2).c_str());
        return;
    }
    building->RunCommand(*stack);
}

void cLevelScriptFunctions::OnBuildingCount(cScriptStack* stack)
{
    // The arguments are a type, then optionally a parameter and a value. Only WORKING buildings of
    // that type count, and by default only owned ones. "player_own" with a bool picks owned or not
    // owned. Any other parameter also requires MeetsRequirement(parameter, value). Example:
    // ("hotel", "player_own", true) counts working owned hotels.
    const std::string type = stack->StringAt(1);
    bool owned = true;
    std::string parameter;
    int32_t value = 0;
    // The parameter is read only when the stack holds more than two values, so a lone second
    // argument is ignored.
    if (stack->GetCount() > 2)
    {
        parameter = stack->StringAt(2);
        if (parameter == "player_own")
            owned = BoolArg(*stack, 3);
        else
            value = stack->IntAt(3);
    }
    // An empty parameter and "player_own" both leave MeetsRequirement out.
    const bool byParameter = !parameter.empty() && parameter != "player_own";
    int32_t count = 0;
    for (const cBuilding* building : m_grid.GetBuildings())
    {
        if (building->GetName() != type || building->GetState() != cBuilding::WORKING)
            continue;
        if (building->IsOwned() == owned && (!byParameter || building->MeetsRequirement(parameter, value)))
            ++count;
    }
    stack->PushInt(count);
}

void cLevelScriptFunctions::OnUpgrade(cScriptStack* stack)
{
    // Handles not on this grid change nothing.
    if (cBuilding* building = m_grid.FindByHandle(stack->IntAt(1)))
        building->SetProperty("upgrade", stack->StringAt(2));
}

void cLevelScriptFunctions::OnGetLocVar(cScriptStack* stack)
{
    std::string value;
    // value starts empty, so the script gets whatever GetText wrote, or the empty string.
    m_level.GetLocationVars().GetText(stack->StringAt(1), value);
    stack->PushString(value);
}

void cLevelScriptFunctions::OnSetLocVar(cScriptStack* stack)
{
    m_level.GetLocationVars().SetText(stack->StringAt(1), stack->StringAt(2));
}

void cLevelScriptFunctions::OnLoadXml(cScriptStack* stack)
{
    // Settings load first so the events object, told afterwards, works from the file just read.
    LoadLevelSettings(stack->StringAt(1), m_settings);
    m_events.OnSettingsEventsReplaced();
}

void cLevelScriptFunctions::OnSetBuildingParam(cScriptStack* stack)
{
    // The arguments are the handle, the property name and the value; handles not on this grid
    // change nothing.
    if (cBuilding* building = m_grid.FindByHandle(stack->IntAt(1)))
        building->SetProperty(stack->StringAt(2), stack->StringAt(3));
}

// Safe from any callback: completion deletes nothing, and the level is left only when the results window closes.
void cLevelScriptFunctions::OnLevelComplete(cScriptStack*)
{
    m_completion.Complete();
}

void cLevelScriptFunctions::OnStopLevel(cScriptStack* stack)
{
    // SetPaused keeps the flag and the panel in step, and the rescue then holds or releases its
    // tourist with the same bool.
    const bool paused = BoolArg(*stack, 1);
    SetPaused(paused);
    m_rescue.HoldTourist(paused);
}

void cLevelScriptFunctions::OnStartAnimation(cScriptStack* stack)
{
    const std::string name = stack->StringAt(1);
    // The motion starts before the animation of the same name.
    m_level.PlayMotion(name);
    m_level.PlayAnimation(name);
}

// Without any check: a broken building shows its repair sign again.
void cLevelScriptFunctions::OnBreakBuilding(cScriptStack* stack)
{
    // Only this grid's unstable buildings are searched, so another kind of building or an unknown
    // handle breaks nothing.
    const cBuilding* building = cScriptObjectRegistry::GetInstance()->Find<cBuilding>(stack->IntAt(1));
    for (cUnstableBuilding* unstable : m_grid.BuildingsOf<cUnstableBuilding>())
    {
        if (unstable == building)
        {
            unstable->Break();
            return;
        }
    }
}

void cLevelScriptFunctions::OnSetSoundEffect(cScriptStack* stack)
{
    // Argument 1 names the sound, and an unknown one adds nothing. Argument 2 marks it as music.
    // Only music reads its delay from argument 3, and a value that fails the GameLimits::kSeconds
    // check drops the entry. Other entries get kEffectDelay.
    cLevelAmbience::cAmbientSound entry;
    entry.sound.Assign(stack->StringAt(1));
    if (!entry.sound)
        return;
    entry.music = BoolArg(*stack, 2);
    entry.delay = kEffectDelay;
    if (entry.music)
    {
        const std::optional<float> delay = ScriptFloat(*stack, 3, GameLimits::kSeconds, "the sound is not added");
        if (!delay)
            return;
        entry.delay = *delay;
    }
    m_ambience.Add(std::move(entry));
}

void cLevelScriptFunctions::OnPlaySound(cScriptStack* stack)
{
    // An unknown name gives a false handle, and nothing plays.
    const cSoundHandle sound(stack->StringAt(1));
    if (sound)
        cSoundManager::GetInstance()->PlaySound(sound, false, 0.0f, 1.0f);
}

// A dialog whose scene is missing is not opened, and the level is not paused for it.
void cLevelScriptFunctions::OnDisplayDialog(cScriptStack* stack)
{
    // Argument 1 is the scene. Argument 2 is the function to call on close, and may be empty.
    const std::string scene = stack->StringAt(1);
    auto* form = new cModalForm(scene, &m_level);
    // A form whose scene fails to build is deleted at once, and neither a record nor a pause is
    // made.
    if (!BuildFormFromScene(*form, scene))
    {
        LOG_ERROR("display_dlg(\"%s\"): the dialog's scene is missing; no dialog opens", scene.c_str());
        delete form;
        return;
    }
    // Only the "back/close" child's click reaches OnDialogClose.
    form->SetChildEventHandler("back/close", "on_click", MakeFunctor(this, &cLevelScriptFunctions::OnDialogClose));
    m_dialogs.push_back({form, stack->StringAt(2)});
    form->Show();
    SetPaused(true);
    LOG_INFO("The level \"%s\" pauses for the dialog \"%s\"", m_level.GetName().c_str(), scene.c_str());
}

// Walks up from the clicked object through its parents until it meets a recorded form, and the
// first dialog containing the sender closes. A sender under no recorded form changes nothing.
void cLevelScriptFunctions::OnDialogClose(cGameObject* sender)
{
    for (const cLevelDialog& dialog : m_dialogs)
    {
        const cGameObject* owner = sender;
        while (owner && owner != dialog.form)
            owner = owner->GetParent();
        if (!owner)
            continue;
        // Copied because the close script may open another dialog and grow m_dialogs, which can
        // move the record referred to here.
        const std::string onClose = dialog.onClose;
        LOG_INFO("The level \"%s\": the dialog \"%s\" closes", m_level.GetName().c_str(),
                 dialog.form->GetName().c_str());
        dialog.form->Hide();
        if (!onClose.empty())
            m_level.CallScript(onClose);
        // The pause lifts only after the close script has run.
        SetPaused(false);
        return;
    }
}

// The argument may be negative. A rejected or missing value leaves the random start as it was.
void cLevelScriptFunctions::OnStartRandomAt(cScriptStack* stack)
{
    // Negative: the random events wait for the medal times alone.
    if (const std::optional<float> start =
            ScriptFloat(*stack, 1, GameLimits::kSignedSeconds, "the random events keep their start"))
        m_events.SetRandomStart(*start);
}

// These three setters pass argument 1's bool on as it comes, and a value GetBool does not set
// gives false.
void cLevelScriptFunctions::OnSetFall(cScriptStack* stack)
{
    m_fall.SetEnabled(BoolArg(*stack, 1));
}

void cLevelScriptFunctions::OnAllowDemolish(cScriptStack* stack)
{
    m_buildings.SetDemolishLocked(BoolArg(*stack, 1));
}

void cLevelScriptFunctions::OnAllowDrown(cScriptStack* stack)
{
    m_rescue.SetDrowningAllowed(BoolArg(*stack, 1));
}

// Only a time accepted against GameLimits::kSeconds replaces the level's game time.
void cLevelScriptFunctions::OnPlayTime(cScriptStack* stack)
{
    if (const std::optional<float> time = ScriptFloat(*stack, 1, GameLimits::kSeconds, "the clock keeps its time"))
        m_level.SetGameTime(*time);
}

// The only place in this file that writes m_paused, and the panel is told the same value so its
// dialog state follows the flag.
void cLevelScriptFunctions::SetPaused(bool paused)
{
    m_paused = paused;
    GetGamePanelService().SetDialogShown(paused);
}
