#include "engine/graphics/ProfileGraphicsReset.h"

#include "engine/app/cProfileManager.h"
#include "engine/graphics/cGraphics.h"

namespace {

void ResetIntoConfiguredMode()
{
    if (!cGraphics::IsCreated() || !cGraphics::GetRenderDevice())
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->Reset(graphics->GetConfiguredMode());
}

} // namespace

void InstallProfileGraphicsReset()
{
    cProfileManager::GetInstance()->GetHooks().resetGraphics = ResetIntoConfiguredMode;
}
