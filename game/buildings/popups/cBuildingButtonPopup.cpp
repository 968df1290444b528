/*
 * Builds a construction button's pop-up from its scene and fills in the type's needs once. Each
 * frame while shown, it follows its button and marks the needs the current ledger falls short of.
 * For subclasses with an info panel, showing the pop-up makes it the class's current one and fills
 * the panel. Hiding clears the panel only while the pop-up is still current, so a later pop-up's
 * panel survives an earlier one's hide.
 */
#include "game/buildings/popups/cBuildingButtonPopup.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/progress/cGameState.h"

namespace {

// The pop-up sits above its button.
const cVector3 kOffset{0.0f, 56.0f, 0.0f};

} // namespace

cBuildingButtonPopup::cBuildingButtonPopup(const std::string& typeName, const std::string& scene, cGameObject* parent,
                                           cGameObject* infoPanel)
    : cPopupForm(typeName, parent), m_pInfo(infoPanel)
{
    if (!BuildFormFromScene(*this, scene))
        LOG_ERROR("The pop-up of \"%s\" needs the scene \"%s\", which is missing", typeName.c_str(), scene.c_str());
    // Depth, anchor kind and offset are set once here; cPopupForm uses them when it places the
    // pop-up over its target.
    GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(0.0f, 0.0f, kDepth)));
    SetAnchorKind(ANCHOR_MAX_Y);
    SetExtraOffset(kOffset);
    // An unknown type leaves both needs at 0, shown as "0".
    if (const cBuildingType* type = cBuildingLibrary::GetInstance()->FindBuildingType(typeName))
    {
        m_materials = type->m_materials;
        m_workers = type->m_worker;
    }
    else
        LOG_WARNING("The pop-up of \"%s\" finds no such building type: it shows no needs", typeName.c_str());
    if (cGameObject* name = FindByPath("back/name"))
        name->SetProperty("text_id", typeName);
    if (cGameObject* materials = FindByPath("back/m"))
        materials->SetProperty("text", std::to_string(m_materials));
    if (cGameObject* workers = FindByPath("back/w"))
        workers->SetProperty("text", std::to_string(m_workers));
    if (m_pInfo)
        m_pInfo->SetVisible(false);
}

void cBuildingButtonPopup::UpdatePosition(cGameObject* target)
{
    m_pTarget = target;
    cPopupForm::UpdatePosition(target);
    cServiceSlot<cBuildingButtonPopup>* current = CurrentOfClass();
    // Pop-ups without an info panel or a class slot stop here, after the base placement.
    if (!m_pInfo || !current)
        return;
    current->Set(this);
    m_pInfo->SetVisible(true);
    if (cGameObject* name = m_pInfo->FindChild("name"))
        name->SetProperty("text_id", GetBuildingType());
    FillInfo(*m_pInfo);
}

void cBuildingButtonPopup::ShowShortage(const char* line, const char* sign, bool shortShown)
{
    if (cGameObject* text = FindByPath(std::string("back/") + line))
        text->SetProperty("font_id", shortShown ? kShortFont : kNormalFont);
    if (cGameObject* mark = FindByPath(std::string("back/") + sign))
        mark->SetVisible(shortShown);
}

void cBuildingButtonPopup::Update(float dt)
{
    cPopupForm::Update(dt);
    if (GetState() == STATE_HIDDEN || GetState() == STATE_CLOSED)
        return;
    FollowTarget(m_pTarget);
    // Example: a type needing 3 workers with 2 in the ledger shows "w" in font "31" and makes
    // "no_worker" visible; at 3 or more the line is back to "29" and the sign is hidden.
    ShowShortage("w", "no_worker", cGameState::GetCurrentLedgerValue(cLedger::eItem::Workers) < m_workers);
    ShowShortage("m", "no_material", cGameState::GetCurrentLedgerValue(cLedger::eItem::Materials) < m_materials);
}

void cBuildingButtonPopup::Hide()
{
    cPopupForm::Hide();
    m_pTarget = nullptr;
    cServiceSlot<cBuildingButtonPopup>* current = CurrentOfClass();
    // Only the class's current pop-up hides the panel and clears the slot.
    if (!current || current->Find() != this)
        return;
    if (m_pInfo)
        m_pInfo->SetVisible(false);
    current->Reset();
}
