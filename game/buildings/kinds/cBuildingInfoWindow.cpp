/*
 * Implements a building's hover window, which is built from a named scene. The constructor places
 * the window in front of the building and finds the "back" child and its three upgrade signs.
 * While the window is neither hidden nor closed, each Update follows the building and calls the
 * derived class's Refresh.
 */
#include "game/buildings/kinds/cBuildingInfoWindow.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"

cBuildingInfoWindow::cBuildingInfoWindow(const char* scene, cGameObject& building, cGameObject* parent)
    : cPopupForm(scene, parent), m_building(building)
{
    // kDepth moves the window toward the viewer, in front of the building.
    GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(0.0f, 0.0f, kDepth)));
    if (!BuildFormFromScene(*this, scene))
    {
        LOG_ERROR("The window of \"%s\" needs the scene \"%s\", which is missing: it shows nothing",
                  building.GetName().c_str(), scene);
        // Returning here leaves m_back and the signs null, so FindLine and ShowUpgradeSigns find
        // nothing afterwards.
        return;
    }
    m_back = FindChild("back");
    // Signs are stored in reverse name order, so that index i shows when the level exceeds i.
    m_upgrades[0] = FindLine("upgrade_3");
    m_upgrades[1] = FindLine("upgrade_2");
    m_upgrades[2] = FindLine("upgrade_1");
}

void cBuildingInfoWindow::Update(float dt)
{
    cPopupForm::Update(dt);
    // A hidden or closed window neither follows the building nor refreshes.
    if (GetState() == STATE_HIDDEN || GetState() == STATE_CLOSED)
        return;
    FollowTarget(&m_building);
    Refresh();
}

cGameObject* cBuildingInfoWindow::FindLine(const char* name) const
{
    return m_back ? m_back->FindChild(name) : nullptr;
}

void cBuildingInfoWindow::ShowUpgradeSigns(int32_t level)
{
    for (int32_t i = 0; i < 3; ++i)
        if (m_upgrades[i])
            m_upgrades[i]->SetVisible(level > i);
}

std::string cBuildingInfoWindow::IdleFigure(int32_t income, int32_t full)
{
    if (income != 0)
        return std::to_string(income);
    return full != 0 ? "0/" + std::to_string(full) : "0";
}
