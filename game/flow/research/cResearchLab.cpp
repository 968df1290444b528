/*
 * A modal form for the research lab, built from its scene, whose items under "back" are named by
 * research keys. Clicking an item calls StartResearch; the "buy" button calls FinishResearchNow.
 * Refresh sets each item's visibility, enabled state and markers from its prerequisites, whether
 * it is done, and the cached m_shownPoints. Update runs every frame: it refreshes when the balance
 * changes, and it shows or hides the running research's progress. Appearing and disappearing wait
 * for m_pEffectForm's fade, which IsFading ends once the form reaches its working state.
 */
#include "game/flow/research/cResearchLab.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/popups/cHintController.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneTreeResource.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/popups/cResearchInfoPopup.h"
#include "game/flow/panels/cGlobalPanel.h"
#include "game/flow/research/ResearchRules.h"
#include "game/flow/research/ResearchScreens.h"
#include "game/flow/research/cResearchPopup.h"
#include "game/progress/cGameState.h"

namespace {

// Above the lab's items.
constexpr int32_t kEffectSort = 10;
// Template nodes for the hint pop-ups; SetupParts hides them so that they never show in the lab
// itself.
const char* const kInfoObjects[] = {"raiting_info", "hotel_info", "bonus_info", "income_info"};

using PopupMaker = cResearchInfoPopup* (*)(const std::string&, const cCompiledSceneNode*, cGameObject*);

// Links an item's "hint" property to the scene node of its pop-up template and to the function
// that builds the pop-up.
struct cHintKind
{
    const char* hint;
    const char* node;
    PopupMaker make;
};

const cHintKind kHintKinds[] = {
    {"raiting", "raiting_info", &cResearchInfoPopup::ShowRating},
    {"income", "income_info", &cResearchInfoPopup::ShowIncome},
    {"hotel", "hotel_info", &cResearchInfoPopup::ShowHotel},
    {"bonus", "bonus_info", &cResearchInfoPopup::ShowBonus},
};

// Null for an unknown hint; SetupItem logs that case and gives the item no pop-up.
const cHintKind* FindHintKind(const std::string& hint)
{
    for (const cHintKind& kind : kHintKinds)
        if (hint == kind.hint)
            return &kind;
    return nullptr;
}

// Creates the object from the root of the named scene under parent and hides it; null when the
// scene is missing (logged) or when creation yields nothing.
cGameObject* BuildHidden(const char* sceneName, const char* name, cGameObject* parent)
{
    const cSceneTreeHandle scene(sceneName);
    if (!scene || !scene->GetScene())
    {
        LOG_ERROR("The research lab needs the scene \"%s\" for \"%s\", which is missing", sceneName, name);
        return nullptr;
    }
    cGameObject* object = GetSceneManager()->CreateNamedObjectFromNode(&scene->GetScene()->GetRoot(), name, parent);
    if (object)
        object->SetVisible(false);
    return object;
}

const ResearchTable& Researches()
{
    return cBuildingLibrary::GetInstance()->GetResearches();
}

// The pop-up's anchor becomes the item's own box at the item's scale: where the screen's top sends the pop-up to
// the item's side, it then stands beside the item instead of over half of it.
void AnchorOnItem(cPopupForm& popup, cGameObject& item)
{
    // The hierarchy is updated first so that the world matrix read below is current.
    item.PrepareTree();
    item.UpdateHierarchy(true, false);
    cBoundingBox box = item.GetNode().GetLocalBox();
    cMatrix scale = item.GetNode().GetWorldMatrix();
    // With the translation zeroed, the matrix keeps the item's scale but leaves the box around the
    // item's own origin.
    scale.SetTranslation(cVector3(0.0f, 0.0f, 0.0f));
    box.Transform(scale);
    popup.SetAnchorBox(box);
}

// Where the lab's header strip ("header") ends below, in the logical screen; below 0 when the scene has none.
float HeaderBottom(cGameObject& lab)
{
    cGameObject* header = lab.FindChild("header");
    if (!header)
        return -1.0f;
    header->PrepareTree();
    header->UpdateHierarchy(true, false);
    const cBoundingBox box = header->GetNode().GetWorldBox();
    // The box's lowest y counts as the header's bottom edge; an empty box counts as no header.
    return box.IsEmpty() ? -1.0f : box.m_min.y;
}

} // namespace

cResearchLab::cResearchLab(cGameObject* parent) : cModalForm(kName)
{
    // SetupParts runs only on a built scene; the later methods test each part they use before
    // touching it.
    if (BuildFormFromScene(*this, kScene))
        SetupParts();
    else
        LOG_ERROR("The research lab's scene \"%s\" is missing: the lab shows nothing", kScene);
    // Queued even when empty: the scene owns it from then on.
    if (parent)
        GetSceneManager()->QueueReparent(this, parent);
}

