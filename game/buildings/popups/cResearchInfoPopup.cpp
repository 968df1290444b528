/*
 * Builds the pop-up over a research lab item and keeps it current. The constructor loads the
 * kind's scene node, hides the pop-up and reads its figures once through ReadFigures.
 * UpdatePosition records the item object, shows the pop-up and fills it; Update then follows that
 * object and fills the pop-up again each frame while it is shown. Fill writes the names and
 * figures, then SetResearchTimeText and ShowRunningResearch decide, in that order, which time and
 * progress children show.
 */
#include "game/buildings/popups/cResearchInfoPopup.h"

#include "engine/core/NumberCast.h"
#include "engine/core/cLogger.h"
#include "engine/scene/cCompiledScene.h"
#include "game/buildings/cBuildingLibrary.h"
#include "game/buildings/kinds/KindFigures.h"
#include "game/progress/ResearchKey.h"
#include "game/progress/cGameState.h"

#include <algorithm>
#include <cstdio>

namespace {

// Research times of 3600 seconds (one hour) or more hide their time text.
constexpr float kHiddenTime = 3600.0f;
// Indexed by eKind for the log, so its order must match the enum's.
const char* const kKindNames[] = {"bonus", "hotel", "income", "rating"};

} // namespace

void SetResearchTimeText(float seconds, cGameObject* object)
{
    if (!object)
        return;
    // Written as a negated comparison so that a NaN time also hides.
    if (!(seconds < kHiddenTime))
    {
        object->SetVisible(false);
        return;
    }
    object->SetVisible(true);
    // A negative time shows as "00:00". For 125 seconds: 2 minutes, then 125 − 120 = 5 seconds,
    // giving "02:05".
    const float shown = std::max(seconds, 0.0f);
    const int32_t minutes = SaturateToInt32(shown / 60.0f);
    const int32_t rest = SaturateToInt32(shown - 60.0f * float(minutes));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    object->SetProperty("text", text);
}

// Each Show function only picks the kind; the pop-up starts hidden and first shows on
// UpdatePosition.
cResearchInfoPopup* cResearchInfoPopup::ShowBonus(const std::string& item, const cCompiledSceneNode* node,
                                                  cGameObject* parent)
{
    return new cResearchInfoPopup(KIND_BONUS, item, node, parent);
}

cResearchInfoPopup* cResearchInfoPopup::ShowHotel(const std::string& item, const cCompiledSceneNode* node,
                                                  cGameObject* parent)
{
    return new cResearchInfoPopup(KIND_HOTEL, item, node, parent);
}

cResearchInfoPopup* cResearchInfoPopup::ShowIncome(const std::string& item, const cCompiledSceneNode* node,
                                                   cGameObject* parent)
{
    return new cResearchInfoPopup(KIND_INCOME, item, node, parent);
}

cResearchInfoPopup* cResearchInfoPopup::ShowRating(const std::string& item, const cCompiledSceneNode* node,
                                                   cGameObject* parent)
{
    return new cResearchInfoPopup(KIND_RATING, item, node, parent);
}

cResearchInfoPopup::cResearchInfoPopup(eKind kind, const std::string& item, const cCompiledSceneNode* node,
                                       cGameObject* parent)
    : cPopupForm(item, parent), m_kind(kind)
{
    if (node)
        LoadFromNode(*node);
    else
        LOG_ERROR("The %s pop-up of the research \"%s\" has no scene node: it shows nothing", kKindNames[kind],
                  item.c_str());
    // Stays hidden until UpdatePosition gives it an object to sit over.
    SetVisible(false);
    ReadFigures();
}

