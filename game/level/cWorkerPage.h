#pragma once

#include "game/level/cDeliveryPage.h"

class cScriptStack;

// The game panel's worker page (kind "worker_page"): lot buttons "worker_button_0", "_1", ... configured by the
// level script's "worker_config", which also writes each button's "lot" and "price" texts. The child
// "build_progress" shows a delivery's progress; at its end the level's workers grow by the lot's count and the
// resources panel makes their work cars.
//
// The page registers "worker_config" when made; a later worker page takes it over, and a page that goes takes back
// only its own.
class cWorkerPage : public cDeliveryPage
{
public:
    static constexpr const char* kKind = "worker_page";

    explicit cWorkerPage(std::string name, cGameObject* parent = nullptr);

    void OnLoaded() override;
    void RefreshPage() override;

    // "worker_config"(index, count, price, time).
    void OnWorkerConfig(cScriptStack* stack);

    const std::vector<cDeliveryLot>& GetLots() const { return m_lots; }

protected:
    const std::vector<cDeliveryLot>& GetCurrentLots() const override { return m_lots; }
    bool FinishDelivery(const cDeliveryLot& lot) override;

private:
    std::vector<cDeliveryLot> m_lots;
};
