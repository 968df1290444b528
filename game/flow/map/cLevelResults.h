#pragma once

#include "engine/forms/cModalForm.h"
#include "game/level/cLocationDesc.h"
#include "game/services/cServiceSlot.h"

#include <cstdint>

// The modal window after a completed level (scene "window_result"): the medal, then line by line the research
// points of a plain completion, the medal's bonus, the player's research points with this result's added, the play
// time, the points this result earned in all, each line with its "show_N" animation and the "result_line" sound; a
// click shows every line at once, and "ok" closes the window once all lines show, firing "on_close". Level
// completion hands it the location's description before showing it.
class cLevelResults : public cModalForm
{
public:
    static constexpr const char* kName = "level_complete";
    static constexpr const char* kScene = "window_result";
    // The stage once every line shows.
    static constexpr int32_t kAllShown = 6;

    explicit cLevelResults(cGameObject* parent = nullptr);
    ~cLevelResults() override;

    // The window level completion fills; null before one is built.
    static cLevelResults* GetCurrent() { return s_current.Find(); }

    // Shows the results of the running level's medal.
    void Show() override;
    // Shows the results of a level finished with the medal (0 none, 1 gold, 2 silver, 3 bronze).
    void ShowForMedal(int32_t medal);
    void Hide() override;
    void Update(float dt) override;
    bool OnInput() override;
    void OnOkClick(cGameObject*);

    void SetDescription(const cLocationDesc& description) { m_description = description; }
    const cLocationDesc& GetDescription() const { return m_description; }
    int32_t GetStage() const { return m_stage; }
    // The medal rank of a medal: 4 gold, 3 silver, 2 bronze, 1 none.
    static int RankOfMedal(int32_t medal);

private:
    void PlayStage(const char* name);
    void AdvanceStage();
    void MoveUnderLine(const char* object, const char* line);

    cLocationDesc m_description;
    int32_t m_stage = kAllShown;
    bool m_bMusicStarted = false;
    cFunctorRef& m_onClose;
    cGameObject* m_pWindow = nullptr;

    static constinit inline cServiceSlot<cLevelResults> s_current{"results window"};
};
