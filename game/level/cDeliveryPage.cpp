/*
 * Runs the delivery shared by the material and worker pages. A click on a lot pays its price and
 * starts one delivery. Each positive update step adds to the elapsed time and moves the progress
 * objects by elapsed over the derived page's duration. At the end, if the derived page accepts it,
 * the end sound plays and the page goes back to idle. m_delivery (-1 when idle) and m_elapsed
 * carry the running delivery between updates. A shared map remembers which page registered each
 * configuration function last, so only that page unregisters it.
 */
#include "game/level/cDeliveryPage.h"

#include "engine/core/cLogger.h"
#include "engine/core/script/cScriptServer.h"
#include "engine/core/script/cScriptStack.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "game/buildings/cGamePanelService.h"
#include "game/buildings/panel/cResourcePanelPart.h"
#include "game/progress/GameLimits.h"
#include "game/progress/ScriptNumbers.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <map>

namespace {

// The page each configuration function was registered for last.
std::map<std::string, cDeliveryPage*>& ConfigOwners()
{
    // One map for every page, keyed by function name: a later registration of the same name
    // overwrites the earlier page's entry.
    static std::map<std::string, cDeliveryPage*> owners;
    return owners;
}

} // namespace

cDeliveryPage::cDeliveryPage(std::string name, cGameObject* parent, std::string startSound)
    : cGameGeometry(std::move(name), parent), m_startSound(std::move(startSound))
{
}

cDeliveryPage::~cDeliveryPage()
{
    const auto owner = ConfigOwners().find(m_configFunction);
    // A page whose name was later taken over returns here, so the function stays registered for
    // the page that owns it now.
    if (owner == ConfigOwners().end() || owner->second != this)
        return;
    ConfigOwners().erase(owner);
    // Unregisters only while the script server still exists.
    if (cScriptServer::IsCreated())
        cScriptServer::GetInstance()->RegisterFunction(m_configFunction, cFunctorRef());
}

void cDeliveryPage::RegisterConfigFunction(const char* name, const cFunctorRef& handler)
{
    m_configFunction = name;
    cScriptServer::GetInstance()->RegisterFunction(name, handler);
    ConfigOwners()[name] = this;
}

void cDeliveryPage::CollectButtons(const char* prefix)
{
    m_buttons.clear();
    FindNumberedChildren(prefix, m_buttons, 0);
    // The progress objects are cleared together with the buttons, so the derived page has to add
    // them again through AddProgress after each collection.
    m_progress.clear();
}

void cDeliveryPage::BindButtons()
{
    for (cGameObject* button : m_buttons)
        button->SetEventHandler("on_click", MakeFunctor(this, &cDeliveryPage::OnLotClick));
}

void cDeliveryPage::AddProgress(cGameObject* object, const char* path)
{
    if (object)
        m_progress.push_back(object);
    else
        LOG_ERROR("The page \"%s\" finds no \"%s\": that progress display is left out", GetName().c_str(), path);
}

std::optional<cDeliveryPage::cLotConfig> cDeliveryPage::ReadLotConfig(const cScriptStack& stack,
                                                                       const cIntRange& counts) const
{
    const int32_t index = stack.IntAt(1);
    // A negative index, or one past the last button, gives nothing and is not logged.
    if (index < 0 || size_t(index) >= m_buttons.size())
        return std::nullopt;
    constexpr const char* kKept = "the lot stays as it was";
    // Each number is read only if the one before it passed. A count out of range leaves the price
    // and the time unread, so only the first bad number is reported.
    const std::optional<int32_t> count = ScriptInt(stack, 2, counts, kKept);
    const std::optional<int32_t> price = count ? ScriptInt(stack, 3, GameLimits::kMoney, kKept) : std::nullopt;
    const std::optional<float> time = price ? ScriptFloat(stack, 4, GameLimits::kSeconds, kKept) : std::nullopt;
    if (!time)
        return std::nullopt;
    return cLotConfig{size_t(index), cDeliveryLot{*count, *price, *time}};
}

void cDeliveryPage::WriteLotTexts(cGameObject& button, const cDeliveryLot& lot)
{
    if (cGameObject* count = button.FindChild("lot"))
        count->SetProperty("text", 'x' + std::to_string(lot.count));
    if (cGameObject* price = button.FindChild("price"))
        price->SetProperty("text", std::to_string(lot.price));
}