void cResearchLab::SetupParts()
{
    // The hint controller must exist before SetupItems and the "buy" entry register targets with
    // it. A show delay of 0 makes the pop-ups appear at once.
    m_pHints = new cHintController("hints", this);
    m_pHints->SetShowDelay(0.0f);
    m_pBack = FindChild("back");
    m_pPoints = m_pBack ? m_pBack->FindChild("rp") : nullptr;
    m_pProgress = m_pBack ? m_pBack->FindChild("research_progress") : nullptr;
    m_pPriceBubble = new cResearchPopup(this);
    // Measured before SetupItems, because SetupItem uses this value as each pop-up's top offset.
    m_headerBottom = HeaderBottom(*this);
    for (const char* info : kInfoObjects)
        SetChildVisible(this, info, false);
    SetupItems();
    m_pBuy = FindChild("buy");
    if (m_pBuy)
    {
        m_pBuy->SetEventHandler("on_click", MakeFunctor(this, &cResearchLab::OnBuyClick));
        cHintEntry entry;
        entry.target = m_pBuy;
        entry.fixedPopup = m_pPriceBubble;
        m_pHints->AddTarget(entry);
    }
    else
        LOG_ERROR("The research lab's scene \"%s\" has no \"buy\": a running research cannot be finished", kScene);
    GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(0.0f, 0.0f, kDepth)));
    SetChildEventHandler("back/back", "on_click", MakeFunctor(this, &cResearchLab::OnBackClick));
    // Copied so that ShowPictures can show only the picture named after the running research.
    if (cGameObject* pictures = FindChild("pictures"))
        m_pictures.assign(pictures->GetChildren().begin(), pictures->GetChildren().end());
    m_pTime = FindByPath("back/time");
    m_pName = FindByPath("back/name");
    m_pLeft = FindByPath("back/left");
}

void cResearchLab::SetupItems()
{
    if (!m_pBack)
    {
        LOG_ERROR("The research lab's scene \"%s\" has no \"back\": it offers no research", kScene);
        return;
    }
    // The children found now are the items; the lab adds its own parts under them.
    const std::vector<cGameObject*> items(m_pBack->GetChildren().begin(), m_pBack->GetChildren().end());
    for (cGameObject* item : items)
        SetupItem(*item);
}

void cResearchLab::SetupItem(cGameObject& item)
{
    // Every item shares this one handler; OnResearchClick takes the item's name as the research
    // key.
    item.SetEventHandler("on_click", MakeFunctor(this, &cResearchLab::OnResearchClick));
    // Shown by the purchase that plays it.
    if (cGameObject* effect = BuildHidden("research_sfx", "effect", &item))
        effect->SetSortRecursive(kEffectSort);
    const std::string hint = item.GetPropertyString("hint");
    if (hint.empty())
        return;
    const cHintKind* kind = FindHintKind(hint);
    if (!kind)
    {
        LOG_ERROR("The research item \"%s\" has the unknown hint \"%s\": it gets no pop-up", item.GetName().c_str(),
                  hint.c_str());
        return;
    }
    // Bonus items get the small variants of the marker scenes; every other hint kind gets the big
    // ones.
    const bool bonus = hint == "bonus";
    BuildHidden(bonus ? "no_stars" : "no_stars_big", "no_stars", &item);
    BuildHidden(bonus ? "research_available_sfx" : "research_available_big_sfx", "avail", &item);
    const cSceneTreeHandle scene(kScene);
    // The template is looked up as "<lab scene>/<node>"; a missing scene still hands the maker a
    // null node.
    const cCompiledSceneNode* node =
        scene && scene->GetScene() ? scene->GetScene()->FindNode(std::string(kScene) + "/" + kind->node) : nullptr;
    cHintEntry entry;
    entry.target = &item;
    cResearchInfoPopup* popup = kind->make(item.GetName(), node, m_pHints);
    AnchorOnItem(*popup, item);
    // Over the top rows the screen's edge alone would let the pop-up cover the header: the lab's title and the
    // player's research points. The header's lower edge is the pop-up's top instead, which sends it to the item's
    // side and down from there.
    popup->SetOffsets(-1.0f, -1.0f, -1.0f, m_headerBottom);
    entry.fixedPopup = popup;
    m_pHints->AddTarget(entry);
}

cGameObject* cResearchLab::GetItem(const std::string& key) const
{
    return m_pBack ? m_pBack->FindChild(key) : nullptr;
}

bool cResearchLab::OnInput()
{
    // While the quests or a dialog hold the lab, this returns true and cModalForm never sees the
    // input.
    if (IsResearchInputBlocked())
        return true;
    return cModalForm::OnInput();
}

