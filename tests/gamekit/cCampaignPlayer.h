#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "tests/gamekit/cResortPlayer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cGameState;

// What became of one location of the campaign.
struct sLocationOutcome
{
    std::string location;
    // The map opened the location (after the wait below); false: the campaign cannot go on.
    bool opened = false;
    // What kept the location closed at the end of the wait, one requirement after another; empty once open.
    std::string closedBy;
    // Seconds the player waited on the map for the wealth, the route or the research the location asked.
    float mapWait = 0.0f;
    bool started = false;
    bool won = false;
    // The saved result: 0 not passed, 1 passed without a medal, 2 bronze, 3 silver, 4 gold.
    int32_t result = 0;
    float levelTime = 0.0f;
    float medalTimes[3] = {0.0f, 0.0f, 0.0f}; // gold, silver, bronze
    // The goals not met when the level ended without a win: "name current/target", one each.
    std::string openGoals;
    // The goals not met yet when the gold medal time passed, the same way; empty for a win in gold time.
    std::string openAtGold;
    int rescues = 0;
    int repairs = 0;
    int built = 0;
    int upgrades = 0;
    int offersBought = 0;
    int researches = 0;
};

// A new player playing the shipped campaign in order, as the game carries them from one location to the next:
// the saved game (cGameState's saved block) goes from the level to the level map and on to the next level, so
// research, results, wealth, awards and their counters carry over, as the profile file carries them.
//
// On the map (between levels) the player saves the research points for the first research a location ahead asks
// and spends the rest on the cheapest researches they pay, waits
// for each to finish and for the wealth the next location asks, buys the island's route once the wealth covers it,
// and enters once the location opens. In the level a cResortPlayer plays until the goals complete the level or the
// time reaches twice the bronze medal time. Every step uses the injected clock and the seed given.
class cCampaignPlayer
{
public:
    // The longest the player waits on the map for one location: two hours of game time.
    static constexpr float kLongestMapWait = 7200.0f;
    // A level not won within this many bronze medal times is given up.
    static constexpr float kLevelTimeLimit = 2.0f;

    explicit cCampaignPlayer(uint32_t seed,
                             cResortPlayer::eStyle style = cResortPlayer::eStyle::FIRST_CHOICE);

    // The campaign's locations in the order of content/data/levels_desc.xml.
    static std::vector<std::string> ReadCampaign();

    // The map, then the level, from the saved game so far; the saved game then holds the level's result.
    sLocationOutcome Play(const std::string& location);

    // The map's part of Play: researches, waits, buys the route; true once the location is open. The saved game
    // then holds what the map changed.
    bool VisitMap(const std::string& location, sLocationOutcome& outcome);

    // The map's part of Play, then the level as if won with the result and the tourists given: the saved game
    // carries what a player who won it would carry (its result, tourists and research points) but for the awards,
    // counters and bonuses its play would bring. A check of later locations starts from there.
    bool Pass(const std::string& location, int32_t result, int32_t tourists);

    // The saved game so far read into the state.
    bool LoadProgress(cGameState& state) const;
    // The saved player loaded on the shipped content, changed by `step` and saved again; false when none loads.
    bool ChangeSavedProgress(const std::function<void(cGameState&)>& step);
    // The state's saved block becomes the saved game (a player's progress to start from).
    void SaveProgress(cGameState& state);

private:
    void PlayLevel(const std::string& location, sLocationOutcome& outcome);

    uint32_t m_seed;
    cResortPlayer::eStyle m_style;
    cMemoryStream m_progress;
};
