/*
 * Binds the script-callable names in one fixed table to cLevel handler members, and implements
 * each handler. DeclareScriptFunctions gives a task script the names alone.
 * RegisterScriptFunctions binds them to this level through the cTaskScript dispatcher or withdraws
 * them, and g_scriptOwner records which level holds them. Each handler reads its arguments from
 * the script stack by position, starting at 1, acts on the level's grid, settings, dialogs, sounds
 * or flags, and pushes a result only where the script reads one. A dialog opened here and the
 * pause it sets are undone by OnDialogClose.
 */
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

#include <algorithm>

// The level's script functions: the contract between the game and a location's script. Each is bound to the
// level that registered it last (through the task script's dispatcher); that level takes them back when it goes,
// so a script calling one later reaches nothing.

namespace {

// The level whose functions are registered.
constinit cServiceSlot<cLevel> g_scriptOwner("level owning the script functions");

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

// The same table feeds both declaring and registering, so the two always cover the same names in
// the same order. A new function needs a row here and a handler member of type tHandler.
const auto& cLevel::ScriptFunctions()
{
    using tHandler = void (cLevel::*)(cScriptStack*);
    struct sFunction
    {
        const char* name;
        tHandler handler;
    };
    // Being static, the array outlives the call, so the reference returned stays valid and callers
    // can range over it.
    static constexpr sFunction kFunctions[] = {
        {"build_custom", &cLevel::OnBuildCustom},
        {"custom_command", &cLevel::OnCustomCommand},
        {"building_count", &cLevel::OnBuildingCount},
        {"upgrade", &cLevel::OnUpgrade},
        {"get_loc_var", &cLevel::OnGetLocVar},
        {"set_loc_var", &cLevel::OnSetLocVar},
        {"load_xml", &cLevel::OnLoadXml},
        {"set_building_param", &cLevel::OnSetBuildingParam},
        {"level_complete", &cLevel::OnLevelComplete},
        {"stop_level", &cLevel::OnStopLevel},
        {"start_animation", &cLevel::OnStartAnimation},
        {"break_building", &cLevel::OnBreakBuilding},
        {"set_sound_effect", &cLevel::OnSetSoundEffect},
        {"play_sound", &cLevel::OnPlaySound},
        {"display_dlg", &cLevel::OnDisplayDialog},
        {"start_random_at", &cLevel::OnStartRandomAt},
        {"set_fall", &cLevel::OnSetFall},
        {"allow_demolish", &cLevel::OnAllowDemolish},
        {"allow_drow", &cLevel::OnAllowDrown},
        {"play_time", &cLevel::OnPlayTime},
    };
    return kFunctions;
}

// Reads only the table and no member data, so the names reach the task script with no handler
// attached.
void cLevel::DeclareScriptFunctions(cTaskScript& tasks)
{
    for (const auto& function : ScriptFunctions())
        tasks.DeclareFunction(function.name);
}

// With on true, this level becomes the owner and every name is bound to a functor calling its
// handler, replacing whatever an earlier level bound. With on false, nothing happens unless this
// level is the owner. For example, if level A registers, then level B registers, and then A goes,
// B's handlers stay in place. Otherwise every name gets an empty functor.
void cLevel::RegisterScriptFunctions(bool on)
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
    for (const auto& function : ScriptFunctions())
        tasks->RegisterFunction(function.name, on ? MakeFunctor(this, function.handler) : cFunctorRef());
}

// Resolves the handle through the registry, then returns the building only if this level's grid
// lists it. A building on another level, or an unknown handle, gives null.
cBuilding* cLevel::FindGridBuilding(int32_t handle) const
{
    cBuilding* building = cScriptObjectRegistry::GetInstance()->Find<cBuilding>(handle);
    const std::vector<cBuilding*>& buildings = m_grid.GetBuildings();
    return std::find(buildings.begin(), buildings.end(), building) != buildings.end() ? building : nullptr;
}

// A type whose model no script preloaded is preloaded here: the script asked for it to stand at once.
void cLevel::OnBuildCustom(cScriptStack* stack)
{
    // Argument 1 is the cell and argument 2 the building type.
    const std::string type = stack->StringAt(2);
    cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    if (!library->FindModel(type))
        library->PreloadModel(type);
    cBuilding* building = m_grid.PlaceSpecialBuilding(stack->IntAt(1), type);
    // The script receives the new building's registry handle, or 0 when the grid places nothing.
    stack->PushInt(building ? cScriptObjectRegistry::GetInstance()->Register(building) : 0);
}

