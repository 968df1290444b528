/*
 * Builds a location's requirement pop-up from the scene named after the pop-up and records each
 * numbered slot's marks and criteria rows. It also stores the window's scene layout once, so later
 * resizing always starts from the scene's own poses. Each UpdatePosition reads the location's
 * "check1", "check2", ... properties, fills or hides the matching slot, shrinks the frame to the
 * number of slots shown, and places the window beside the location. The location's description is
 * copied from the map's table at construction, so later changes to that table do not reach the
 * pop-up.
 */
#include "game/flow/map/cLocationCriteriaPopup.h"

#include "engine/core/text/TextUtils.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/flow/dialogs/FormScene.h"
#include "game/flow/map/cLevelMap.h"
#include "game/progress/cGameState.h"

#include <algorithm>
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
    // With no scene resource or a failed load, there are no slots and m_pWindow stays null, so
    // UpdatePosition only moves the pop-up's node. Both location and map are dereferenced below
    // without checks and must be non-null.
    if (cSceneTreeHandle(name) && LoadFormScene(*this, name))
    {
        std::vector<cGameObject*> slots;
        if (cGameObject* root = FindChild("root"))
            root->FindNumberedChildren("slot_", slots);
        for (cGameObject* object : slots)
        {
            // The members are in cSlot's order: "complete_back" is the complete mark, then the
            // check mark, then the rows, then the slot object. The rows are every child of
            // "criteria".
            cSlot slot{object->FindChild("complete_back"), object->FindChild("check"), {}, object};
            if (cGameObject* criteria = object->FindChild("criteria"))
                slot.rows.assign(criteria->GetChildren().begin(), criteria->GetChildren().end());
            m_slots.push_back(std::move(slot));
        }
        TakeWindowLayout(slots);
    }
    auto& table = map->GetDescriptions();
    // A location missing from the table keeps a default description.
    if (const auto found = table.find(location->GetName()); found != table.end())
        m_description = found->second;
}

void cLocationCriteriaPopup::TakeWindowLayout(const std::vector<cGameObject*>& slots)
{
    m_pWindow = FindChild("root");
    if (!m_pWindow)
        return;
    m_windowX = m_pWindow->GetNode().GetLocalMatrix().GetTranslation().x;
    for (const char* part : {"frame", "back"})
        if (cGameObject* object = m_pWindow->FindChild(part))
            m_frameParts.emplace_back(object, object->GetNode().GetLocalMatrix());
    if (slots.size() >= 2)
        m_slotSpacing = slots[0]->GetNode().GetLocalMatrix().GetTranslation().y -
                        slots[1]->GetNode().GetLocalMatrix().GetTranslation().y;
}

void cLocationCriteriaPopup::UpdatePosition(cGameObject* target)
{
    // While the island route is closed, nothing is placed or filled.
    if (!m_pMap->IsIslandRouteOpen(m_pLocation))
        return;
    cPopupForm::UpdatePosition(target);
    size_t shown = 0;
    for (size_t i = 0; i < m_slots.size(); ++i)
    {
        // Slot i reads "check" followed by i+1, so slot_0 takes "check1". An empty property hides
        // the slot and does not count it as shown.
        const std::string check = m_pLocation->GetPropertyString("check" + std::to_string(i + 1));
        ShowIf(m_slots[i].object, !check.empty());
        if (check.empty())
            continue;
        ++shown;
        // "building, X" splits into kind "building" and argument "X", both trimmed. "money" has no
        // comma, so its argument is empty.
        const size_t comma = check.find(',');
        const std::string kind = Trimmed(check.substr(0, comma));
        const std::string argument = comma == std::string::npos ? std::string() : Trimmed(check.substr(comma + 1));
        FillSlot(m_slots[i], kind, argument);
    }
    FitWindow(shown);
    // The pop-up takes the location's world pose first, and PlaceWindowBesideLocation then moves
    // only the window inside it.
    GetNode().SetWorldMatrix(m_pLocation->GetNode().GetWorldMatrix());
    PlaceWindowBesideLocation();
}

void cLocationCriteriaPopup::FitWindow(size_t shown)
{
    // The cut is the spacing times the number of slots not shown. Example: 4 slots, 2 shown and a
    // spacing of 40 give a cut of 80. A shown count above the slot count is clamped, giving 0.
    const float cut = m_slotSpacing * float(m_slots.size() - std::min(shown, m_slots.size()));
    for (auto& [part, scenePose] : m_frameParts)
    {
        // The part is a unit quad scaled to its size: its height loses the cut and its top edge stays.
        cMatrix pose = scenePose;
        // Every call starts from the scene pose, so repeated updates do not add up. Example:
        // height 200 with a cut of 80 gives 120, and the centre rises by 40, so the top edge stays
        // at the centre plus 100. A cut larger than the height clamps it to 0.
        const float height = std::max(pose.m[1][1] - cut, 0.0f);
        pose.m[3][1] += (pose.m[1][1] - height) / 2.0f;
        pose.m[1][1] = height;
        part->GetNode().SetLocalMatrix(pose);
    }
}

// Where the window would cross the screen's right edge, it stands as far left of the location instead; the
// frame's width is the window's.
void cLocationCriteriaPopup::PlaceWindowBesideLocation()
{
    if (!m_pWindow)
        return;
    // The first frame part's x scale is taken as the window's width. With no frame parts the half
    // width is 0.
    const float halfWidth = m_frameParts.empty() ? 0.0f : m_frameParts.front().second.m[0][0] / 2.0f;
    const float locationX = m_pLocation->GetNode().GetWorldPosition().x;
    const cBoundingBox& screen = GetScreenBox();
    // An empty screen box always counts as fitting. Example: location at x 700, window offset 150
    // and half width 100 reach 950. Past a screen edge at 900, the window moves to x -150.
    const bool fitsRight = screen.IsEmpty() || locationX + m_windowX + halfWidth <= screen.m_max.x;
    cMatrix pose = m_pWindow->GetNode().GetLocalMatrix();
    pose.m[3][0] = fitsRight ? m_windowX : -m_windowX;
    m_pWindow->GetNode().SetLocalMatrix(pose);
}

void cLocationCriteriaPopup::FillSlot(cSlot& slot, const std::string& kind, const std::string& argument)
{
    bool met = false;
    // Only rows named exactly like the kind show. If no row matches, the requirement stays unmet
    // and both marks hide.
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
        // Only the child named after the building type shows. The requirement is met once that
        // type is unlocked.
        for (cGameObject* type : row.GetChildren())
            type->SetVisible(type->GetName() == argument);
        return IsBuildingUnlocked(argument);
    }
    const cGameState* state = cGameState::GetCurrent();
    // The requirement and the player's figure it is compared with.
    std::pair<int32_t, int32_t> figures = {0, 0};
    // An unknown kind keeps {0, 0}, so its row shows "0" and is never met.
    if (kind == "money")
        figures = {m_description.m_moneyRequired, state ? state->GetPurse().GetWealth() : 0};
    else if (kind == "people")
        figures = {m_description.m_tourist, state ? state->m_nPeopleTotal : 0};
    else if (kind == "income")
        figures = {m_description.m_income, state ? state->m_nIncomeTotal : 0};
    const auto [required, have] = figures;
    if (cGameObject* text = row.FindChild("text"))
        text->SetProperty("text", std::to_string(required));
    return required < have;
}
