/*
 * Keeps a plot of ground on endless offer until the player buys it, then removes it from the field
 * once its "buy" effect ends. The price follows the type's minimum cost, which is checked every
 * frame until the plot is bought. The plot's size comes from the two numbers in its name rather
 * than from its shared type. Buy marks the plot bought and hides its cost label and sale sign, and
 * Update later deletes the plot and tells the level to remove it.
 */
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

// The two sizes a plot's name gives after "ground_", split at the next "_": "9" and "6" of "ground_9_6".
std::pair<std::string_view, std::string_view> PlotSizeTexts(std::string_view model)
{
    constexpr std::string_view kPrefix = "ground_";
    // Skips as many characters as the prefix has, without checking that they are the prefix;
    // std::min keeps substr from starting past the end of a shorter name.
    const std::string_view size = model.substr(std::min(model.size(), kPrefix.size()));
    const size_t separator = size.find('_');
    if (separator == std::string_view::npos)
        return {size, std::string_view()};
    return {size.substr(0, separator), size.substr(separator + 1)};
}

} // namespace

cGroundPlot::cGroundPlot(cGameObject* level, std::string model) : cBuilding("ground", level), m_model(std::move(model))
{
}

void cGroundPlot::OnLoaded()
{
    cBuilding::OnLoaded();
    // Marks the plot as not owned, which leaves it open to the offer.
    SetOwned(false);
    if (!FindByPath("parent/sales") || !FindChild("cost"))
        LOG_ERROR("Ground plot \"%s\" has no sale sign \"parent/sales\" or cost label \"cost\": it cannot be bought",
                  m_model.c_str());
    // Offers the plot at the minimum cost as soon as it is loaded.
    ShowEndlessOffer(GetMinCost());
}

void cGroundPlot::Update(float dt)
{
    cBuilding::Update(dt);
    if (!m_bought)
    {
        // Renews the offer only when the price shown differs from the current minimum cost, so a
        // price set by the level after placement replaces the old one.
        if (IsOnSale() && GetSalePrice() != GetMinCost())
            ShowEndlessOffer(GetMinCost());
        return;
    }
    // Waits for both the "buy" motion and the "buy" animation to finish; m_gone ensures the level
    // is asked to remove the plot only once.
    if (m_gone || IsBuyPlaying())
        return;
    m_gone = true;
    RequestDelete();
    GetBuildingHost().RemoveBuilding(this);
}

bool cGroundPlot::GetOwnFootprint(int32_t& cellsX, int32_t& cellsY) const
{
    constexpr const char* kTypeSize = "the plot takes its type's size";
    const auto [across, down] = PlotSizeTexts(m_model);
    const cNumberSource source{m_model, "cells in the name"};
    int32_t width = 0;
    int32_t height = 0;
    // Both sizes must be whole numbers from 1 to 64: "ground_9_6" gives 9 by 6, while
    // "ground_90_6" fails on 90 and keeps the type's size.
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
    // When paying fails, the plot stays on offer and unchanged.
    if (m_bought || !PayForOffer())
        return;
    m_bought = true;
    PlayMotion(kBuy);
    PlayAnimation(kBuy);
    GetBuildingHost().PlaySound("money");
    // Clears the selection so that it does not point at a plot that is about to leave the field.
    if (GetSelectedBuilding() == this)
        DeselectBuilding();
    Unfreeze();
    if (cGameObject* cost = FindChild("cost"))
        cost->SetVisible(false);
    if (cGameObject* sign = FindByPath("parent/sales"))
        sign->SetVisible(false);
}
