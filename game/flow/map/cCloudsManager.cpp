/*
 * Builds the cloud zones from their scene under the map. Each direct child is registered with the
 * hint controller as a target whose fixed popup is a new clouds bubble parented to the map.
 */
#include "game/flow/map/cCloudsManager.h"

#include "engine/forms/popups/cHintController.h"
#include "engine/forms/popups/cHintEntry.h"
#include "engine/scene/drawables/cModelDrawable.h"
#include "game/buildings/popups/cCloudsBubble.h"
#include "game/flow/dialogs/FormScene.h"

#include <vector>

cCloudsManager::cCloudsManager(cGameObject* map, cHintController* hints)
    : cGameObject(kName, map), m_pModel(std::make_unique<cModelDrawable>(false))
{
    SetDrawable(m_pModel.get());
    LoadFormScene(*this, kScene);
    const std::vector<cGameObject*> zones(GetChildren().begin(), GetChildren().end());
    for (cGameObject* zone : zones)
    {
        cHintEntry entry;
        entry.target = zone;
        entry.fixedPopup = new cCloudsBubble(map);
        hints->AddTarget(entry);
    }
}

cCloudsManager::~cCloudsManager()
{
    // Detaches the owned model before m_pModel frees it, so the base object never holds a pointer
    // to a freed drawable.
    SetDrawable(nullptr);
}
