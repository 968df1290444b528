#pragma once

#include "engine/forms/popups/cPopupForm.h"

#include <string>

// The price bubble of the research lab's "buy" button ("research_buy_bubble", scene "research_buy_bubble"): the
// price of the research the lab hands it, in the shortage font while the player has fewer research points. It is
// not placed for a research that is done, unknown or not yet open.
class cResearchPopup : public cPopupForm
{
public:
    static constexpr const char* kName = "research_buy_bubble";
    static constexpr const char* kShortFont = "31";
    static constexpr const char* kNormalFont = "29";

    explicit cResearchPopup(cGameObject* parent);

    void SetResearch(const std::string& key) { m_research = key; }
    const std::string& GetResearch() const { return m_research; }
    void UpdatePosition(cGameObject* target) override;

private:
    std::string m_research;
    cGameObject* m_pTime = nullptr;
    cGameObject* m_pMoney = nullptr;
    cGameObject* m_pNoMoney = nullptr;
};
