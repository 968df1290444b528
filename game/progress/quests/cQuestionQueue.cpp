/*
 * Enforces the one-question order: Ask admits or queues, Shown and Closed move the holder, and
 * TakeNext hands out the head of the queue only once nothing holds.
 */
#include "game/progress/quests/cQuestionQueue.h"

bool cQuestionQueue::Ask(const sQuestion& question)
{
    // A holder lets only its own quest through. With no holder, anything already waiting makes the
    // newcomer wait too, so no question jumps ahead: while B waits, A's new question queues behind
    // it.
    const bool free = m_holder ? m_holder->quest == question.quest : m_waiting.empty();
    if (!free)
        m_waiting.push_back(question);
    return free;
}

void cQuestionQueue::Shown(const std::string& quest, const std::string& form, bool holds)
{
    if (holds)
        m_holder = sHolder{quest, form};
    else if (m_holder && m_holder->form == form)
        m_holder.reset();
}

void cQuestionQueue::Closed(const std::string& form)
{
    if (m_holder && m_holder->form == form)
        m_holder.reset();
}

std::optional<cQuestionQueue::sQuestion> cQuestionQueue::TakeNext()
{
    if (m_holder || m_waiting.empty())
        return std::nullopt;
    sQuestion next = std::move(m_waiting.front());
    m_waiting.pop_front();
    return next;
}

void cQuestionQueue::Drop(const std::string& quest)
{
    std::erase_if(m_waiting, [&quest](const sQuestion& question) { return question.quest == quest; });
}

void cQuestionQueue::Clear()
{
    m_waiting.clear();
    m_holder.reset();
}
