/*
 * Binds one goal slot's scene objects by child name and shows a goal record on them. The
 * constructor looks every detail up once; Fill then switches visibility and texts for the record.
 * Fill picks the short or long counter set by the target, and Hide only hides the container. Any
 * detail may be null, and every use of one goes through a null check.
 */
#include "game/progress/goals/cGoalEntry.h"

#include "engine/scene/cGameObject.h"
#include "game/progress/GameStateRecords.h"

#include <string>

namespace {

void SetShown(cGameObject* object, bool shown)
{
    if (object)
        object->SetVisible(shown);
}

} // namespace

cGoalEntry::cGoalEntry(cGameObject* container, cGameObject* holder, cGameObject* text)
    : m_pContainer(container), m_pText(text)
{
    // Without a holder no detail or icon is bound, so Fill only switches the container and the
    // text.
    if (!holder)
        return;
    struct cDetail
    {
        const char* name;
        cGameObject** slot;
    };
    const cDetail details[] = {
        {"goal_back", &m_pBack},      {"goal_done_back", &m_pDoneBack}, {"goal_done_check", &m_pDoneCheck},
        {"cur", &m_short.cur},        {"need", &m_short.need},          {"slash", &m_short.slash},
        {"long_cur", &m_long.cur},    {"long_need", &m_long.need},      {"long_slash", &m_long.slash},
        {"star_1", &m_stars[0]},      {"star_2", &m_stars[1]},          {"star_3", &m_stars[2]},
    };
    // A later child with a detail's name replaces an earlier one in that slot; the earlier child
    // is not made an icon.
    for (cGameObject* child : holder->GetChildren())
    {
        bool isDetail = false;
        for (const cDetail& detail : details)
            if (child->GetName() == detail.name)
            {
                *detail.slot = child;
                isDetail = true;
            }
        if (!isDetail)
            m_icons.push_back(child);
    }
}

void cGoalEntry::Hide() const
{
    SetShown(m_pContainer, false);
}

void cGoalEntry::ShowCounter(const cCounter& counter, bool shown)
{
    SetShown(counter.cur, shown);
    SetShown(counter.need, shown);
    SetShown(counter.slash, shown);
}

void cGoalEntry::FillCounter(const cCounter& counter, const cGoalRecord& record)
{
    // The counter is hidden for a target of 0 and for a done goal, but its texts are still
    // written.
    ShowCounter(counter, record.target != 0 && !record.done);
    // The caller checks that cur exists; need is optional.
    counter.cur->SetProperty("text", std::to_string(record.current));
    if (counter.need)
        counter.need->SetProperty("text", std::to_string(record.target));
}

void cGoalEntry::Fill(const cGoalRecord& record) const
{
    SetShown(m_pContainer, true);
    for (cGameObject* icon : m_icons)
        icon->SetVisible(icon->GetName() == record.icon);
    SetShown(m_pBack, !record.done);
    SetShown(m_pDoneBack, record.done);
    SetShown(m_pDoneCheck, record.done);
    if (m_pText)
        m_pText->SetProperty("text_id", record.textId);
    // A target of 100 uses the long set and 99 the short one; the unused set is hidden.
    const bool isLong = record.target >= kLongTarget;
    const cCounter& used = isLong ? m_long : m_short;
    const cCounter& other = isLong ? m_short : m_long;
    // A set without its "cur" text is not in the scene: it is neither hidden nor filled.
    if (other.cur)
        ShowCounter(other, false);
    if (used.cur)
        FillCounter(used, record);
    // Kind 1 to 3 shows the one matching star; any other kind shows none.
    for (int kind = 1; kind <= 3; ++kind)
        SetShown(m_stars[kind - 1], record.kind == kind);
}