void cResearchLab::Show()
{
    // The progress, the buy button and the time-left text start hidden; Update shows them once it
    // finds a running research.
    cModalForm::Show();
    Refresh();
    if (m_pProgress)
        m_pProgress->SetVisible(false);
    if (m_pBuy)
        m_pBuy->SetVisible(false);
    if (m_pLeft)
        m_pLeft->SetVisible(false);
    // Only the research's progress moves the "income" animation.
    PlayAnimation("income");
    StopAnimation();
    ShowPictures("");
    // The effect form's fade plays first; UpdateAppear keeps the lab invisible until the fade has
    // finished appearing.
    if (m_pEffectForm)
        m_pEffectForm->Show();
    PlayAnimation("main");
    PlayMotion("main");
}

void cResearchLab::Hide()
{
    cModalForm::Hide();
    // The effect form plays again, so UpdateDisappear waits for its fade before the form
    // disappears.
    if (m_pEffectForm)
        m_pEffectForm->Show();
}

bool cResearchLab::IsFading()
{
    if (!m_pEffectForm)
        return false;
    if (m_pEffectForm->GetState() == STATE_APPEAR)
        return true;
    // Hiding the form once it reaches its working state ends the fade, so later calls report
    // false.
    if (m_pEffectForm->GetState() == STATE_WORKING)
        m_pEffectForm->Hide();
    return false;
}

bool cResearchLab::UpdateAppear(float dt)
{
    // Read before IsFading, which hides a working effect form and so changes its state.
    const bool wasDark = m_pEffectForm && m_pEffectForm->GetState() == STATE_WORKING;
    if (IsFading())
    {
        // The lab stays fully transparent behind the fade.
        GetNode().SetLocalColor(cColor(0.0f, 0.0f, 0.0f, 0.0f));
        return false;
    }
    // The lab covers the map's strip from here on.
    if (cGlobalPanel* panel = cGlobalPanel::GetCurrent(); wasDark && panel)
        panel->SetVisible(false);
    GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 1.0f));
    // The log line is written only once the base form reports that it has finished appearing.
    if (!cModalForm::UpdateAppear(dt))
        return false;
    LOG_INFO("The research lab shows");
    return true;
}

bool cResearchLab::UpdateDisappear(float dt)
{
    if (IsFading())
    {
        GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, 1.0f));
        return false;
    }
    GetNode().SetLocalColor(cColor(0.0f, 0.0f, 0.0f, 0.0f));
    return cModalForm::UpdateDisappear(dt);
}

void cResearchLab::Refresh()
{
    // Without a player the lab shows 0 points. m_shownPoints is updated before the item loop
    // because RefreshItem judges affordability by it.
    const cGameState* state = cGameState::GetCurrent();
    const int32_t points = state ? state->GetPurse().GetResearchPoints() : 0;
    if (points != m_shownPoints)
    {
        m_shownPoints = points;
        SetObjectText(m_pPoints, std::to_string(points));
    }
    const bool running = state && state->m_bResearching;
    // Only keys of the research table that have a matching item under "back" are refreshed.
    for (const auto& [key, research] : Researches())
        if (cGameObject* item = GetItem(key))
            RefreshItem(*item, research, running);
    // A research the table left out for damage has no entry to refresh, and the scene's item would show as it
    // stands there (its "done" among it): every item of a line left out is hidden.
    if (!m_pBack)
        return;
    const cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    // Limited to items whose names are researches, so that the lab's other parts under "back" keep
    // their visibility.
    for (cGameObject* item : m_pBack->GetChildren())
        if (library->NamesResearch(item->GetName()) && IsResearchLeftOut(item->GetName()))
            item->SetVisible(false);
}

void cResearchLab::RefreshItem(cGameObject& item, const cResearchInfo& research, bool running)
{
    // Both markers are hidden first; only the branches below show them again.
    cGameObject* noStars = item.FindChild("no_stars");
    cGameObject* avail = item.FindChild("avail");
    if (noStars)
        noStars->SetVisible(false);
    if (avail)
        avail->SetVisible(false);
    const bool open = ArePrerequisitesDone(research);
    item.SetVisible(open);
    // A caption left under an empty place would name a research the player cannot see yet.
    if (m_pBack)
        SetChildVisible(m_pBack, (item.GetName() + kCaptionSuffix).c_str(), open);
    if (!open)
        return;
    // A done item is disabled and shows "done" instead of its cost, and its hint pop-up is
    // switched off.
    if (IsResearchDone(item.GetName()))
    {
        item.SetEnabled(false);
        SetChildVisible(&item, "cost", false);
        SetChildVisible(&item, "done", true);
        if (m_pHints)
            m_pHints->SetHintEnabled(&item, false);
        return;
    }
    if (m_pHints)
        m_pHints->SetHintEnabled(&item, true);
    if (cGameObject* cost = item.FindChild("cost"))
    {
        cost->SetVisible(true);
        cost->SetProperty("text", std::to_string(research.money_time));
    }
    SetChildVisible(&item, "done", false);
    // With a price of 30 and 25 points, the item is disabled and shows "no_stars". With 40 points
    // while a timed research runs, the item is affordable yet still disabled, so neither marker
    // shows.
    const bool affordable = research.money_time <= m_shownPoints;
    // While a research runs only one without time can start.
    const bool enabled = affordable && (!running || !(research.time > 0.0f));
    item.SetEnabled(enabled);
    if (avail)
        avail->SetVisible(enabled);
    if (noStars)
        noStars->SetVisible(!affordable);
}

