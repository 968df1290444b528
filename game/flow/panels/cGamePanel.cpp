/*
 * Builds the in-level panel from its scene. It finds pages, page buttons and tabs by number,
 * collects the building buttons and gives each known type a need pop-up under the hint controller,
 * and creates the placement cursor, context menu, resource panel, goals window and in-game menu.
 * Each part starts as a silent implementation and can be replaced by a setter, so every part
 * pointer is always usable. Each frame, IsBlocking decides whether the level holds: while it
 * holds, the menu, the goals window and the hints still get real time and everything else gets
 * zero. Clicks on disabled building buttons point quest arrows at what is short, and those arrows
 * hide once the ledger covers the need or a page button is pressed.
 */
#include "game/flow/panels/cGamePanel.h"

#include "engine/core/CheckedNumbers.h"
#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/ButtonPositions.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cPopupForm.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cQuestService.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/panel/SilentPanelParts.h"
#include "game/buildings/panel/cBuildingContextMenu.h"
#include "game/buildings/panel/cPlacementCursor.h"
#include "game/buildings/panel/cPanelPage.h"
#include "game/buildings/popups/cCloudsBubble.h"
#include "game/buildings/popups/cHotelButtonPopup.h"
#include "game/buildings/popups/cIncomeButtonPopup.h"
#include "game/buildings/popups/cRatingButtonPopup.h"
#include "game/flow/cInGameMenu.h"
#include "game/flow/dialogs/cDialogManager.h"
#include "game/flow/dialogs/cQuestMessageForm.h"
#include "game/level/cLocationDesc.h"
#include "game/level/cResourcePanel.h"
#include "game/progress/awards/cAwardWindow.h"
#include "game/progress/cGameState.h"
#include "game/progress/goals/cGoalsWindow.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int kRightButton = 1;
const char* const kHotelPage = "page_0";
const char* const kRatingPage = "page_1";
const char* const kIncomePage = "page_2";
const char* const kSpecialPage = "page_6";
// These are looked up as direct children of "page_6/special". They join the shortage check but get
// no pop-up.
const char* const kSpecialButtons[] = {"cb_snowboard", "cb_skate",  "cb_speleo",  "cb_dog",
                                       "cb_rafting",   "cb_alpinizm", "cb_balloon", "cb_cog_railway"};
// The quest scenes that point at the page a short building needs.
const char* const kWorkerArrow = "super_arrow";
const char* const kMaterialArrow = "super_arrow2";
const char* const kMoneyArrow = "super_arrow_up";
// The order must match the handler array in RegisterScriptFunctions, which pairs entry i with
// handler i.
const char* const kScriptFunctions[] = {"panel_hide", "setupColor", "setFreeze", "hide_awards"};

bool IsHitByPointer(cGameObject* object)
{
    // The pointer's pick ray, in the object's local space, is tested against the object's
    // collision model.
    return object->GetNode().GetCollisionModel().IntersectRay(object->GetLocalPickRay());
}

// The numbered children of the scene found anywhere below the panel: pages and their buttons sit at any depth.
void FindNumbered(const cGameObject& root, const std::string& prefix, std::vector<cGameObject*>& out)
{
    out.clear();
    // The search stops at the first missing number. With "page_0" and "page_2" but no "page_1",
    // only "page_0" is found.
    for (int i = 0;; ++i)
    {
        cGameObject* object = root.FindDescendant(prefix + std::to_string(i));
        if (!object)
            return;
        out.push_back(object);
    }
}

// A text of the text table read as a decimal number: 0 when the table has none, and 0, logged, for a text that is
// no number.
int32_t TextNumber(const std::string& key)
{
    const std::u16string& text = cTextManager::GetInstance()->GetText(key);
    if (text.empty())
        return 0;
    return CheckedIntText({"the text table", key}, ToUtf8(text), kAnyInt, 0);
}

bool ReadColour(const std::string& text, cColor& colour)
{
    float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    // The text lists alpha first, and the values are reordered for cColor. Example: "1 0.5 0 0"
    // gives alpha 1 and red 0.5. Fewer than four numbers leave the colour unchanged.
    if (std::sscanf(text.c_str(), "%f %f %f %f", &a, &r, &g, &b) != 4)
        return false;
    colour = cColor(r, g, b, a);
    return true;
}