void cResearchInfoPopup::ReadFigures()
{
    const cBuildingLibrary* library = cBuildingLibrary::GetInstance();
    // A research missing from the table keeps its time and cost at 0, so its time text and time
    // label stay hidden.
    if (const cResearchInfo* research = library->FindResearch(GetName()))
    {
        m_time = research->time;
        m_cost = research->money_time;
    }
    // A bonus opens no building, so only its time and cost are read.
    if (m_kind == KIND_BONUS)
        return;
    const std::string& item = GetName();
    // Every kind names its building type as the research key's line ("raiting_button_0#1").
    const std::optional<cResearchKey> key = ParseResearchKey(item);
    // A name that does not parse as a key is taken whole as the type name, and the hotel branch
    // then uses level 0.
    const std::string typeName = key ? key->name : item;
    const cBuildingType* type = library->FindBuildingType(typeName);
    if (!type)
    {
        LOG_WARNING("The pop-up of the research \"%s\" finds no building type \"%s\": it shows no figures",
                    item.c_str(), typeName.c_str());
        return;
    }
    if (m_kind == KIND_INCOME)
        m_income = std::to_string(type->m_income);
    else if (m_kind == KIND_RATING)
        m_people = std::to_string(AttributeInt(type, "people", 1));
    else
    {
        // A key of level 1 reads "income_1"; with 20 per guest and 5 places, the texts are "100"
        // and "5".
        const int32_t level = key ? key->level : 0;
        const int64_t places = AttributeInt(type, "max_people", 0);
        m_income = std::to_string(AttributeInt(type, "income_" + std::to_string(level), 0) * places);
        m_places = std::to_string(places);
    }
}

void cResearchInfoPopup::SetChildText(const char* child, const std::string& text)
{
    if (cGameObject* object = FindChild(child))
        object->SetProperty("text", text);
}

void cResearchInfoPopup::UpdatePosition(cGameObject* target)
{
    // The target is what Update follows and whose name ShowRunningResearch compares with the
    // running research.
    m_pTarget = target;
    cPopupForm::UpdatePosition(target);
    SetVisible(true);
    Fill();
}

void cResearchInfoPopup::Update(float dt)
{
    cPopupForm::Update(dt);
    // Nothing is followed before UpdatePosition or once the pop-up is hidden.
    if (!m_pTarget || !IsVisible() || GetState() == STATE_HIDDEN)
        return;
    FollowTarget(m_pTarget);
    Fill();
}

void cResearchInfoPopup::Fill()
{
    if (cGameObject* name = FindChild("name"))
        name->SetProperty("text_id", GetName());
    // Both are text ids: the item name itself and the same name under "research\\".
    if (cGameObject* desc = FindChild("desc"))
        desc->SetProperty("text_id", "research\\" + GetName());
    if (m_kind == KIND_HOTEL)
    {
        SetChildText("income", m_income);
        SetChildText("tourists", m_places);
    }
    else if (m_kind == KIND_INCOME)
        SetChildText("income", m_income);
    else if (m_kind == KIND_RATING)
        SetChildText("bag", m_people);
    SetChildText("cost", std::to_string(m_cost));
    cGameObject* time = FindChild("time");
    // SetResearchTimeText shows the time before ShowRunningResearch may hide it again, so these
    // two calls must stay in this order.
    SetResearchTimeText(m_time, time);
    ShowRunningResearch();
}

void cResearchInfoPopup::ShowRunningResearch()
{
    cGameObject* time = FindChild("time");
    cGameObject* timeLabel = FindChild("text_time");
    cGameObject* process = FindChild("research_process");
    cGameObject* another = FindChild("another_research");
    const bool timed = m_time > 0.0f;
    const cGameState* state = cGameState::GetCurrent();
    const bool running = state && state->m_bResearching;
    // A bonus shows its time whenever it takes any; the other kinds show it only while no research
    // runs.
    const bool showTime = m_kind == KIND_BONUS ? timed : timed && !running;
    // The time text hides itself at an hour or more.
    if (time && !showTime)
        time->SetVisible(false);
    if (timeLabel)
        timeLabel->SetVisible(showTime);
    // A bonus hides both progress texts; a rating scene that lacks either of them leaves both as
    // they are.
    if (m_kind == KIND_BONUS || (m_kind == KIND_RATING && (!process || !another)))
    {
        if (m_kind == KIND_BONUS)
        {
            if (process)
                process->SetVisible(false);
            if (another)
                another->SetVisible(false);
        }
        return;
    }
    // This item's research is the running one when the state's running name equals the followed
    // object's name.
    const bool own = running && m_pTarget && state->m_researchName == m_pTarget->GetName();
    if (process)
        process->SetVisible(own);
    if (another)
        another->SetVisible(running && !own && timed);
}

void cResearchInfoPopup::Hide()
{
    cPopupForm::Hide();
    // Visibility is also cleared at once, so Update stops following the item from the next frame.
    SetVisible(false);
}
