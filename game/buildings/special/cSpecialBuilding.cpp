/*
 * Runs a building whose behaviour comes from the level script. Its constructor maps command names
 * to member functions, and RunCommand dispatches a script call to one of them by the name at
 * position 2. The commands fill m_buttons and m_hintPopups, which OnOwnerClick and
 * RefreshContextMenu turn into context-menu buttons with hints, each enabled by asking the script.
 * OnButtonClick and OnProcessComplete call back into the script through CallWithHandle, and Update
 * refreshes the menu every kRefreshInterval seconds while the building is selected.
 */
#include "game/buildings/special/cSpecialBuilding.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cPopupForm.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingConfig.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cBuildingContextMenuPart.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ScriptNumbers.h"

#include <algorithm>

namespace {

// Where a hint pop-up sits: below its button, never flipped above it, in front of the panel.
constexpr int32_t kHintAnchor = cPopupForm::ANCHOR_MIN_Y;
const cVector3 kHintPosition(0.0f, 0.0f, -1500.0f);

// The value starts false, and only GetBool can change it.
bool BoolArg(const cScriptStack& stack, int index)
{
    bool value = false;
    stack.GetBool(index, value);
    return value;
}

} // namespace

cSpecialBuilding::cSpecialBuilding(const std::string& typeName, cGameObject* parent)
    : cBuilding(typeName, parent), m_clickHandler(MakeFunctor(this, &cSpecialBuilding::OnButtonClick))
{
    // The keys are the command names at position 2 of a custom_command call; a name not in this
    // map does nothing.
    m_scriptMethods = {
        {"add_button", &cSpecialBuilding::AddButton},   {"run_job", &cSpecialBuilding::RunJob},
        {"remove_button", &cSpecialBuilding::RemoveButton}, {"hint_icon", &cSpecialBuilding::HintIcon},
        {"hint_update", &cSpecialBuilding::HintUpdate},
    };
}

cSpecialBuilding::~cSpecialBuilding()
{
    ReleaseHintPopups();
}

// The menu buttons outlive the building: their hints must not name pop-ups that go with it. A pop-up is deleted
// only while the hint controller that holds it is still the panel's (one that went took its children along); the
// hint controller forgets a pop-up it shows when the pop-up is deleted.
void cSpecialBuilding::ReleaseHintPopups()
{
    cBuildingContextMenuPart& menu = GetGamePanelService().GetContextMenu();
    for (const cSpecialButton& button : m_buttons)
        if (ButtonPopup(button.m_name))
            menu.SetButtonHint(nullptr, button.m_name);
    // The pointers are copied and the map emptied first, so nothing left in the building names a
    // pop-up that is about to be deleted.
    std::vector<cGameObject*> popups;
    for (const auto& [name, popup] : m_hintPopups)
        popups.push_back(popup);
    m_hintPopups.clear();
    cGameObject* hints = GetGamePanelService().GetHintManager();
    // No hint controller was recorded, so no parent holds the pop-ups and the building deletes
    // them itself.
    if (!m_pHintParent)
    {
        for (cGameObject* popup : popups)
            delete popup;
        return;
    }
    if (hints != m_pHintParent)
        return;
    // The matches are collected first, so no deletion happens while the controller's child list is
    // being walked; pop-ups no longer among its children are left alone.
    std::vector<cGameObject*> doomed;
    for (cGameObject* child : hints->GetChildren())
        if (std::find(popups.begin(), popups.end(), child) != popups.end())
            doomed.push_back(child);
    for (cGameObject* popup : doomed)
        delete popup;
}

cBuilding* cSpecialBuilding::Create(const std::string& typeName, cGameObject* parent)
{
    return new cSpecialBuilding(typeName, parent);
}

// --- commands

void cSpecialBuilding::RunCommand(cScriptStack& stack)
{
    const auto it = m_scriptMethods.find(stack.StringAt(2));
    if (it != m_scriptMethods.end())
        (this->*it->second)(stack);
}

