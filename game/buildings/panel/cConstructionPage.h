#pragma once

#include "engine/scene/drawables/cGameGeometry.h"
#include "game/buildings/panel/cPanelPage.h"

// A marker page of the game panel (kind "construction_page"): a geometry object that is always available and
// whose refresh and reset do nothing.
class cConstructionPage : public cGameGeometry, public cPanelPage
{
public:
    static constexpr const char* kKind = "construction_page";

    explicit cConstructionPage(std::string name, cGameObject* parent = nullptr)
        : cGameGeometry(std::move(name), parent)
    {
    }

    void RefreshPage() override {}
    bool IsPageAvailable() const override { return true; }
    void ResetPage() override {}
};
