#pragma once

#include "engine/scene/cGameObject.h"

#include <memory>

class cHintController;
class cModelDrawable;

// The cloud zones over the map (scene "clouds_zones", each direct child a zone): resting the pointer on a zone shows
// a clouds bubble naming it, through the map's hint controller.
class cCloudsManager : public cGameObject
{
public:
    static constexpr const char* kName = "clouds_manager";
    static constexpr const char* kScene = "clouds_zones";

    cCloudsManager(cGameObject* map, cHintController* hints);
    ~cCloudsManager() override;

private:
    std::unique_ptr<cModelDrawable> m_pModel;
};