void cResearchLab::OnResearchClick(cGameObject* item)
{
    cGameState* state = cGameState::GetCurrent();
    // StartResearch makes every check; after a refusal the lab stays as it was.
    if (!item || !state || !StartResearch(*state, Researches(), item->GetName()))
        return;
    // The name check means a research without time, finished at once while another runs, does not
    // set the flag.
    if (state->m_bResearching && state->m_researchName == item->GetName())
        m_bProgressShown = true;
    // Built hidden in SetupItem; it is shown here for the purchase's animation.
    if (cGameObject* effect = item->FindChild("effect"))
        effect->SetVisible(true);
    item->PlayMotion("research_buy");
    item->PlayAnimation("research_buy");
    // Refreshed at once so that the spent points and the new done state show without waiting for
    // Update.
    Refresh();
}

void cResearchLab::OnBuyClick(cGameObject*)
{
    cGameState* state = cGameState::GetCurrent();
    if (!state || !FinishResearchNow(*state, Researches()))
        return;
    Refresh();
}

void cResearchLab::OnBuyRoute(cGameObject* route)
{
    cGameState* state = cGameState::GetCurrent();
    // The route's object name is its research key; BuyRoute pays for it with money, not research
    // points.
    if (!route || !state || !BuyRoute(*state, Researches(), route->GetName()))
        return;
    Refresh();
}

void cResearchLab::OnBackClick(cGameObject*)
{
    Hide();
    // The panel comes back because UpdateAppear hid it while the lab covered the map.
    if (cGlobalPanel* panel = cGlobalPanel::GetCurrent())
        panel->SetVisible(true);
    FireEvent("on_back");
}

void cResearchLab::ShowPictures(const std::string& key)
{
    // An empty key hides every picture.
    for (cGameObject* picture : m_pictures)
        picture->SetVisible(!key.empty() && picture->GetName() == key);
}

void cResearchLab::Update(float dt)
{
    cModalForm::Update(dt);
    const cGameState* state = cGameState::GetCurrent();
    // The items are refreshed only in frames where the balance differs from the shown one.
    if (state && state->GetPurse().GetResearchPoints() != m_shownPoints)
        Refresh();
    if (state && state->m_bResearching)
        ShowRunning(state->m_researchName);
    else if (m_bProgressShown)
        HideRunning();
}

void cResearchLab::ShowRunning(const std::string& key)
{
    const cGameState* state = cGameState::GetCurrent();
    if (m_pProgress)
        m_pProgress->SetVisible(true);
    // The price bubble is set only when "buy" becomes visible, which happens once per shown run,
    // because HideRunning hides it again.
    if (m_pBuy && !m_pBuy->IsVisible())
    {
        m_pBuy->SetVisible(true);
        m_pPriceBubble->SetResearch(key);
    }
    ShowPictures(key);
    // The name's text_id is set only when the running research changes, not every frame.
    if (m_shownResearch != key)
    {
        m_shownResearch = key;
        if (m_pName)
            m_pName->SetProperty("text_id", key);
    }
    m_bProgressShown = true;
    if (m_pLeft)
        m_pLeft->SetVisible(true);
    const cResearchInfo* research = cBuildingLibrary::GetInstance()->FindResearch(key);
    if (!research)
        return;
    if (m_pBuy)
        m_pBuy->SetEnabled(state->GetPurse().GetResearchPoints() >= research->money_fast);
    // The time left is the research's time minus the elapsed time: for example, 60 minus 45 gives
    // 15.
    SetResearchTimeText(research->time - state->m_fResearchTime, m_pTime);
    SetAnimationTimeNormalizedByName("income", ResearchFraction(*state, *research));
}

void cResearchLab::HideRunning()
{
    if (m_pProgress)
        m_pProgress->SetVisible(false);
    ShowPictures("");
    if (m_pBuy)
        m_pBuy->SetVisible(false);
    if (m_pLeft)
        m_pLeft->SetVisible(false);
    SetObjectText(m_pTime, "");
    SetObjectText(m_pName, "");
    m_shownResearch.clear();
    SetAnimationTimeNormalizedByName("income", 0.0f);
    m_bProgressShown = false;
    // The final Refresh enables the timed items again, since RefreshItem disabled them while the
    // research ran.
    Refresh();
}
