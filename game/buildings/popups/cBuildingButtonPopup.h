#pragma once

#include "engine/forms/popups/cPopupForm.h"
#include "game/services/cServiceSlot.h"

#include <cstdint>
#include <string>

// The pop-up of a construction button: the type's name, the materials and workers it needs, each in the shortage
// font ("31", else "29") with its sign ("back/no_material", "back/no_worker") while the current game state has
// less. It follows its button every frame while shown. The hotel, income and rating buttons' pop-ups also fill an
// info panel beside the page (an object outside the pop-up, hidden until a pop-up shows it); each of those
// classes keeps one current pop-up, so that a pop-up hidden after another one was shown leaves that one's panel.
class cBuildingButtonPopup : public cPopupForm
{
public:
    static constexpr const char* kScene = "button_popup";
    static constexpr float kDepth = -1000.0f;
    static constexpr const char* kShortFont = "31";
    static constexpr const char* kNormalFont = "29";

    // Named after the type; without the type in the building library it needs nothing (logged).
    cBuildingButtonPopup(const std::string& typeName, const std::string& scene, cGameObject* parent,
                         cGameObject* infoPanel = nullptr);

    void UpdatePosition(cGameObject* target) override;
    void Update(float dt) override;
    void Hide() override;


protected:
    // Fills the info panel's figures from the type (the panel exists and shows the type's name when called).
    virtual void FillInfo(cGameObject&) {}
    // The class-wide current pop-up of the subclass; null for a pop-up without an info panel.
    virtual cServiceSlot<cBuildingButtonPopup>* CurrentOfClass() { return nullptr; }
    const std::string& GetBuildingType() const { return GetName(); }

private:
    void ShowShortage(const char* line, const char* sign, bool shortShown);

    cGameObject* m_pTarget = nullptr;
    cGameObject* m_pInfo = nullptr;
    int32_t m_materials = 0;
    int32_t m_workers = 0;
};

// A pop-up with an info panel: each class of them keeps its own current pop-up.
template <class tClass>
class cInfoButtonPopup : public cBuildingButtonPopup
{
public:
    using cBuildingButtonPopup::cBuildingButtonPopup;
    // The class's current pop-up never outlives it.
    ~cInfoButtonPopup() override
    {
        s_current.ResetIf(this);
    }

protected:
    cServiceSlot<cBuildingButtonPopup>* CurrentOfClass() override { return &s_current; }

private:
    static constinit inline cServiceSlot<cBuildingButtonPopup> s_current{"building button pop-up"};
};
