/*
 * Builds one of the cost pop-ups from a variant table giving its scene, its depth and which
 * children of the scene's "hotel_button_popup" hold the values. The setters write a number into a
 * line and switch it to the shortage font when the current ledger has less. The repair setters act
 * only on REPAIR and the upgrade ones only on UPGRADE, the only variant with shortage signs. While
 * shown, the pop-up follows the target passed to UpdatePosition.
 */
#include "game/buildings/popups/cCostPopup.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "game/progress/cGameState.h"

namespace {

struct cVariantInfo
{
    const char* scene;
    // The value lines in order, and the signs of the upgrade's lines.
    const char* first;
    const char* second;
    const char* firstSign;
    const char* secondSign;
    float depth;
};

// Indexed by eVariant, so the rows keep that enum's order; a null name means the variant has no
// such line. Repair lists workers first, upgrade lists materials first.
const cVariantInfo kVariants[] = {
    {"buy_popup", "cost", nullptr, nullptr, nullptr, -1250.0f},
    {"sell_popup", "cost", nullptr, nullptr, nullptr, -1250.0f},
    {"demolish_popup", "cost", nullptr, nullptr, nullptr, -1250.0f},
    {"repair_popup", "w", "m", nullptr, nullptr, -1200.0f},
    {"upgrade_popup", "m", "w", "no_material", "no_worker", -1250.0f},
};

cGameObject* FindLine(const cGameObject* lines, const char* name)
{
    // Tolerates a missing container or an unused line name by returning null, which the setters
    // then skip.
    return lines && name ? lines->FindChild(name) : nullptr;
}

} // namespace

const char* cCostPopup::SceneOf(eVariant variant)
{
    return kVariants[variant].scene;
}

cCostPopup::cCostPopup(eVariant variant, const std::string& name, cGameObject* parent)
    : cPopupForm(name, parent), m_variant(variant)
{
    const cVariantInfo& info = kVariants[variant];
    const bool built = BuildFormFromScene(*this, info.scene);
    // The depth is set before the build check, so even a pop-up without its scene sits at its
    // variant's depth.
    GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(0.0f, 0.0f, info.depth)));
    if (!built)
    {
        LOG_ERROR("The cost pop-up \"%s\" needs the scene \"%s\", which is missing: it shows no costs", name.c_str(),
                  info.scene);
        return;
    }
    const cGameObject* lines = FindChild("hotel_button_popup");
    if (!lines)
        LOG_ERROR("The scene \"%s\" has no \"hotel_button_popup\": its pop-up shows no costs", info.scene);
    m_pFirst = FindLine(lines, info.first);
    m_pSecond = FindLine(lines, info.second);
    m_pFirstSign = FindLine(lines, info.firstSign);
    m_pSecondSign = FindLine(lines, info.secondSign);
}

void cCostPopup::UpdatePosition(cGameObject* target)
{
    m_pTarget = target;
    cPopupForm::UpdatePosition(target);
}

void cCostPopup::Update(float dt)
{
    cPopupForm::Update(dt);
    if (GetState() != STATE_HIDDEN && GetState() != STATE_CLOSED)
        FollowTarget(m_pTarget);
}

void cCostPopup::Hide()
{
    cPopupForm::Hide();
    m_pTarget = nullptr;
}

void cCostPopup::SetLine(cGameObject* line, int32_t value, bool shortShown)
{
    if (!line)
        return;
    line->SetProperty("text", std::to_string(value));
    line->SetProperty("font_id", shortShown ? kShortFont : kNormalFont);
}

void cCostPopup::SetValue(int32_t value)
{
    // Only the text changes; the font stays as the last setter left it.
    if (m_pFirst)
        m_pFirst->SetProperty("text", std::to_string(value));
}

void cCostPopup::SetPrice(int32_t price)
{
    // Example: a price of 500 with 420 money shows "500" in the shortage font; with 500 or more it
    // uses the normal font.
    SetLine(m_pFirst, price, cGameState::GetCurrentLedgerValue(cLedger::eItem::Money) < price);
}

void cCostPopup::SetRepairMaterials(int32_t materials)
{
    if (m_variant != REPAIR)
        return;
    SetLine(m_pSecond, materials, cGameState::GetCurrentLedgerValue(cLedger::eItem::Materials) < materials);
}

void cCostPopup::SetRepairWorkers(int32_t workers)
{
    if (m_variant != REPAIR)
        return;
    SetLine(m_pFirst, workers, cGameState::GetCurrentLedgerValue(cLedger::eItem::Workers) < workers);
}

void cCostPopup::SetSigned(cGameObject* line, cGameObject* sign, int32_t value, int32_t have)
{
    // Both the line and its sign must exist, or nothing changes.
    if (m_variant != UPGRADE || !line || !sign)
        return;
    SetLine(line, value, have < value);
    sign->SetVisible(have < value);
}

void cCostPopup::SetUpgradeMaterials(int32_t materials)
{
    SetSigned(m_pFirst, m_pFirstSign, materials, cGameState::GetCurrentLedgerValue(cLedger::eItem::Materials));
}

void cCostPopup::SetUpgradeWorkers(int32_t workers)
{
    SetSigned(m_pSecond, m_pSecondSign, workers, cGameState::GetCurrentLedgerValue(cLedger::eItem::Workers));
}
