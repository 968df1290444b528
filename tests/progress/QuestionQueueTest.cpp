#include "game/progress/quests/cQuestionQueue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The queue driven as the quest manager drives it, step by step:
//   "ask Q F"   quest Q asks a question (with answers) in form F; shown at once when the queue lets it
//   "note Q F"  quest Q shows a dialog without answers in form F (the same, but it holds nothing when shown at once)
//   "close F"   form F has closed (answered, clicked away or closed by its quest)
//   "update"    the quest update: every dialog whose turn has come shows, and holds
//   "stop Q"    quest Q stopped
//   "clear"     a screen change or a restart
// Each step gives what showed by it, as "Q:F" (several joined by a space), or "" when nothing did.
std::vector<std::string> Play(cQuestionQueue& queue, const std::vector<std::string>& steps)
{
    std::vector<std::string> shown;
    for (const std::string& step : steps)
    {
        std::istringstream words(step);
        std::string verb, name, form;
        words >> verb >> name >> form;
        std::string out;
        if (verb == "ask" || verb == "note")
        {
            const bool question = verb == "ask";
            cQuestionQueue::sQuestion asked{name, "anna", form, "text", {}};
            if (question)
                asked.callbacks = {"yes", "no"};
            if (queue.Ask(asked))
            {
                queue.Shown(name, form, question);
                out = name + ":" + form;
            }
        }
        else if (verb == "close")
            queue.Closed(name);
        else if (verb == "update")
            while (const auto next = queue.TakeNext())
            {
                queue.Shown(next->quest, next->form, true);
                out += (out.empty() ? "" : " ") + next->quest + ":" + next->form;
            }
        else if (verb == "stop")
            queue.Drop(name);
        else if (verb == "clear")
            queue.Clear();
        else
            ADD_FAILURE() << "unknown step " << step;
        shown.push_back(out);
    }
    return shown;
}

struct sSequence
{
    const char* rule;
    std::vector<std::string> steps;
    std::vector<std::string> shown;
    size_t waitingAtEnd;
};

TEST(QuestionQueue, QuestionsShowOneAtATimeInTheOrderAsked)
{
    const sSequence sequences[] = {
        {"the second question shows at the update after the first one's form closed",
         {"ask ridge bubble_r", "ask lodge bubble_l", "update", "close bubble_r", "update"},
         {"ridge:bubble_r", "", "", "", "lodge:bubble_l"},
         0},
        {"three quests: in the order they asked, each after the one before has closed",
         {"ask ridge bubble_r", "ask lodge bubble_l", "ask hotel bubble", "close bubble_r", "update", "update",
          "close bubble_l", "update"},
         {"ridge:bubble_r", "", "", "", "lodge:bubble_l", "", "", "hotel:bubble"},
         0},
        {"questions of two quests in one form: the second shows there once the first has closed",
         {"ask ridge bubble_r", "ask lodge bubble_r", "close bubble_r", "update"},
         {"ridge:bubble_r", "", "", "lodge:bubble_r"},
         0},
        {"a note holds nothing: the next question shows at once",
         {"note ridge note_r", "ask lodge bubble_r"},
         {"ridge:note_r", "lodge:bubble_r"},
         0},
        {"another form of the holding quest closing frees nobody",
         {"ask ridge bubble_r", "note ridge note_r", "ask lodge bubble_l", "close note_r", "update"},
         {"ridge:bubble_r", "ridge:note_r", "", "", ""},
         1},
        {"the quest that holds asks again at once; the others still wait",
         {"ask ridge bubble_r", "ask lodge bubble_l", "ask ridge bubble_r", "update"},
         {"ridge:bubble_r", "", "ridge:bubble_r", ""},
         1},
        {"the holding quest's note where its question stood takes its place and frees the others",
         {"ask ridge bubble_r", "ask lodge bubble_l", "note ridge bubble_r", "update"},
         {"ridge:bubble_r", "", "ridge:bubble_r", "lodge:bubble_l"},
         0},
        {"a waiting quest that asks twice waits twice, in order",
         {"ask ridge bubble_r", "ask lodge bubble_l", "ask lodge bubble", "close bubble_r", "update",
          "close bubble_l", "update"},
         {"ridge:bubble_r", "", "", "", "lodge:bubble_l", "", "lodge:bubble"},
         0},
        {"a note that waited holds in its turn until it closes",
         {"ask ridge bubble_r", "note lodge note_l", "ask hotel bubble", "close bubble_r", "update", "update",
          "close note_l", "update"},
         {"ridge:bubble_r", "", "", "", "lodge:note_l", "", "", "hotel:bubble"},
         0},
        {"nothing goes ahead of a waiting question between a close and the update",
         {"ask ridge bubble_r", "ask lodge bubble_l", "close bubble_r", "ask hotel bubble", "update", "close bubble_l",
          "update"},
         {"ridge:bubble_r", "", "", "", "lodge:bubble_l", "", "hotel:bubble"},
         0},
        {"a quest that stops while it waits leaves the queue",
         {"ask ridge bubble_r", "ask lodge bubble_l", "ask hotel bubble", "stop lodge", "close bubble_r", "update"},
         {"ridge:bubble_r", "", "", "", "", "hotel:bubble"},
         0},
        {"a stopped quest's question on the screen holds until its form closes",
         {"ask ridge bubble_r", "ask lodge bubble_l", "stop ridge", "update", "close bubble_r", "update"},
         {"ridge:bubble_r", "", "", "", "", "lodge:bubble_l"},
         0},
        {"a form that closes before any question holds frees nothing later",
         {"close bubble_r", "ask ridge bubble_r", "ask lodge bubble_l", "update"},
         {"", "ridge:bubble_r", "", ""},
         1},
        {"a screen change forgets the waiting questions and the one that held",
         {"ask ridge bubble_r", "ask lodge bubble_l", "clear", "update", "ask hotel bubble"},
         {"ridge:bubble_r", "", "", "", "hotel:bubble"},
         0},
    };
    for (const sSequence& sequence : sequences)
    {
        SCOPED_TRACE(sequence.rule);
        cQuestionQueue queue;
        EXPECT_EQ(Play(queue, sequence.steps), sequence.shown);
        EXPECT_EQ(queue.GetWaitingCount(), sequence.waitingAtEnd);
    }
}

// The quest and the form of the question that holds: what the map keeps when a screen change hides it.
TEST(QuestionQueue, TheHolderIsTheLastQuestionShownUntilItsFormCloses)
{
    cQuestionQueue queue;
    EXPECT_FALSE(queue.GetHolder());
    Play(queue, {"ask ridge bubble_r", "ask lodge bubble_l"});
    ASSERT_TRUE(queue.GetHolder());
    EXPECT_EQ(queue.GetHolder()->quest, "ridge");
    EXPECT_EQ(queue.GetHolder()->form, "bubble_r");
    Play(queue, {"close bubble_r"});
    EXPECT_FALSE(queue.GetHolder());
    Play(queue, {"update"});
    ASSERT_TRUE(queue.GetHolder());
    EXPECT_EQ(queue.GetHolder()->quest, "lodge");
}

} // namespace