void cSpecialBuilding::AddButton(cScriptStack& stack)
{
    // Arguments 3 to 6 are the button name, the click function, the enabled function and the hint
    // pop-up name, in the struct's field order.
    cSpecialButton button{stack.StringAt(3), stack.StringAt(4), stack.StringAt(5), stack.StringAt(6)};
    const auto same = [&](const cSpecialButton& b) { return b.m_name == button.m_name; };
    // A button whose name is already present is dropped, though the menu still refreshes.
    if (std::none_of(m_buttons.begin(), m_buttons.end(), same))
    {
        // There is one pop-up per pop-up name, shared by every button that names it, and it is
        // never rebuilt.
        if (!m_hintPopups.count(button.m_popupName))
            CreateHintPopup(button.m_popupName);
        m_buttons.push_back(std::move(button));
    }
    RefreshIfSelected();
}

void cSpecialBuilding::RunJob(cScriptStack& stack)
{
    constexpr const char* kNoJob = "no job starts";
    // Workers at position 4 and seconds at position 5 are range-checked; seconds are read only
    // once the workers pass, and a rejected value starts no job.
    const std::optional<int32_t> workers = ScriptInt(stack, 4, GameLimits::kWorkers, kNoJob);
    const std::optional<float> seconds = workers ? ScriptFloat(stack, 5, GameLimits::kSeconds, kNoJob) : std::nullopt;
    const std::string scene = stack.StringAt(3);
    if (seconds)
    {
        // Position 6 names the function OnProcessComplete calls when the job ends.
        m_jobEndFunction = stack.StringAt(6);
        m_jobBars = cSceneTreeHandle(scene);
        if (m_jobBars && m_jobBars->GetScene())
            StartProcess(m_jobBars.Get(), *workers, *seconds);
        else
            LOG_ERROR("run_job: the progress-bar scene \"%s\" is missing; no job starts", scene.c_str());
    }
    // The building is deselected whether or not a job started.
    DeselectBuilding();
}

void cSpecialBuilding::RemoveButton(cScriptStack& stack)
{
    const std::string name = stack.StringAt(3);
    const auto it = std::find_if(m_buttons.begin(), m_buttons.end(),
                                 [&](const cSpecialButton& button) { return button.m_name == name; });
    // An unknown name changes nothing; the removed button's pop-up stays in m_hintPopups.
    if (it != m_buttons.end())
        m_buttons.erase(it);
    RefreshIfSelected();
}

void cSpecialBuilding::HintIcon(cScriptStack& stack)
{
    // The arguments are the button name, the name of a child of its pop-up, and whether that child
    // shows.
    cPopupForm* popup = ButtonPopup(stack.StringAt(3));
    if (cGameObject* child = popup ? popup->FindChild(stack.StringAt(4)) : nullptr)
        child->SetVisible(BoolArg(stack, 5));
}

void cSpecialBuilding::HintUpdate(cScriptStack& stack)
{
    cPopupForm* popup = ButtonPopup(stack.StringAt(3));
    // The arguments are the button name, a path inside its pop-up, then a property name and its
    // value.
    if (cGameObject* child = popup ? popup->FindByPath(stack.StringAt(4)) : nullptr)
        child->SetProperty(stack.StringAt(5), stack.StringAt(6));
}

// --- hint pop-ups

void cSpecialBuilding::CreateHintPopup(const std::string& popupName)
{
    // Recorded at each creation, so the destructor checks against the controller of the latest
    // pop-up.
    m_pHintParent = GetGamePanelService().GetHintManager();
    auto* popup = new cPopupForm(popupName, m_pHintParent);
    // A missing scene still makes and keeps an empty pop-up, so later commands find it.
    if (!BuildFormFromScene(*popup, popupName))
        LOG_ERROR("The special building \"%s\" has no hint scene \"%s\": its hint shows nothing", GetName().c_str(),
                  popupName.c_str());
    popup->SetAnchorKind(kHintAnchor);
    popup->SetFlip(false);
    popup->GetNode().SetLocalMatrix(MakeTranslationMatrix(kHintPosition));
    popup->SetVisible(false);
    m_hintPopups[popupName] = popup;
}

cPopupForm* cSpecialBuilding::FindHintPopup(const std::string& popupName) const
{
    const auto it = m_hintPopups.find(popupName);
    return it == m_hintPopups.end() ? nullptr : it->second;
}