void cDeliveryPage::PlayPageSound(const std::string& sound)
{
    GetSceneManager()->GetSound().PlaySound(sound, false, 0.0f, 1.0f);
}

void cDeliveryPage::EnableAffordableButtons() const
{
    const int32_t money = cGameState::GetCurrentLedgerValue(cLedger::eItem::Money);
    const std::vector<cDeliveryLot>& lots = GetCurrentLots();
    // Stops at the shorter of buttons and lots; buttons past the last lot keep whatever enabled
    // state they had.
    for (size_t i = 0; i < m_buttons.size() && i < lots.size(); ++i)
        m_buttons[i]->SetEnabled(money >= lots[i].price);
}

void cDeliveryPage::ShowButtons(bool show) const
{
    for (cGameObject* button : m_buttons)
        button->SetVisible(show);
}

void cDeliveryPage::ShowProgress(bool show) const
{
    for (cGameObject* progress : m_progress)
        progress->SetVisible(show);
}

void cDeliveryPage::ResetPage()
{
    EndDelivery();
}

void cDeliveryPage::EndDelivery()
{
    ShowButtons(true);
    ShowProgress(false);
    m_delivery = -1;
}

// The money is checked at the click, not at the last refresh, and a lot dearer than the money left does
// not start (the button may still show enabled from a refresh before the money went).
void cDeliveryPage::OnLotClick(cGameObject* clicked)
{
    const auto it = std::find(m_buttons.begin(), m_buttons.end(), clicked);
    // Clicks from objects that are not lot buttons, and any click while a delivery runs, are
    // ignored.
    if (it == m_buttons.end() || m_delivery >= 0)
        return;
    const size_t index = size_t(it - m_buttons.begin());
    const std::vector<cDeliveryLot>& lots = GetCurrentLots();
    cGamePanelService& panel = GetGamePanelService();
    // A lot past the current lots, or one the money no longer covers, changes nothing: no money is
    // spent and no delivery starts.
    if (index >= lots.size() || !panel.GetResources().SpendMoney(lots[index].price))
        return;
    ShowButtons(false);
    m_delivery = int32_t(index);
    m_elapsed = 0.0f;
    for (cGameObject* progress : m_progress)
    {
        // The "build" animation and motion are started and stopped at once, so AdvanceDelivery can
        // then set their time directly.
        progress->PlayAnimation("build");
        progress->StopAnimation();
        progress->PlayMotion("build");
        progress->StopMotion();
        progress->SetVisible(true);
    }
    PlayPageSound(m_startSound);
    panel.SetFrozen(false);
}

void cDeliveryPage::Update(float dt)
{
    // A negative step only requests a refresh; no time passes for the delivery.
    if (dt < 0.0f)
    {
        RefreshPage();
        return;
    }
    if (IsVisible())
        cGameGeometry::Update(dt);
    // A zero step advances nothing.
    if (m_delivery >= 0 && dt > 0.0f)
        AdvanceDelivery(dt);
}

void cDeliveryPage::AdvanceDelivery(float dt)
{
    const std::vector<cDeliveryLot>& lots = GetCurrentLots();
    // If the lots shrank below the running index, the delivery ends without FinishDelivery, and
    // the money already paid stays paid.
    if (size_t(m_delivery) >= lots.size())
    {
        EndDelivery();
        return;
    }
    const cDeliveryLot& lot = lots[size_t(m_delivery)];
    m_elapsed += dt;
    const float duration = GetDuration(lot);
    // A lot of no time is done at the first step.
    const float progress = duration > 0.0f ? std::clamp(m_elapsed / duration, 0.0f, 1.0f) : 1.0f;
    if (progress < 1.0f)
    {
        for (cGameObject* object : m_progress)
        {
            object->SetAnimationTimeNormalized(progress);
            object->SetMotionTimeByName("build", progress * object->GetMotionLength());
        }
        return;
    }
    // While FinishDelivery refuses, m_delivery stays set and m_elapsed keeps growing, so the
    // progress stays at 1 and the end is asked for again on the next step.
    if (!FinishDelivery(lot))
        return;
    PlayPageSound(kEndSound);
    EndDelivery();
}
