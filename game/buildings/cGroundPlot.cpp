#include "game/buildings/cGroundPlot.h"

#include "engine/core/CheckedNumbers.h"
#include "engine/core/cLogger.h"
#include "game/buildings/BuildingSelection.h"
#include "game/buildings/cBuildingHost.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cResourcePanelPart.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr const char* kBuy = "buy";
// Larger sizes in a plot's name are not taken for its size.
constexpr cIntRange kPlotCells{1, 64};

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
    constexpr std::string_view kPrefix = "ground_";
    constexpr const char* kTypeSize = "the plot takes its type's size";
    const std::string_view name(m_model);
    const std::string_view size = name.substr(std::min(name.size(), kPrefix.size()));
    const size_t separator = size.find('_');
    const std::string_view across = size.substr(0, separator);
    const std::string_view down = separator == std::string_view::npos ? std::string_view() : size.substr(separator + 1);
    const cNumberSource source{m_model, "cells in the name"};
    int32_t width = 0;
    int32_t height = 0;
    if (!AcceptIntText(source, across, kPlotCells, kTypeSize, width) ||
        !AcceptIntText(source, down, kPlotCells, kTypeSize, height))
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