// The quest bubbles leave a click to the in-game menu while it shows.
bool IsPanelMenuOpen()
{
    const cGamePanel* panel = cGamePanel::GetInstalled();
    // The in-game menu is created in the constructor, so an installed panel always has one.
    return panel && panel->GetInGameMenu()->IsVisible();
}

} // namespace

// The silent parts are in place before the scene loads, so nothing called during construction
// meets a null part. The real resource panel replaces its silent one only after the scene has been
// built.
cGamePanel::cGamePanel()
    : cGameForm(kName), m_pResources(std::make_unique<cSilentResourcePanel>()),
      m_pContextMenu(std::make_unique<cSilentContextMenu>()),
      m_pCursor(std::make_unique<cSilentPlacementCursor>()), m_pGoals(std::make_unique<cSilentGoalsWindow>()),
      m_onBuild(GetEventEntry("on_build")), m_onCancelBuild(GetEventEntry("on_cancel_build"))
{
    // Every script colour starts opaque white until "setupColor" changes it.
    for (cColor& colour : m_colours)
        colour = cColor(1.0f, 1.0f, 1.0f, 1.0f);
    if (!BuildFormFromScene(*this, kScene))
        LOG_ERROR("The game panel's scene \"%s\" is missing: the panel shows nothing", kScene);
    m_pInGameMenu = new cInGameMenu(cInGameMenu::kScene, this);
    m_pResources = std::make_unique<cResourcePanel>(*this);
    // The hint controller must exist before the clouds bubble and the button pop-ups, which are
    // all constructed with it.
    CreateHintManager();
    FindParts();
    BindPageButtons();
    CreateSpareObject();
    CreateButtonPopups();
    // FindParts and BindPageButtons run first. After them, the building buttons are collected and
    // the cursor and context menu are built.
    CollectBuildingButtons();
    CreateBuildingParts();
    BindButton("remove", &cGamePanel::OnRemoveClick);
    BindButton("menu", &cGamePanel::OnMenuClick);
    BindButton("start", &cGamePanel::OnStartClick);
    m_pStart = FindRequired("start");
    // The names are registered here and cleared in the destructor.
    RegisterScriptFunctions(true);
    cSceneManager* scene = GetSceneManager();
    cGameObject* camera = scene->GetDefaultCamera();
    // The move under the camera (or the scene root when there is no camera) is queued. The panel
    // becomes reachable through GamePanelSlot only when OnAttached runs afterwards.
    scene->QueueReparent(this, camera ? camera : &scene->GetRoot(), MakeFunctor(this, &cGamePanel::OnAttached));
}

cGamePanel::~cGamePanel()
{
    RegisterScriptFunctions(false);
    // Only the panel the slot holds clears it and the menu test, so destroying some other panel
    // leaves the installed one in place.
    if (GamePanelSlot().Find() == this)
    {
        GamePanelSlot().Reset();
        cQuestMessageForm::SetMenuOpenTest(nullptr);
    }
}

cGamePanel* cGamePanel::GetInstalled()
{
    // A test's fake panel may be the installed one: only the game's own panel counts here.
    return dynamic_cast<cGamePanel*>(GamePanelSlot().Find());
}

// On the main thread: from now on the level and the buildings reach this panel.
void cGamePanel::OnAttached(cGameObject*)
{
    GamePanelSlot().Set(this);
    cQuestMessageForm::SetMenuOpenTest(&IsPanelMenuOpen);
}

void cGamePanel::SetLocation(const cLocationDesc& location)
{
    cGoalsWindow* goals = GetGoalsWindow();
    if (!goals)
        return;
    // Ranks 1 to 4: a pass without medal, bronze, silver, gold.
    goals->SetRewards({location.GetResearchPointsFor(1), location.GetResearchPointsFor(2),
                       location.GetResearchPointsFor(3), location.GetResearchPointsFor(4)});
}

cGameObject* cGamePanel::FindRequired(std::string_view path) const
{
    // The string is tried as a path first and then as a descendant's name. When neither is found,
    // it is logged and null is returned.
    cGameObject* object = FindByPath(path);
    if (!object)
        object = FindDescendant(path);
    if (!object)
        LOG_ERROR("The game panel's scene \"%s\" has no \"%.*s\": that part of the panel is left out", kScene,
                  int(path.size()), path.data());
    return object;
}

