/*
 * Material delivery page built on cDeliveryPage. The level script fills two lot tables through
 * "material_config". RefreshPage picks one table by research and writes its texts onto the
 * buttons, and the base runs the chosen delivery with GetDuration. At the end, FinishDelivery
 * first plays "hide" on the progress objects and adds the lot's materials to the current ledger
 * only once those hides are over. EndDelivery then clears that latch.
 */
#include "game/level/cMaterialPage.h"

#include "engine/core/script/cScriptStack.h"
#include "game/progress/GameLimits.h"
#include "game/progress/cGameState.h"

namespace {

constexpr const char* kBonusButton = "material_button_bonus";
constexpr const char* kHide = "hide";

} // namespace

cMaterialPage::cMaterialPage(std::string name, cGameObject* parent)
    : cDeliveryPage(std::move(name), parent, "material_start")
{
    RegisterConfigFunction("material_config", MakeFunctor(this, &cMaterialPage::OnMaterialConfig));
}

void cMaterialPage::OnLoaded()
{
    cDeliveryPage::OnLoaded();
    CollectButtons("material_button_");
    if (cGameObject* bonus = FindChild(kBonusButton))
        m_buttons.push_back(bonus);
    // Both tables hold one lot per button, the bonus button included.
    m_normalLots.resize(m_buttons.size());
    m_bonusLots.resize(m_buttons.size());
    BindButtons();
    AddProgress(FindChild("build_progress"), "build_progress");
    AddProgress(GetParent() ? GetParent()->FindByPath("back_4/clock") : nullptr, "back_4/clock");
    AddProgress(FindChild("clock_big"), "clock_big");
}

void cMaterialPage::OnMaterialConfig(cScriptStack* stack)
{
    const std::optional<cLotConfig> config = ReadLotConfig(*stack, GameLimits::kMaterials);
    if (!config)
        return;
    bool bonus = false;
    stack->GetBool(5, bonus);
    m_bonusLots[config->index] = config->lot;
    // A normal lot fills both tables and a bonus lot only the bonus table, so bonus entries
    // override the normal ones. A normal config sent later for the same index overwrites the bonus
    // lot again.
    if (!bonus)
        m_normalLots[config->index] = config->lot;
}

const std::vector<cDeliveryLot>& cMaterialPage::GetCurrentLots() const
{
    return m_bonusList ? m_bonusLots : m_normalLots;
}

void cMaterialPage::ShowBonusButton(bool show) const
{
    if (!m_buttons.empty() && m_buttons.back()->GetName() == kBonusButton)
        m_buttons.back()->SetVisible(show);
}

void cMaterialPage::RefreshPage()
{
    m_timeFactor = IsBuildingUnlocked("mat_2") ? kResearchTimeFactor : 1.0f;
    m_bonusList = IsBuildingUnlocked("mat_3");
    // Only while m_delivery is negative are the progress objects hidden and the bonus button left
    // to "mat_1". Otherwise the bonus button stays hidden.
    if (m_delivery < 0)
    {
        ShowProgress(false);
        ShowBonusButton(IsBuildingUnlocked("mat_1"));
    }
    else
    {
        ShowBonusButton(false);
    }
    EnableAffordableButtons();
    const std::vector<cDeliveryLot>& lots = GetCurrentLots();
    // Bounded by both sizes, so buttons without a lot keep their texts.
    for (size_t i = 0; i < m_buttons.size() && i < lots.size(); ++i)
        WriteLotTexts(*m_buttons[i], lots[i]);
}

bool cMaterialPage::HideProgress()
{
    if (!m_hiding)
    {
        m_hiding = true;
        for (cGameObject* object : m_progress)
        {
            object->PlayAnimation(kHide);
            object->PlayMotion(kHide);
        }
    }
    for (const cGameObject* object : m_progress)
        if (object->IsVisible() && (object->IsAnimationPlaying(kHide) || object->IsMotionPlayingByName(kHide)))
            return false;
    return true;
}

bool cMaterialPage::FinishDelivery(const cDeliveryLot& lot)
{
    if (!HideProgress())
        return false;
    // With no current ledger, the delivery still finishes but adds no materials.
    if (cLedger* ledger = cGameState::GetCurrentLedger())
        ledger->AddMaterials(lot.count);
    return true;
}

void cMaterialPage::EndDelivery()
{
    cDeliveryPage::EndDelivery();
    // Clearing the latch lets the next delivery's end start the hide again.
    m_hiding = false;
    ShowBonusButton(IsBuildingUnlocked("mat_1"));
}
