#pragma once

#include "engine/forms/popups/cPopupForm.h"

#include <cstdint>
#include <string>

struct cCompiledSceneNode;

// The pop-up over a research item of the research lab: what the research gives, its price, how long it takes and
// whether a research runs. Four kinds, by what the research opens: a bonus (no building), a hotel level, an income
// building, a rating building; each kind is made by its own Show function from the item's name (the pop-up's
// name), the lab scene's node of its kind and a parent. The figures are read once, at construction, from the
// research table and the building library (zero for what they do not hold, logged); the running research is read
// each frame from the current game state.
class cResearchInfoPopup : public cPopupForm
{
public:
    enum eKind
    {
        KIND_BONUS,
        KIND_HOTEL,
        KIND_INCOME,
        KIND_RATING,
    };

    static cResearchInfoPopup* ShowBonus(const std::string& item, const cCompiledSceneNode* node, cGameObject* parent);
    static cResearchInfoPopup* ShowHotel(const std::string& item, const cCompiledSceneNode* node, cGameObject* parent);
    static cResearchInfoPopup* ShowIncome(const std::string& item, const cCompiledSceneNode* node, cGameObject* parent);
    static cResearchInfoPopup* ShowRating(const std::string& item, const cCompiledSceneNode* node, cGameObject* parent);

    cResearchInfoPopup(eKind kind, const std::string& item, const cCompiledSceneNode* node, cGameObject* parent);

    // Follows the research item and fills the texts; again every frame while shown.
    void UpdatePosition(cGameObject* target) override;
    void Update(float dt) override;
    void Hide() override;

    eKind GetKind() const { return m_kind; }

private:
    void ReadFigures();
    void Fill();
    void ShowRunningResearch();
    void SetChildText(const char* child, const std::string& text);

    eKind m_kind;
    cGameObject* m_pTarget = nullptr;
    float m_time = 0.0f;
    int32_t m_cost = 0;
    // The kind's figures as shown: income and places of a hotel level, the income of an income building, the
    // people of a rating building.
    std::string m_income;
    std::string m_places;
    std::string m_people;
};

// Minutes ":" seconds, two digits each at least, in the object's "text", which shows; at an hour or more the
// object hides. The level's resources panel writes its clock the same way.
void SetResearchTimeText(float seconds, cGameObject* object);
