#include "game/buildings/cGroundPlot.h"

#include "engine/core/cLogger.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cResourcePanelPart.h"

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kBuy = "buy";
// Larger sizes in a plot's name are not taken for its size.
constexpr int32_t kMaxPlotCells = 64;

} // namespace

cGroundPlot::cGroundPlot(cGameObject* level, std::string model) : cBuilding("ground", level), m_model(std::move(model))
{
}

void cGroundPlot::OnLoaded()
{
    cBuilding::OnLoaded();
    SetOwned(false);
    if (!FindByPath("parent/sales") || !FindChild("cost"))
        LOG_ERROR("Ground plot \"%s\" has no sale sign \"parent/sales\" or cost label \"cost\": it cannot be bought",
                  m_model.c_str());
    ShowEndlessOffer(GetMinCost());
}

void cGroundPlot::Update(float dt)
{
    cBuilding::Update(dt);
    if (!m_bought)
    {
        if (IsOnSale() && GetSalePrice() != GetMinCost())
            ShowEndlessOffer(GetMinCost());
        return;
    }
    if (m_gone || IsBuyPlaying())
        return;
    m_gone = true;
    RequestDelete();
    GetBuildingHost().RemoveBuilding(this);
}

bool cGroundPlot::GetOwnFootprint(int32_t& cellsX, int32_t& cellsY) const
{
    int32_t width = 0;
    int32_t height = 0;
    char rest = 0;
    if (std::sscanf(m_model.c_str(), "ground_%d_%d%c", &width, &height, &rest) != 2)
        return false;
    if (width <= 0 || height <= 0 || width > kMaxPlotCells || height > kMaxPlotCells)
        return false;
    cellsX = width;
    cellsY = height;
    return true;
}

bool cGroundPlot::IsBuyPlaying() const
{
    return IsMotionPlayingByName(kBuy) || IsAnimationPlaying(kBuy);
}

void cGroundPlot::Buy(cGameObject*)
{
    if (m_bought || !PayForOffer())
        return;
    m_bought = true;
    PlayMotion(kBuy);
    PlayAnimation(kBuy);
    GetBuildingHost().PlaySound("money");
    if (GetSelectedBuilding() == this)
        DeselectBuilding();
    Unfreeze();
    if (cGameObject* cost = FindChild("cost"))
        cost->SetVisible(false);
    if (cGameObject* sign = FindByPath("parent/sales"))
        sign->SetVisible(false);
}