void cGamePanel::CreateHintManager()
{
    m_pHintManager = new cHintController("hint_manager", this);
    m_pHintManager->SetShowDelay(kHintDelay);
}

void cGamePanel::FindParts()
{
    FindNumbered(*this, "page_", m_pages);
    FindNumbered(*this, "button_", m_pageButtons);
    FindNumbered(*this, "back_", m_pageTabs);
    // A mismatch is only logged. ShowPageButtons then pairs only the first min(...) entries of
    // each list.
    if (m_pages.size() != m_pageButtons.size() || m_pages.size() != m_pageTabs.size())
        LOG_ERROR("The game panel's scene \"%s\" has %zu pages, %zu page buttons and %zu tabs: only the first %zu "
                  "of each go together",
                  kScene, m_pages.size(), m_pageButtons.size(), m_pageTabs.size(),
                  std::min({m_pages.size(), m_pageButtons.size(), m_pageTabs.size()}));
}

void cGamePanel::BindPageButtons()
{
    // Clearing first keeps each entry aligned with m_pageButtons by index, which OnLeftPress
    // relies on when it picks a button's sound.
    m_clickSounds.clear();
    for (cGameObject* button : m_pageButtons)
    {
        m_clickSounds.push_back(button->GetPropertyString("click_snd"));
        button->SetEventHandler("on_click", MakeFunctor(this, &cGamePanel::OnPageButtonClick));
    }
}

void cGamePanel::CreateSpareObject()
{
    const cSceneTreeHandle scene(kSpareScene);
    if (!scene || !scene->GetScene())
    {
        LOG_ERROR("The game panel's spare object needs the scene \"%s\", which is missing", kSpareScene);
        return;
    }
    // The object is created under the panel and starts hidden.
    m_pSpare = GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), "asdf", this);
    if (m_pSpare)
        m_pSpare->SetVisible(false);
}

// The clouds bubble waits hidden under the hint controller until the field's clouds ask for it.
void cGamePanel::CreateButtonPopups()
{
    m_pCloudsBubble = new cCloudsBubble(m_pHintManager);
}

template <class tPopup>
void cGamePanel::CollectButtons(const char* page, const char* prefix, int count, const char* info)
{
    // The buttons are named prefix plus 0 to count-1 and may sit at any depth under the page, for
    // example "hotel_button_0" to "hotel_button_4". A missing one is logged and skipped. infoPanel
    // may be null and is still handed to the pop-ups.
    cGameObject* owner = FindRequired(page);
    if (!owner)
        return;
    cGameObject* infoPanel = owner->FindDescendant(info);
    if (!infoPanel)
        LOG_ERROR("The game panel's scene \"%s\" has no \"%s/%s\": its buttons show no figures", kScene, page, info);
    // The building library is used without a check, so it must exist before the panel is built.
    const cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    for (int i = 0; i < count; ++i)
    {
        const std::string name = prefix + std::to_string(i);
        cGameObject* button = owner->FindDescendant(name);
        if (!button)
        {
            LOG_ERROR("The game panel's scene \"%s\" has no \"%s/%s\"", kScene, page, name.c_str());
            continue;
        }
        // Every button found joins the shortage check, with or without a pop-up.
        m_buildingButtons.push_back(button);
        // A pop-up shows the needs of a type the building library holds; a button of another name has none.
        if (!library->FindBuildingType(name))
            continue;
        cHintEntry entry;
        entry.target = button;
        entry.fixedPopup = new tPopup(name, m_pHintManager, infoPanel);
        m_pHintManager->AddTarget(entry);
    }
}

void cGamePanel::CollectBuildingButtons()
{
    // Clearing makes the list hold only this call's buttons.
    m_buildingButtons.clear();
    CollectButtons<cHotelButtonPopup>(kHotelPage, "hotel_button_", 5, "build_info");
    CollectButtons<cRatingButtonPopup>(kRatingPage, "raiting_button_", 6, "rating_info");
    CollectButtons<cIncomeButtonPopup>(kIncomePage, "income_button_", 6, "income_info");
    cGameObject* special = FindRequired(std::string(kSpecialPage) + "/special");
    for (const char* name : kSpecialButtons)
        if (cGameObject* button = special ? special->FindChild(name) : nullptr)
            m_buildingButtons.push_back(button);
}

