#pragma once

#include "engine/forms/cModalForm.h"
#include "engine/scene/cSceneTreeResource.h"

#include <string>
#include <vector>

// The city view of the special buildings ("build_scene", scene "city"): one button per special building with the
// price of its next level, and in the level map's build area one model per special building matching its
// research level (nodes "technologies/<name>_<level>" of the scene "technologies"). A button or a model bought
// with research points raises the level by one and the model is replaced, with the "upgrade_fx" effect.
//
// A click is taken only 0.5 s after the last accepted one or after the scene was shown; the clock is the frame
// time the scene is updated with. A level below 0 buys as level 0; nothing is bought past level 3 or without the
// points at the moment of the click.
//
// Built once by the start screen and queued under its parent; the global panel opens and closes it.
class cResearchScene : public cModalForm
{
public:
    static constexpr const char* kName = "build_scene";
    static constexpr const char* kScene = "city";
    static constexpr const char* kModels = "technologies";
    static constexpr float kClickGuard = 0.5f;

    explicit cResearchScene(cGameObject* parent = nullptr);

    // The level map's "zoom_parent/zoom_parent_scale/build_parent", where the models stand.
    void SetBuildArea(cGameObject* area) { m_pBuildArea = area; }
    // The upgrade effect in the build area, once.
    void CreateEffect();
    // The level map's "on_run" and every purchase: the models follow the research levels.
    void BuildCity(cGameObject* = nullptr);
    void RefreshButtons();
    void OnBuyClick(cGameObject* object);

    bool OnInput() override;
    void Update(float dt) override;
    void Show() override;

    const std::vector<cGameObject*>& GetButtons() const { return m_buttons; }
    const std::vector<cGameObject*>& GetModels() const { return m_models; }
    cGameObject* GetEffect() const { return m_pEffect; }

private:
    void SetupButtons();
    void AddModel(const std::string& name);
    void ShowBubble(cGameObject* object);
    void HideBubble();
    void HoverStep();

    cSceneTreeHandle m_technologies;
    std::vector<cGameObject*> m_buttons;
    std::vector<cGameObject*> m_models;
    cGameObject* m_pBubble = nullptr;
    cGameObject* m_pHovered = nullptr;
    cGameObject* m_pBuildArea = nullptr;
    cGameObject* m_pEffect = nullptr;
    float m_timeSince = 0.0f;
};
