#include "game/buildings/cBuilding.h"

#include "engine/core/properties/PropertyText.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "game/buildings/cBuildingLevel.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/cBuildingType.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/progress/cGameState.h"

#include <algorithm>

namespace {

// The parts of a standing building that show only on their occasions.
constexpr const char* kHiddenAtLoad[] = {"builds", "lux", "light", "info", "workers", "cost", "parent/sales",
                                         "parent/glow"};

// The building the demolition question is about; cleared when it goes, so a late answer demolishes nothing.
cBuilding* g_pAskedToDemolish = nullptr;

void OnDemolishAnswered(uintptr_t)
{
    cBuilding* building = g_pAskedToDemolish;
    g_pAskedToDemolish = nullptr;
    if (building)
        building->StartDemolish();
}

void OnDemolishDeclined(uintptr_t)
{
    g_pAskedToDemolish = nullptr;
}

} // namespace

cBuilding::cBuilding(const std::string& typeName, cGameObject* parent)
    : cBuildingVisual(typeName, parent)
    , m_level(parent)
{
    GetProperties().AddBinder<cBoolText>("player_own", this, nullptr, &cBuilding::SetOwned);
}

cBuilding::~cBuilding()
{
    if (cBuildingLevel* level = GetBuildingLevel())
        level->ForgetBuilding(this);
    GetGamePanelService().GetResources().OnCarDone(this);
    if (g_pAskedToDemolish == this)
        g_pAskedToDemolish = nullptr;
}

void cBuilding::OnLoaded()
{
    cBuildingVisual::OnLoaded();
    for (const char* part : kHiddenAtLoad)
        ShowChild(part, false);
    m_workersIndicator = FindByPath("workers");
    SetOwned(true);
}

void cBuilding::ShowChild(const char* path, bool show)
{
    if (cGameObject* child = FindByPath(path))
        child->SetVisible(show);
}

void cBuilding::SetOwned(bool owned)
{
    m_owned = owned;
    ShowChild("not_owned", !owned);
}

int32_t cBuilding::GetMaterialsCost() const
{
    return GetType() ? GetType()->m_materials : 0;
}

int32_t cBuilding::GetSellPrice() const
{
    return GetType() ? GetType()->m_upgradeCost[0] : 0;
}

// --- construction and processes

void cBuilding::StartBuild()
{
    const cBuildingType* type = GetType();
    if (!type)
        return;
    m_buildingState = BUILDING;
    // Placement checked the materials; a script's placement may not have, and the count never goes below zero.
    if (cGameState* state = cGameState::GetCurrent())
        state->m_nMaterials = std::max(0, state->m_nMaterials - std::max(0, type->m_materials));
    ShowChild("builds", true);
    ShowChild("parent", false);
    SetMotionDuration("build_process", type->m_buildingTime);
    SetAnimationSpeed("build_process", type->m_buildingTime);
    PlayMotion("build_prepare");
    PlayAnimation("build_prepare");
    StartProcess(cBuildingLibrary::GetInstance()->GetBuildingBars(), type->m_worker, type->m_buildingTime);
}

void cBuilding::StartProcess(const cSceneTreeResource* bars, int32_t workers, float duration)
{
    m_workersArrived = 0;
    StartProgress(bars, duration);
    m_workersNeeded = workers;
    if (cBuildingLevel* level = GetBuildingLevel())
        level->AddPendingBuilding(this);
}

bool cBuilding::TryStartProcess()
{
    if (m_workersIndicator)
    {
        m_workersIndicator->SetVisible(true);
        m_workersIndicator->SetProperty("tourists", std::to_string(m_workersArrived));
    }
    if (m_workersArrived < m_workersNeeded)
    {
        // Nothing is sent while cars already serve the building or too few are idle; the level asks again.
        GetGamePanelService().GetResources().SendCars(m_workersNeeded, this);
        return false;
    }
    if (m_buildingState == BUILDING)
    {
        PlayMotion("build_process");
        PlayAnimation("build_process");
    }
    PlayProgress();
    return true;
}

void cBuilding::OnProcessComplete()
{
    if (m_workersIndicator)
        m_workersIndicator->SetVisible(false);
    m_workersArrived = 0;
    switch (m_buildingState)
    {
    case BUILDING:
        ShowChild("builds", false);
        ShowChild("parent", true);
        PlayMotion("done");
        PlayAnimation("done");
        m_buildingState = WORKING;
        break;
    case DEMOLISHING:
        m_demolished = true;
        PlayMotion("build_prepare");
        PlayAnimation("build_prepare");
        PlayMotion("demolish_process");
        PlayAnimation("demolish_process");
        break;
    default:
        break;
    }
}

// --- demolition

bool cBuilding::AskDemolish()
{
    if (!m_owned || !CanBeDemolished())
        return false;
    g_pAskedToDemolish = this;
    const cTextManager* texts = cTextManager::GetInstance();
    ShowQuestionBox(texts->GetText("demolish_title"), texts->GetText("demolish_ask"),
                    MakeFunctor(&OnDemolishAnswered), MakeFunctor(&OnDemolishDeclined));
    return true;
}

void cBuilding::StartDemolish()
{
    const cBuildingType* type = GetType();
    if (!type)
        return;
    m_buildingState = DEMOLISHING;
    StartProcess(cBuildingLibrary::GetInstance()->GetDemolishingBars(), type->m_demolishWorkers,
                 type->m_demolishTime);
}
