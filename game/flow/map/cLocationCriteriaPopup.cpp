#include "game/flow/map/cLocationCriteriaPopup.h"

#include "engine/core/text/TextUtils.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/flow/dialogs/FormScene.h"
#include "game/flow/map/cLevelMap.h"
#include "game/progress/cGameState.h"

#include <utility>

namespace {

std::string Trimmed(std::string text)
{
    TrimString(text);
    return text;
}

} // namespace

cLocationCriteriaPopup::cLocationCriteriaPopup(const std::string& name, cGameObject* location, cLevelMap* map)
    : cPopupForm(name, map), m_pMap(map), m_pLocation(location)
{
    if (cSceneTreeHandle(name) && LoadFormScene(*this, name))
    {
        std::vector<cGameObject*> slots;
        if (cGameObject* root = FindChild("root"))
            root->FindNumberedChildren("slot_", slots);
        for (cGameObject* object : slots)
        {
            cSlot slot{object->FindChild("complete_back"), object->FindChild("check"), {}};
            if (cGameObject* criteria = object->FindChild("criteria"))
                slot.rows.assign(criteria->GetChildren().begin(), criteria->GetChildren().end());
            m_slots.push_back(std::move(slot));
        }
    }
    auto& table = map->GetDescriptions();
    if (const auto found = table.find(location->GetName()); found != table.end())
        m_description = found->second;
}

void cLocationCriteriaPopup::UpdatePosition(cGameObject* target)
{
    if (!m_pMap->IsIslandRouteOpen(m_pLocation))
        return;
    cPopupForm::UpdatePosition(target);
    for (size_t i = 0; i < m_slots.size(); ++i)
    {
        const std::string check = m_pLocation->GetPropertyString("check" + std::to_string(i + 1));
        const size_t comma = check.find(',');
        const std::string kind = Trimmed(check.substr(0, comma));
        const std::string argument = comma == std::string::npos ? std::string() : Trimmed(check.substr(comma + 1));
        FillSlot(m_slots[i], kind, argument);
    }
    GetNode().SetWorldMatrix(m_pLocation->GetNode().GetWorldMatrix());
}

void cLocationCriteriaPopup::FillSlot(cSlot& slot, const std::string& kind, const std::string& argument)
{
    bool met = false;
    for (cGameObject* row : slot.rows)
    {
        const bool shown = row->GetName() == kind;
        row->SetVisible(shown);
        if (shown)
            met = FillRow(*row, kind, argument);
    }
    ShowIf(slot.complete, met);
    ShowIf(slot.check, met);
}

bool cLocationCriteriaPopup::FillRow(cGameObject& row, const std::string& kind, const std::string& argument)
{
    if (kind == "building")
    {
        for (cGameObject* type : row.GetChildren())
            type->SetVisible(type->GetName() == argument);
        return IsBuildingUnlocked(argument);
    }
    const cGameState* state = cGameState::GetCurrent();
    // The requirement and the player's figure it is compared with.
    std::pair<int32_t, int32_t> figures = {0, 0};
    if (kind == "money")
        figures = {m_description.m_moneyRequired, state ? state->m_nWealth : 0};
    else if (kind == "people")
        figures = {m_description.m_tourist, state ? state->m_nPeopleTotal : 0};
    else if (kind == "income")
        figures = {m_description.m_income, state ? state->m_nIncomeTotal : 0};
    const auto [required, have] = figures;
    if (cGameObject* text = row.FindChild("text"))
        text->SetProperty("text", std::to_string(required));
    return required < have;
}
