#pragma once

#include "game/level/cDeliveryPage.h"

class cScriptStack;

// The game panel's material page (kind "material_page"): lot buttons "material_button_0", "_1", ... and last the
// bonus button "material_button_bonus", configured by the level script's "material_config". Research changes it:
// "mat_1" shows the bonus button, "mat_2" shortens deliveries by the factor 0.75 (a lot of 10 s takes 7.5 s; the
// older rule divided by the factor, so the research the player paid for made every delivery slower), "mat_3"
// offers the bonus lots instead of the normal ones. Three objects show a delivery's progress: the child
// "build_progress", the panel's "back_4/clock" and the child "clock_big"; at its end they play "hide" first, and
// the materials arrive once no visible one still plays it.
//
// The page registers "material_config" when made; a later material page takes it over, and a page that goes takes
// back only its own.
class cMaterialPage : public cDeliveryPage
{
public:
    static constexpr const char* kKind = "material_page";
    static constexpr float kResearchTimeFactor = 0.75f;

    explicit cMaterialPage(std::string name, cGameObject* parent = nullptr);

    void OnLoaded() override;
    void RefreshPage() override;

    // "material_config"(index, count, price, time [, bonus]).
    void OnMaterialConfig(cScriptStack* stack);

    const std::vector<cDeliveryLot>& GetNormalLots() const { return m_normalLots; }
    const std::vector<cDeliveryLot>& GetBonusLots() const { return m_bonusLots; }

protected:
    const std::vector<cDeliveryLot>& GetCurrentLots() const override;
    float GetDuration(const cDeliveryLot& lot) const override { return lot.time * m_timeFactor; }
    bool FinishDelivery(const cDeliveryLot& lot) override;
    void EndDelivery() override;

private:
    void ShowBonusButton(bool show) const;
    // Starts "hide" on the progress objects once; true when no visible one still plays it.
    bool HideProgress();

    std::vector<cDeliveryLot> m_normalLots;
    std::vector<cDeliveryLot> m_bonusLots;
    float m_timeFactor = 1.0f;
    bool m_bonusList = false;
    bool m_hiding = false;
};
