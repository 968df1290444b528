#pragma once

#include "game/progress/cGameState.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"
#include "tests/gamekit/cGameLogicKit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class cGame;
class cGamePanel;
class cGoalsWindow;
class cLevel;

// One of the game's own locations (content/) started as the map starts it, without a window: the game object
// starts the location, the game panel is the real one over its scene "interface" with its goals window, the
// material and worker pages are the real ones, and the map's "apply_bonus" records what the scripts offered.
// Frames run on the kit's injected clock with its seeded generator.
class cShippedLocation
{
public:
    explicit cShippedLocation(uint32_t seed = cGameLogicKit::kDefaultSeed);
    ~cShippedLocation();
    cShippedLocation(const cShippedLocation&) = delete;
    cShippedLocation& operator=(const cShippedLocation&) = delete;

    // False when the location could not be made or has no field. With `asTheMapDescribes` the level gets the
    // description the level map gives it (the research points and income of levels_desc.xml and the location's
    // file), as a start from the map; without, the defaults of a level started with no map.
    bool Start(const std::string& location, bool asTheMapDescribes = false);
    // Before Start: another folder holding "data" instead of the game's own content/ (content with damage).
    void SetContentFolder(const std::string& folder) { m_contentFolder = folder; }
    // Frames of dt until the goals window shows, for at most ten seconds of game time; false when it never did.
    bool WaitForGoals(float dt);
    // Closes the goals as the player does, frames of dt until play starts (at most ten seconds) and lets the panel
    // go; false when play never started.
    bool CloseGoals(float dt);

    cGameLogicKit& GetKit() { return m_kit; }
    cGameState& GetState() { return m_state; }
    cGamePanel& GetPanel() const { return *m_panel; }
    cGoalsWindow& GetGoals() const { return *m_goals; }
    cLevel& GetLevel() const { return *m_level; }
    // The names the scripts offered through "apply_bonus", in order.
    static const std::vector<std::string>& GetBonuses();

private:
    cGameLogicKit m_kit;
    std::string m_contentFolder; // empty: the game's own content/
    cGameState m_state;
    cGamePanel* m_panel = nullptr;
    cGoalsWindow* m_goals = nullptr;
    std::unique_ptr<cGame> m_game;
    cLevel* m_level = nullptr;
    std::optional<cScopedService<cResearchButtons>> m_installedResearch;
};
