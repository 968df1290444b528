#pragma once

#include "engine/scene/drawables/cGameGeometry.h"
#include "game/buildings/panel/cPanelPage.h"

// A construction page of the game panel (kind "building_page"): its direct children named after building types
// are the construction buttons. A click chooses the button's type for placement (a second click on the pushed
// button stops it). Each refresh shows a button enabled when the player can build its type, shown but disabled
// when supplies are short or the panel holds the type back, and hidden (with its "lock" sign) when the level has
// not opened the type; a button whose "ignore" property is "true" is left alone. The page counts as available
// while one of its buttons shows.
//
// A click re-checks what the player has at that moment; a button whose type the player can no longer
// afford refreshes the page instead of choosing the type.
class cBuildingPage : public cGameGeometry, public cPanelPage
{
public:
    static constexpr const char* kKind = "building_page";

    explicit cBuildingPage(std::string name, cGameObject* parent = nullptr);

    // Registers "building_page" and "construction_page" with the scene manager's object kinds.
    static void RegisterKinds();

    void OnLoaded() override;
    // A negative step refreshes the page (the panel shows it).
    void Update(float dt) override;

    void RefreshPage() override { Refresh(); }
    bool IsPageAvailable() const override { return m_bShown; }
    void ResetPage() override {}

    void Refresh();

private:
    void OnBuildingButtonClick(cGameObject* button);
    void RefreshButton(cGameObject& button);
    void LogOfferedButtons(const std::string& offered) const;

    // At least one button showed at the last refresh.
    bool m_bShown = false;
    // The names of the buttons that showed at the last refresh, to log where they are when the offer changes.
    std::string m_offered;
};
