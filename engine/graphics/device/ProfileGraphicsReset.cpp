/*
 * Installs a plain function as the profile manager's graphics-reset hook, which resets the device
 * into its configured mode.
 */
#include "engine/graphics/device/ProfileGraphicsReset.h"

#include "engine/app/profiles/cProfileManager.h"
#include "engine/graphics/device/cGraphics.h"

namespace {

void ResetIntoConfiguredMode()
{
    // Without either the object or its render device, the hook returns quietly.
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
