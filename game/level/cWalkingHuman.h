#pragma once

#include "game/level/cPathWalker.h"

#include <array>
#include <cstdint>

struct cWalkerGround;

// A person who strolls along the level's roads and vanishes: the level spawns one every few seconds while fewer
// than kMaxLive live. The person starts at a random work cell, walks to a random cell at least ten cells away,
// keeping to road cells only (the points between them are dropped, so it walks straight from one road point to
// the next), and fades out over one second at the end.
//
// Its model ("human_1" to "human_5") has five parts under its child "parent", one per pose: "up", "left",
// "right", "down" and "stand". One shows at a time, playing its motion and animation "move"; each time a step has
// played out, a person walking left or right stops for a step with a chance of 9 in 100 and walks on with the
// rest (a person walking up or down never stops; the fade pauses while it stands). On a turn the part holder
// glides to the new pose's offset at a quarter of the walking speed.
//
// A person for whom no way is found (no target reachable over roads within three tries, no work cell)
// asks to be deleted at once rather than standing at the origin forever and holding a place in the live count;
// draws of a target closer than ten cells are capped, so a small field never loops.
class cWalkingHuman final : public cPathWalker
{
public:
    static constexpr const char* kName = "walker";
    static constexpr int32_t kMaxLive = 15;
    static constexpr int32_t kModels = 5;
    static constexpr float kWalkSpeed = 20.0f;
    // Targets closer to the start than this many cells are drawn again.
    static constexpr float kMinTargetCells = 10.0f;
    // Tries that plan a trip; and all draws, the near ones included.
    static constexpr int32_t kTargetTries = 3;
    static constexpr int32_t kMaxDraws = 64;
    // The out-of-100 draw at the end of a step: above this the person stops.
    static constexpr int32_t kWalkOnAtMost = 90;

    enum ePart : int32_t
    {
        PART_UP = 0,
        PART_LEFT = 1,
        PART_RIGHT = 2,
        PART_DOWN = 3,
        PART_STAND = 4,
        PART_COUNT = 5,
    };

    // Chooses the model, the start and the target and plans the walk at once.
    cWalkingHuman(cGameObject* parent, const cWalkerGround& ground);

    // A new person under the level, or null while kMaxLive live there or when the ground has no grid or no work
    // cell.
    static cWalkingHuman* Spawn(cGameObject* level, const cWalkerGround& ground);
    // The people walking under the level: its children of this kind, so the count is the level's own and goes
    // with it.
    static int32_t CountLive(const cGameObject& level);

    void Update(float dt) override;
    // Keeps only points on road cells.
    void AddPathPoint(const cVector3& point) override;
    void OnPathEnd() override;

    // The pose for a step against the way of travel (v points backwards): up for v near +y, down near -y, else
    // right when v.x < 0, left otherwise (also for a zero v).
    static ePart Classify(const cVector3& back);
    // Shows the part (the other four hide) and starts its "move" unless it already plays something.
    void ShowPart(ePart part);

    ePart GetPart() const { return m_part; }
    ePart GetSavedPart() const { return m_savedPart; }
    const cVector3& GetPartOffset() const { return m_partOffset; }
    bool IsFading() const { return m_bFading; }

private:
    void FindParts();
    void PlanWalk(const cWalkerGround& ground);
    bool FindTarget(const cCellRect& start);
    void EndStep();
    void Turn(float dt);
    void Fade(float dt);

    const cFieldGrid* m_pGrid = nullptr;
    cGameObject* m_pPartHolder = nullptr;
    std::array<cGameObject*, PART_COUNT> m_parts{};
    ePart m_part = PART_LEFT;
    ePart m_savedPart = PART_LEFT;
    cVector3 m_partOffset;
    bool m_bFading = false;
};
