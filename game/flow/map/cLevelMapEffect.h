#pragma once

#include "engine/scene/cGameObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class cModelDrawable;

// The map's building reveal (scene "level_up"): after every fifth location completed for the first time, the
// building of that group ("building0", "building1", ... under the map's container) appears from under its cloud,
// a message box names it for ten seconds or until a click, and then the script of that fifth location gets its
// "OnLevelComplete". The buildings of the groups passed before stay shown.
class cLevelMapEffect : public cGameObject
{
public:
    static constexpr const char* kName = "level_map_effect";
    static constexpr const char* kScene = "level_up";
    static constexpr int32_t kIdle = 6;
    static constexpr float kBoxTime = 10.0f;

    explicit cLevelMapEffect(cGameObject* map);
    ~cLevelMapEffect() override;

    // On every Show of the map: the earned buildings show, and a reveal is prepared when one is pending.
    void Reset();
    void ShowEarnedBuildings();
    void StartReveal();
    // The global panel's working state lets a prepared reveal run.
    void Activate();
    void Update(float dt) override;

    int32_t GetStage() const { return m_stage; }
    int32_t GetIndex() const { return m_index; }
    bool IsActive() const { return m_bActive; }
    const std::vector<cGameObject*>& GetBuildings() const { return m_buildings; }

private:
    void HideAll();
    void BeginReveal();
    bool IsRevealPlaying() const;
    void Finish();

    int32_t m_stage = kIdle;
    std::vector<cGameObject*> m_buildings;
    std::vector<cGameObject*> m_clouds;
    cGameObject* m_pNewBuilding = nullptr;
    cGameObject* m_pBox = nullptr;
    cGameObject* m_pBoxText = nullptr;
    bool m_bActive = false;
    int32_t m_index = -1;
    float m_timer = 0.0f;
    std::unique_ptr<cModelDrawable> m_pModel;
};
