/*
 * Checks a research table read from a file: the numeric attributes of one research element are
 * checked against the game's limits, and researches whose prerequisites name unknown researches or
 * form cycles are removed from the map, each refusal logged as a warning naming the file. Cycles
 * are found by an iterative depth-first walk with three visit states, so long prerequisite chains
 * do not deepen the call stack. CheckRouteResearch separately requires that a route's research
 * exists and that each of its prerequisites is another known research.
 */
#include "game/buildings/ResearchTableChecks.h"

#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNode.h"
#include "game/progress/GameLimits.h"

#include <set>
#include <utility>
#include <vector>

namespace {

// NEW must stay first: visits[name] on a name not yet in the map value-initialises to it.
enum class eVisit
{
    NEW,
    ON_PATH,
    DONE,
};

// Reports the edge that closed a cycle, from research to need; a research needing itself gets its
// own wording.
void LogCycle(std::string_view file, const std::string& research, const std::string& need)
{
    if (need == research)
        LOG_WARNING("%.*s: researches/research[%s] needs \"%s\", itself; it can never be bought and is left out",
                    int(file.size()), file.data(), research.c_str(), need.c_str());
    else
        LOG_WARNING("%.*s: researches/research[%s] needs \"%s\", which needs \"%s\" in turn; neither can ever be "
                    "bought, and the researches of the cycle are left out",
                    int(file.size()), file.data(), research.c_str(), need.c_str(), research.c_str());
}

// Walks the prerequisites from `start` depth first; the researches of every cycle found go into `onCycle`.
void WalkFrom(const std::map<std::string, cResearchInfo>& researches, const std::string& start,
              std::map<std::string, eVisit>& visits, std::set<std::string>& onCycle, std::string_view file)
{
    // Each entry is a research and the index of its next prerequisite to try; the path holds
    // exactly the ON_PATH researches, in the order they were reached.
    std::vector<std::pair<std::string, size_t>> path{{start, 0}};
    visits[start] = eVisit::ON_PATH;
    while (!path.empty())
    {
        // A copy, because emplace_back and pop_back below can invalidate a reference into the
        // path.
        const std::string name = path.back().first;
        const std::vector<std::string>& needs = researches.at(name).prerequisites;
        // The cursor is advanced before the prerequisite is looked at, so every branch below moves
        // on to the next one.
        const size_t next = path.back().second++;
        if (next == needs.size())
        {
            visits[name] = eVisit::DONE;
            path.pop_back();
            continue;
        }
        const std::string& need = needs[next];
        // Prerequisites that are no research are skipped here; unknown names are
        // RefuseUnknownPrerequisites' concern.
        if (researches.count(need) == 0)
            continue;
        eVisit& visit = visits[need];
        if (visit == eVisit::NEW)
        {
            visit = eVisit::ON_PATH;
            path.emplace_back(need, 0);
            continue;
        }
        // A DONE research was fully explored earlier and cannot close a cycle with the current
        // path.
        if (visit == eVisit::DONE)
            continue;
        // The need is ON_PATH, so the path from it to name is a cycle; walking back from the
        // path's end marks each entry up to the need. Example: path a, b, c with c needing a marks
        // c, b and a.
        LogCycle(file, name, need);
        for (auto step = path.rbegin(); step != path.rend(); ++step)
        {
            onCycle.insert(step->first);
            if (step->first == need)
                break;
        }
    }
}

} // namespace

bool AcceptResearchNumbers(const cXmlNode& element, std::string_view file, std::string_view instead)
{
    // For building "mill" the prefix is "researches/research[mill]/", and the fields below become
    // "…/time", "…/money_time" and "…/money_fast".
    const std::string field =
        "researches/research[" + cXmlNode::GetAttributeString(&element, "building", std::string()) + "]/";
    // A missing attribute is read as "0"; the first refused field returns false, so the later
    // prices are not checked.
    if (!AcceptFloatText({file, field + "time"}, cXmlNode::GetAttributeString(&element, "time", "0"),
                         GameLimits::kSeconds, instead))
        return false;
    for (const char* price : {"money_time", "money_fast"})
        if (!AcceptIntText({file, field + price}, cXmlNode::GetAttributeString(&element, price, "0"),
                           GameLimits::kMoney, instead))
            return false;
    return true;
}

void RefuseUnknownPrerequisites(std::map<std::string, cResearchInfo>& researches, const std::set<std::string>& named,
                                std::string_view file)
{
    // Erases each research with a prerequisite absent from `named`, warning once for its first
    // such need; the check uses `named`, not the shrinking map, so a research needing one erased
    // here stays unless its name is also absent from `named`.
    std::erase_if(researches, [&](const auto& entry) {
        for (const std::string& need : entry.second.prerequisites)
        {
            if (named.count(need) != 0)
                continue;
            LOG_WARNING("%.*s: researches/research[%s] needs \"%s\", which is no research; the research \"%s\" can "
                        "never be bought and is left out",
                        int(file.size()), file.data(), entry.first.c_str(), need.c_str(), entry.first.c_str());
            return true;
        }
        return false;
    });
}

void RefuseCyclicResearches(std::map<std::string, cResearchInfo>& researches, std::string_view file)
{
    std::map<std::string, eVisit> visits;
    std::set<std::string> onCycle;
    // Walks start only from researches no earlier walk reached, so each research is walked once.
    for (const auto& entry : researches)
        if (visits[entry.first] == eVisit::NEW)
            WalkFrom(researches, entry.first, visits, onCycle, file);
    // Erasing waits until every walk is done, because WalkFrom looks researches up with at(),
    // which throws on a name no longer in the map.
    for (const std::string& name : onCycle)
        researches.erase(name);
}

bool CheckRouteResearch(const std::map<std::string, cResearchInfo>& researches, const std::string& route,
                        std::string_view file)
{
    const auto found = researches.find(route);
    if (found == researches.end())
    {
        LOG_WARNING("%.*s: no research \"%s\" in researches; the route \"%s\" can never be bought", int(file.size()),
                    file.data(), route.c_str(), route.c_str());
        return false;
    }
    for (const std::string& need : found->second.prerequisites)
    {
        // A need equal to the route itself or naming no research refuses the route; only the first
        // such need is logged.
        if (need != route && researches.count(need) != 0)
            continue;
        LOG_WARNING("%.*s: researches/research[%s] needs \"%s\", %s; the route \"%s\" can never be bought",
                    int(file.size()), file.data(), route.c_str(), need.c_str(),
                    need == route ? "itself" : "which is no research", route.c_str());
        return false;
    }
    return true;
}