cPopupForm* cSpecialBuilding::ButtonPopup(const std::string& buttonName) const
{
    for (const cSpecialButton& button : m_buttons)
        if (button.m_name == buttonName)
            return FindHintPopup(button.m_popupName);
    return nullptr;
}

// --- the context menu

void cSpecialBuilding::OnOwnerClick()
{
    cBuildingContextMenuPart& menu = GetGamePanelService().GetContextMenu();
    for (const cSpecialButton& button : m_buttons)
    {
        // Every button shares the one click handler, which tells the buttons apart by the clicked
        // object's name.
        menu.SetButtonHandler(button.m_name, m_clickHandler);
        menu.SetButtonHint(FindHintPopup(button.m_popupName), button.m_name);
    }
    RefreshContextMenu();
}

void cSpecialBuilding::RefreshContextMenu()
{
    cBuildingContextMenuPart& menu = GetGamePanelService().GetContextMenu();
    menu.HideSubPages();
    // Sub-pages are hidden even when the menu belongs to another building; only this building's
    // own menu is rebuilt.
    if (menu.GetBuilding() != this)
        return;
    for (const cSpecialButton& button : m_buttons)
        menu.SetButton(button.m_name, true, CallWithHandle(button.m_enabledFunction));
    menu.OpenPage();
    FillInfoPage();
}

void cSpecialBuilding::FillInfoPage() const
{
    cGameObject* panel = GamePanelForm();
    cGameObject* info = panel ? panel->FindByPath("page_6/spec_info") : nullptr;
    if (!info)
        return;
    if (cGameObject* name = info->FindChild("name"))
        name->SetProperty("text_id", "rating_info\\" + GetName() + "_name");
    if (cGameObject* desc = info->FindChild("desc"))
        desc->SetProperty("text_id", m_buttons.empty() ? "rating_info\\polza" : "rating_info\\polza_close");
    if (cGameObject* bag = info->FindChild("bag_text"))
        bag->SetProperty("text", cBuildingConfig::GetInstance()->GetSpecialValue(GetName()));
    info->SetVisible(true);
}

void cSpecialBuilding::RefreshIfSelected()
{
    if (GetSelectedBuilding() == this)
        RefreshContextMenu();
}

bool cSpecialBuilding::CallWithHandle(const std::string& function)
{
    // Without a script, every button reads as disabled and clicks do nothing.
    cScriptInterface* script = GetBuildingHost().GetScript();
    if (!script)
        return false;
    // Under the base class, as every building's callbacks name it: one handle per building.
    script->AddIntArg(cScriptObjectRegistry::GetInstance()->Register(static_cast<cBuilding*>(this)));
    if (!script->CallFunction(function))
        return false;
    bool result = false;
    // The result starts false, so a call that succeeds only counts when GetBoolResult sets it
    // true.
    script->GetBoolResult(result);
    return result;
}

void cSpecialBuilding::OnButtonClick(cGameObject* button)
{
    if (!button)
        return;
    const auto it = std::find_if(m_buttons.begin(), m_buttons.end(),
                                 [&](const cSpecialButton& b) { return b.m_name == button->GetName(); });
    // Clicks on menu buttons that are not this building's are ignored.
    if (it == m_buttons.end())
        return;
    GetGamePanelService().SetFrozen(false);
    // The click function may remove buttons: the name is copied before the call.
    const std::string function = it->m_clickFunction;
    CallWithHandle(function);
}

// --- the frame

void cSpecialBuilding::Update(float dt)
{
    cBuilding::Update(dt);
    if (GetSelectedBuilding() != this)
        return;
    // Refreshing while selected keeps the script-computed enabled states current, every
    // kRefreshInterval (2) seconds.
    if (m_refreshTimer.Advance(dt))
        RefreshContextMenu();
}

void cSpecialBuilding::OnProcessComplete()
{
    cBuilding::OnProcessComplete();
    // The end function runs only if the building is still WORKING after the base class has handled
    // the completion.
    if (GetState() == WORKING)
        CallWithHandle(m_jobEndFunction);
}
