#include "game/flow/GameKinds.h"

#include "engine/forms/cGameApiButton.h"
#include "engine/particles/cGameEmitter.h"
#include "engine/particles/cGamePSystem.h"
#include "engine/scene/cObjectKindRegistry.h"
#include "engine/scene/cSceneManager.h"
#include "game/buildings/panel/cBuildingPage.h"
#include "game/flow/kinds/FlowKinds.h"
#include "game/level/cMaterialPage.h"
#include "game/level/cWorkerPage.h"

void RegisterGameKinds()
{
    // The particle systems live above the scene, and "api_button" acts through the promotional links and the
    // rating prompt, which live with the forms.
    RegisterEmitterKinds();
    RegisterParticleKinds();
    RegisterFormKinds();
    cObjectKindRegistry& kinds = GetSceneManager()->GetKinds();
    RegisterFlowKinds(kinds);
    // The game panel's construction pages and its delivery pages, before its scene loads.
    cBuildingPage::RegisterKinds();
    kinds.Register(cMaterialPage::kKind, cObjectKindRegistry::CreatorOf<cMaterialPage>);
    kinds.Register(cWorkerPage::kKind, cObjectKindRegistry::CreatorOf<cWorkerPage>);
}