void cGamePanel::CreateBuildingParts()
{
    // The cursor's ghosts are the children of the buildings container. Without a container the
    // list is empty.
    cGameObject* container = cBuildingLibrary::GetInstance()->GetBuildingsContainer(this);
    std::vector<cGameObject*> ghosts;
    if (container)
        ghosts.assign(container->GetChildren().begin(), container->GetChildren().end());
    m_pCursor = std::make_unique<cPlacementCursor>(*this, std::move(ghosts));
    auto menu = std::make_unique<cBuildingContextMenu>(*this, *this);
    // The menu is shown before it replaces the silent one.
    menu->Show();
    m_pContextMenu = std::move(menu);
}

void cGamePanel::BindButton(const char* name, void (cGamePanel::*handler)(cGameObject*))
{
    if (cGameObject* button = FindRequired(name))
        button->SetEventHandler("on_click", MakeFunctor(this, handler));
}

void cGamePanel::RegisterScriptFunctions(bool on)
{
    if (!cScriptServer::IsCreated())
        return;
    // These handlers are in the same order as kScriptFunctions.
    void (cGamePanel::*handlers[])(cScriptStack*) = {&cGamePanel::OnPanelHide, &cGamePanel::OnSetupColor,
                                                     &cGamePanel::OnSetFreeze, &cGamePanel::OnHideAwards};
    cScriptServer* server = cScriptServer::GetInstance();
    for (size_t i = 0; i < std::size(kScriptFunctions); ++i)
        server->RegisterFunction(kScriptFunctions[i], on ? MakeFunctor(this, handlers[i]) : cFunctorRef());
}

// --- parts

void cGamePanel::SetResourcePanel(std::unique_ptr<cResourcePanelPart> part)
{
    // A null part brings back the silent one. The same holds for each setter below, so the part
    // pointers are never null.
    m_pResources = part ? std::move(part) : std::make_unique<cSilentResourcePanel>();
}

void cGamePanel::SetPlacementCursor(std::unique_ptr<cPlacementCursorPart> part)
{
    m_pCursor = part ? std::move(part) : std::make_unique<cSilentPlacementCursor>();
}

void cGamePanel::SetContextMenu(std::unique_ptr<cBuildingContextMenuPart> part)
{
    m_pContextMenu = part ? std::move(part) : std::make_unique<cSilentContextMenu>();
}

void cGamePanel::SetGoalsWindow(std::unique_ptr<cGoalsWindowPart> part)
{
    m_pGoals = part ? std::move(part) : std::make_unique<cSilentGoalsWindow>();
}

const cBuildingType* cGamePanel::GetSelectedBuildingType() const
{
    return m_pCursor->GetType();
}

void cGamePanel::SetTypeLocked(const std::string& type, bool locked)
{
    // Inserting an existing type or erasing an absent one changes nothing.
    if (locked)
        m_lockedTypes.insert(type);
    else
        m_lockedTypes.erase(type);
}

// --- showing and hiding

void cGamePanel::Show()
{
    // The start motions play before the base Show. The page buttons are shown again after Reset,
    // because Reset resets every page and that can change which pages are available.
    PlayMotion("start");
    PlayAnimation("start");
    cGameForm::Show();
    m_pResources->PlayIncome();
    m_currentPage = 0;
    ShowOnlyPage(0);
    ShowPageButtons();
    m_pCursor->Clear();
    m_pContextMenu->DeselectBuilding();
    Reset();
    ShowPageButtons();
    m_pGoals->SetBlankShown(false);
}

void cGamePanel::Hide()
{
    cGameForm::Hide();
    // Every object hidden by "panel_hide" shows again, and the list is emptied for the next level.
    for (cGameObject* object : m_hiddenObjects)
        object->SetVisible(true);
    m_hiddenObjects.clear();
}

void cGamePanel::Reset()
{
    // The start sign shows again on every reset.
    if (m_pStart)
        m_pStart->SetVisible(true);
    m_pContextMenu->DeselectBuilding();
    m_pResources->Reset();
    m_pGoals->ShowMedalTimes();
    m_pContextMenu->DeselectBuilding();
    for (cGameObject* page : m_pages)
        if (auto* kind = dynamic_cast<cPanelPage*>(page))
            kind->ResetPage();
}

// --- pages