void cLevel::OnCustomCommand(cScriptStack* stack)
{
    // The handle is in argument 1. The whole stack, with the command in argument 2 and anything
    // after it, goes to RunCommand.
    cSpecialBuilding* building = cSpecialBuilding::FindByHandle(stack->IntAt(1));
    if (!building)
    {
        LOG_INFO("custom_command(%d, \"%s\"): no special building has that handle; nothing happens",
                 stack->IntAt(1), stack->StringAt(2).c_str());
        return;
    }
    building->RunCommand(*stack);
}

void cLevel::OnBuildingCount(cScriptStack* stack)
{
    // The arguments are a type, then optionally a parameter name and a value. Only buildings of
    // that type in state WORKING count, and by default only owned ones. "player_own" with a bool
    // chooses owned or not owned. Any other parameter keeps owned and adds
    // MeetsRequirement(parameter, value). Example: ("hotel", "player_own", false) counts working
    // hotels the player does not own, while ("hotel", "level", 2) counts owned working hotels that
    // meet level 2.
    const std::string type = stack->StringAt(1);
    bool owned = true;
    std::string parameter;
    int32_t value = 0;
    // The parameter and value are read only when the stack holds more than two values. With just
    // two, the second is ignored and the default applies.
    if (stack->GetCount() > 2)
    {
        parameter = stack->StringAt(2);
        if (parameter == "player_own")
            owned = BoolArg(*stack, 3);
        else
            value = stack->IntAt(3);
    }
    // True only for a parameter other than player_own; an empty parameter behaves like none.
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

void cLevel::OnUpgrade(cScriptStack* stack)
{
    // Argument 1 is the handle and argument 2 the upgrade value; a handle not on this grid changes
    // nothing.
    if (cBuilding* building = FindGridBuilding(stack->IntAt(1)))
        building->SetProperty("upgrade", stack->StringAt(2));
}

void cLevel::OnGetLocVar(cScriptStack* stack)
{
    std::string value;
    // value starts empty, so the script gets whatever GetText wrote into it, or the empty string
    // if it wrote nothing.
    m_locationVars.GetText(stack->StringAt(1), value);
    stack->PushString(value);
}

void cLevel::OnSetLocVar(cScriptStack* stack)
{
    m_locationVars.SetText(stack->StringAt(1), stack->StringAt(2));
}

void cLevel::OnLoadXml(cScriptStack* stack)
{
    // The file named in argument 1 is loaded into the settings first, so OnSettingsEventsReplaced
    // sees the events just read.
    LoadLevelSettings(stack->StringAt(1), m_settings);
    OnSettingsEventsReplaced();
}

void cLevel::OnSetBuildingParam(cScriptStack* stack)
{
    // The arguments are the handle, the property name and the value; a handle not on this grid
    // changes nothing.
    if (cBuilding* building = FindGridBuilding(stack->IntAt(1)))
        building->SetProperty(stack->StringAt(2), stack->StringAt(3));
}

// Safe from any callback: completion deletes nothing, and the level is left only when the results window closes.
void cLevel::OnLevelComplete(cScriptStack*)
{
    CompleteLevel();
}

void cLevel::OnStopLevel(cScriptStack* stack)
{
    // In argument 1, true pauses and false resumes. The pause flag and the panel's dialog state
    // change before the tourist is looked at.
    const bool paused = BoolArg(*stack, 1);
    m_dialogPause = paused;
    GetGamePanelService().SetDialogShown(paused);
    // The tourist at the current drowning index, if there is one and it is visible, has its
    // "build" animation and motion stopped on pause and resumed on unpause. Otherwise only the
    // pause changes.
    cGameObject* tourist = m_drowningTourists[size_t(m_drowningIndex)];
    if (!tourist || !tourist->IsVisible())
        return;
    if (paused)
    {
        tourist->StopAnimationByName("build");
        tourist->StopMotionByName("build");
        return;
    }
    tourist->ResumeAnimationByName("build");
    tourist->ResumeMotionByName("build");
}

void cLevel::OnStartAnimation(cScriptStack* stack)
{
    // A motion and an animation of the same name both start, the motion first.
    const std::string name = stack->StringAt(1);
    PlayMotion(name);
    PlayAnimation(name);
}

// Without any check: a broken building shows its repair sign again.
void cLevel::OnBreakBuilding(cScriptStack* stack)
{
    // The handle is matched against every live unstable building by pointer, so a handle of
    // another kind of building, or an unknown one, breaks nothing.
    const cBuilding* building = cScriptObjectRegistry::GetInstance()->Find<cBuilding>(stack->IntAt(1));
    for (cUnstableBuilding* unstable : cUnstableBuilding::Instances())
    {
        if (unstable == building)
        {
            unstable->Break();
            return;
        }
    }
}

void cLevel::OnSetSoundEffect(cScriptStack* stack)
{
    // Argument 1 names the sound, and an unknown sound adds nothing. Argument 2 marks it as music,
    // and only music reads a delay from argument 3, checked against GameLimits::kSeconds. If that
    // delay is rejected, the entry is dropped. Other entries get kEffectDelay.
    cAmbientSound entry;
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
    m_ambientSounds.push_back(std::move(entry));
}

void cLevel::OnPlaySound(cScriptStack* stack)
{
    // An unknown sound name gives a false handle, and nothing plays.
    const cSoundHandle sound(stack->StringAt(1));
    if (sound)
        cSoundManager::GetInstance()->PlaySound(sound, false, 0.0f, 1.0f);
}

// A dialog whose scene is missing is not opened, and the level is not paused for it.
void cLevel::OnDisplayDialog(cScriptStack* stack)
{
    // Argument 1 is the dialog scene. Argument 2 is the script function to call when the dialog
    // closes, and may be empty.
    const std::string scene = stack->StringAt(1);
    // The level is passed to the form's constructor. If the scene can't be built, the form is
    // deleted here before anything else refers to it.
    auto* form = new cModalForm(scene, this);
    if (!BuildFormFromScene(*form, scene))
    {
        LOG_ERROR("display_dlg(\"%s\"): the dialog's scene is missing; no dialog opens", scene.c_str());
        delete form;
        return;
    }
    // Only a click on the child at "back/close" closes the dialog, through OnDialogClose.
    form->SetChildEventHandler("back/close", "on_click", MakeFunctor(this, &cLevel::OnDialogClose));
    // The record lets OnDialogClose find which dialog a click came from and what to call.
    m_dialogs.push_back({form, stack->StringAt(2)});
    form->Show();
    m_dialogPause = true;
    GetGamePanelService().SetDialogShown(true);
}

// Walks up from the clicked object through its parents until it meets a recorded dialog form, and
// the first dialog that contains the sender is closed. A sender under no recorded form changes
// nothing.
void cLevel::OnDialogClose(cGameObject* sender)
{
    for (const cLevelDialog& dialog : m_dialogs)
    {
        const cGameObject* owner = sender;
        while (owner && owner != dialog.form)
            owner = owner->GetParent();
        if (!owner)
            continue;
        // The name is copied because the script called below may open another dialog and grow
        // m_dialogs, which can move the record this loop refers to.
        const std::string onClose = dialog.onClose;
        dialog.form->Hide();
        if (!onClose.empty())
            CallScript(onClose);
        // The pause ends only after the close script has run.
        m_dialogPause = false;
        GetGamePanelService().SetDialogShown(false);
        return;
    }
}

// Argument 1 is in seconds and may be negative. When ScriptFloat yields nothing, m_randomStart
// keeps its value.
void cLevel::OnStartRandomAt(cScriptStack* stack)
{
    // Negative: the random events wait for the medal times alone.
    if (const std::optional<float> start =
            ScriptFloat(*stack, 1, GameLimits::kSignedSeconds, "the random events keep their start"))
        m_randomStart = *start;
}

// OnSetFall, OnAllowDemolish and OnAllowDrown each store argument 1's bool as it comes. A value
// GetBool does not set gives false.
void cLevel::OnSetFall(cScriptStack* stack)
{
    m_fallEnabled = BoolArg(*stack, 1);
}

void cLevel::OnAllowDemolish(cScriptStack* stack)
{
    m_demolishLocked = BoolArg(*stack, 1);
}

void cLevel::OnAllowDrown(cScriptStack* stack)
{
    m_drowningAllowed = BoolArg(*stack, 1);
}

// A time accepted against GameLimits::kSeconds replaces m_gameTime; otherwise m_gameTime keeps its
// value.
void cLevel::OnPlayTime(cScriptStack* stack)
{
    if (const std::optional<float> time = ScriptFloat(*stack, 1, GameLimits::kSeconds, "the clock keeps its time"))
        m_gameTime = *time;
}
