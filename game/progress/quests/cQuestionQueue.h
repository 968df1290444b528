#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

// One quest question at a time. A dialog with answers holds the screen for its quest: every other quest's dialog
// waits, in the order asked, until the form the question stands in closes (the player's answer or click closes it,
// or the quest does). The quest that holds may go on talking: what it shows replaces its own question. A dialog
// that waited holds in its turn, answers or not: the next one waiting would otherwise replace it at once.
//
// Quests are told apart by name; the queue knows nothing of forms or scripts beyond the names the quest manager
// gives it, and is told of every change: what showed, which form closed, which quest stopped.
class cQuestionQueue
{
public:
    // What quest_display_dlg asked for, kept while it waits.
    struct sQuestion
    {
        std::string quest;
        std::string character;
        std::string form;
        std::string textId;
        std::vector<std::string> callbacks;
    };

    // Whether the question may show now: the quest holds the screen, or nothing holds it and nothing waits. Else it
    // waits its turn behind every dialog asked before it.
    bool Ask(const sQuestion& question);
    // The quest's dialog shows in that form. A question (holds) keeps the other quests waiting until that form
    // closes; anything else the quest shows where its question stood takes the question's place and holds nothing.
    void Shown(const std::string& quest, const std::string& form, bool holds);
    // The form closed: when the question that holds stood in it, the next one may show.
    void Closed(const std::string& form);
    // The dialog whose turn has come, taken out of the queue: the first waiting one while nothing holds, else none.
    std::optional<sQuestion> TakeNext();
    // The quest stopped: its waiting dialogs leave the queue (nobody would answer them). A question of it that
    // shows holds until its form closes: it is on the screen still.
    void Drop(const std::string& quest);
    // A screen change or a restart: every quest asks again.
    void Clear();

    // The question that holds the screen: its quest and the form it stands in.
    struct sHolder
    {
        std::string quest;
        std::string form;
    };
    const std::optional<sHolder>& GetHolder() const { return m_holder; }
    size_t GetWaitingCount() const { return m_waiting.size(); }

private:
    std::deque<sQuestion> m_waiting;
    std::optional<sHolder> m_holder;
};