void cGamePanel::RefreshPage(cGameObject* page)
{
    // Only cPanelPage pages are refreshed; other pages are left as they are.
    if (dynamic_cast<cPanelPage*>(page))
        page->Update(-1.0f);
}

void cGamePanel::ShowOnlyPage(int index)
{
    for (cGameObject* page : m_pages)
        page->SetVisible(false);
    // An index out of range leaves every page hidden.
    if (index < 0 || size_t(index) >= m_pages.size())
        return;
    m_pages[size_t(index)]->SetVisible(true);
    RefreshPage(m_pages[size_t(index)]);
}

void cGamePanel::SelectPage(int page, bool exclusive)
{
    // An invalid page is logged, and the current page and the visibility stay as they were.
    if (page < 0 || size_t(page) >= m_pages.size())
    {
        LOG_ERROR("The game panel has no page %d (it has %zu); the page stays", page, m_pages.size());
        return;
    }
    m_currentPage = page;
    // When exclusive, the other pages are hidden. Otherwise only the chosen page is refreshed and
    // page visibility is left alone.
    if (exclusive)
        ShowOnlyPage(page);
    else
        RefreshPage(m_pages[size_t(page)]);
    ShowPageButtons();
    LogButtonPositions(*m_pages[size_t(page)]);
}

void cGamePanel::ResetPages()
{
    m_currentPage = 0;
    ShowOnlyPage(0);
    ShowPageButtons();
}

void cGamePanel::ShowPageButtons()
{
    for (cGameObject* page : m_pages)
        if (auto* kind = dynamic_cast<cPanelPage*>(page))
            kind->RefreshPage();
    // Only the first min(...) entries of each list go together. Entries beyond that are neither
    // shown nor hidden here.
    const size_t count = std::min({m_pages.size(), m_pageButtons.size(), m_pageTabs.size()});
    for (size_t i = 0; i < count; ++i)
    {
        const auto* kind = dynamic_cast<const cPanelPage*>(m_pages[i]);
        // A page that is not a cPanelPage always counts as available.
        const bool available = !kind || kind->IsPageAvailable();
        m_pageButtons[i]->SetVisible(available);
        m_pageTabs[i]->SetVisible(available);
    }
}

void cGamePanel::OnPageButtonClick(cGameObject* button)
{
    m_pContextMenu->DeselectBuilding();
    // A button not in the list only deselects the building.
    for (size_t i = 0; i < m_pageButtons.size(); ++i)
        if (m_pageButtons[i] == button)
        {
            SelectPage(int(i), true);
            LOG_INFO("The game panel shows its page %zu", i);
            return;
        }
}

// --- buttons

void cGamePanel::OnRemoveClick(cGameObject*)
{
    m_pContextMenu->DeselectBuilding();
    m_pCursor->BeginDemolish();
}

void cGamePanel::OnMenuClick(cGameObject*)
{
    m_pInGameMenu->Show();
}

void cGamePanel::OnStartClick(cGameObject*)
{
    SetFrozen(false);
}

void cGamePanel::SetFrozen(bool frozen)
{
    m_bFrozen = frozen;
    // The start sign shows exactly while the level is frozen, so clicking it (OnStartClick)
    // unfreezes and hides it.
    if (m_pStart)
        m_pStart->SetVisible(frozen);
}

void cGamePanel::SetDialogShown(bool shown)
{
    // The "income_done" effect stops whether the dialog opens or closes.
    StopMotionByName("income_done");
    StopAnimationByName("income_done");
    m_bDialogShown = shown;
}

// --- the freeze test and the frame

bool cGamePanel::IsBlocking() const
{
    if (m_bFrozen || m_bDialogShown)
        return true;
    // The in-game menu, or an award window on screen, holds the level.
    if (IsMenuShown())
        return true;
    if (m_pGoals->IsFormVisible())
        return true;
    // Any question (the window-close one too) holds the level, so nothing breaks down while it waits.
    if (IsMessageBoxShown())
        return true;
    // A null effect form never holds the level.
    return m_pEffectForm && m_pEffectForm->IsVisible();
}

bool cGamePanel::IsMenuShown() const
{
    return m_pInGameMenu->IsVisible() || (m_pAwardWindow && m_pAwardWindow->IsOnScreen());
}

bool cGamePanel::IsStoryWindowOpen() const
{
    return cDialogManager::IsCreated() && cDialogManager::GetInstance()->IsBusy();
}

void cGamePanel::UpdateFrozenParts(float dt)
{
    if (m_pInGameMenu->IsVisible())
        m_pInGameMenu->Update(dt);
    m_pGoals->Update(dt);
    m_pHintManager->Update(dt);
}

void cGamePanel::Update(float dt)
{
    // Holding applies only in STATE_WORKING, so appear and disappear animations still run. The
    // frozen parts get the real dt before dt drops to 0 for the rest.
    if (IsBlocking() && GetState() == STATE_WORKING)
    {
        UpdateFrozenParts(dt);
        dt = 0.0f;
    }
    cGameForm::Update(dt);
    m_pResources->Update(dt);
    // The change flag is consumed here. The current page and the page buttons are refreshed in the
    // same frame.
    if (m_pResources->IsResourcesChanged())
    {
        m_pResources->ClearResourcesChanged();
        m_bPageRefreshPending = true;
    }
    if (m_bPageRefreshPending)
    {
        // An out-of-range current page skips the page refresh, but the page buttons are still
        // refreshed.
        if (size_t(m_currentPage) < m_pages.size())
            RefreshPage(m_pages[size_t(m_currentPage)]);
        ShowPageButtons();
        m_bPageRefreshPending = false;
    }
    // The material and worker pages are updated here only while hidden; a visible one is skipped.
    for (int index : {kMaterialPage, kWorkerPage})
        if (size_t(index) < m_pages.size() && !m_pages[size_t(index)]->IsVisible())
            m_pages[size_t(index)]->Update(dt);
    HideMetShortages();
    LogStartSign();
}

// The sign the player must click before play runs: the whole-program tests wait for its line, not its pixels, since
// a script's note may cover it.
void cGamePanel::LogStartSign()
{
    const bool shown = m_pStart && m_pStart->IsVisible();
    // A line is logged only when the sign's visibility changes, not every frame.
    if (shown == m_bStartShown)
        return;
    m_bStartShown = shown;
    LOG_INFO(shown ? "The game panel's start sign shows" : "The game panel's start sign goes");
}

void cGamePanel::HideMetShortages()
{
    const cLedger* ledger = cGameState::GetCurrentLedger();
    if (!ledger)
        return;
    cQuestService& quests = GetSceneManager()->GetQuests();
    // Example: a building needs 5 workers and the ledger rises from 3 to 5. The worker arrow hides
    // and the need is forgotten, so it cannot hide again.
    if (m_workersShort > 0 && ledger->GetWorkers() >= m_workersShort)
    {
        quests.HideSuperWorking(kWorkerArrow);
        m_workersShort = 0;
    }
    if (m_materialsShort > 0 && ledger->GetMaterials() >= m_materialsShort)
    {
        quests.HideSuperWorking(kMaterialArrow);
        m_materialsShort = 0;
    }
}

bool cGamePanel::OnInput()
{
    const cQuestService& quests = GetSceneManager()->GetQuests();
    // While quests withhold control, a quest waits for a click, or a story window is open, the
    // panel handles no click and skips the base input.
    if (!quests.IsControlAllowed() || quests.GetClickTarget() || IsStoryWindowOpen())
        return true;
    // A right press ends placement or demolition only when there was no left press in the same
    // frame.
    if (InputEdges::WasMousePressed(InputEdges::kLeftButton))
        OnLeftPress();
    else if (m_pCursor->GetMode() != cPlacementCursorPart::kIdle && InputEdges::WasMousePressed(kRightButton))
        m_pCursor->End();
    return cGameForm::OnInput();
}

void cGamePanel::OnLeftPress()
{
    cQuestService& quests = GetSceneManager()->GetQuests();
    for (size_t i = 0; i < m_pageButtons.size(); ++i)
    {
        cGameObject* button = m_pageButtons[i];
        // Page buttons are hit-tested by ray here. Hidden buttons are skipped.
        if (!button->IsVisible() || !IsHitByPointer(button))
            continue;
        if (i < m_clickSounds.size() && !m_clickSounds[i].empty())
            GetSceneManager()->GetSound().PlaySound(m_clickSounds[i], false, 0.0f, 1.0f);
        SelectPage(int(i), true);
        quests.HideSuperWorking(kWorkerArrow);
        quests.HideSuperWorking(kMaterialArrow);
        // Any page button press hides both arrows and forgets both needs, whichever page was
        // chosen.
        m_workersShort = m_materialsShort = 0;
        if (m_pCursor->GetMode() != cPlacementCursorPart::kIdle)
            m_pCursor->End();
    }
    for (cGameObject* button : m_buildingButtons)
        if (button->IsVisibleInTree() && !button->IsEnabled() && IsHitByPointer(button))
            PointAtShortage(button);
}

// A disabled building button tells where the missing workers, materials or money come from.
void cGamePanel::PointAtShortage(cGameObject* button)
{
    cQuestService& quests = GetSceneManager()->GetQuests();
    const int32_t workers = cGameState::GetCurrentLedgerValue(cLedger::eItem::Workers);
    const int32_t materials = cGameState::GetCurrentLedgerValue(cLedger::eItem::Materials);
    const auto pageButton = [this](int index) {
        return size_t(index) < m_pageButtons.size() ? m_pageButtons[size_t(index)] : nullptr;
    };
    const std::string& name = button->GetName();
    // For a type the library knows, the type's worker and material needs are compared with the
    // ledger, and money is not checked. Each arrow points at that page's button, or at nothing
    // when the panel has fewer buttons.
    if (const cBuildingType* type = cBuildingLibrary::GetInstance()->FindBuildingType(name))
    {
        if (type->m_worker > workers)
        {
            quests.ShowSuperWorking(kWorkerArrow, pageButton(kWorkerButton));
            m_workersShort = type->m_worker;
        }
        if (type->m_materials > materials)
        {
            quests.ShowSuperWorking(kMaterialArrow, pageButton(kMaterialButton));
            m_materialsShort = type->m_materials;
        }
        return;
    }
    // Any other button, such as "cb_dog", takes the part after its first underscore, "dog", and
    // reads "dog_worker" and "dog_money" from the text table. A missing text reads 0 and never
    // counts as short. Only the worker need is recorded for HideMetShortages.
    const size_t underscore = name.find('_');
    const std::string key = underscore == std::string::npos ? name : name.substr(underscore + 1);
    if (const int32_t needed = TextNumber(key + "_worker"); needed > workers)
    {
        quests.ShowSuperWorking(kWorkerArrow, pageButton(kWorkerButton));
        m_workersShort = needed;
    }
    if (TextNumber(key + "_money") > cGameState::GetCurrentLedgerValue(cLedger::eItem::Money))
        quests.ShowSuperWorking(kMoneyArrow, FindByPath("money_icon/money"));
}

// --- script functions

void cGamePanel::OnPanelHide(cScriptStack* stack)
{
    // Every argument names an object, the last one included: the scripts list exactly what they want hidden.
    for (int i = 1; i <= stack->GetCount(); ++i)
    {
        // Arguments are read from 1 up to the count. An empty path or one not found is skipped.
        std::string path;
        stack->GetString(i, path);
        cGameObject* object = path.empty() ? nullptr : FindByPath(path);
        if (!object)
            continue;
        object->SetVisible(false);
        // A hidden object is recorded so Hide can show it again. The same object named twice is
        // recorded twice.
        m_hiddenObjects.push_back(object);
    }
}

bool cGamePanel::IsHiddenByScript(const cGameObject* object) const
{
    // IsHiddenByScript does a linear search through the hidden list.
    return std::find(m_hiddenObjects.begin(), m_hiddenObjects.end(), object) != m_hiddenObjects.end();
}

void cGamePanel::OnSetupColor(cScriptStack* stack)
{
    // Argument i+1 sets colour i. An argument that is not four numbers leaves that colour
    // unchanged.
    for (int i = 0; i < kColourCount; ++i)
    {
        std::string text;
        stack->GetString(i + 1, text);
        if (!ReadColour(text, m_colours[i]))
            LOG_WARNING("setupColor: colour %d \"%s\" is not four numbers (alpha, red, green, blue); it stays",
                        i + 1, text.c_str());
    }
}

void cGamePanel::OnSetFreeze(cScriptStack* stack)
{
    // Frozen starts as false, so the panel unfreezes unless the first argument reads true.
    bool frozen = false;
    stack->GetBool(1, frozen);
    SetFrozen(frozen);
}

void cGamePanel::OnHideAwards(cScriptStack*)
{
    // Show clears this again.
    m_pGoals->SetBlankShown(true);
}
