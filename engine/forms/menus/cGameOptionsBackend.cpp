/*
 * Implements the options menu's services for the game by passing each call to the engine singleton
 * that owns it: the graphics device, the cursor manager, the application window, the message box
 * and the configuration and profile stores. Every call except ShowText and the configuration save
 * first checks that its singleton exists, and otherwise does nothing or answers with a fallback,
 * so the menu still works before the device or the window has been created.
 */
#include "engine/forms/menus/cGameOptionsBackend.h"

#include "engine/app/profiles/cProfile.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/cConfig.h"
#include "engine/forms/boxes/cMessageBox.h"
#include "engine/graphics/device/DefaultWindowSize.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cursor/cCursorManager.h"
#include "platform/window/cWindowBackend.h"

bool cGameOptionsBackend::IsDesktopAbove800x600()
{
    // Without a device the desktop counts as large enough, so the answer is true.
    return !cGraphics::IsCreated() || cGraphics::GetInstance()->IsDesktopAbove800x600();
}

bool cGameOptionsBackend::IsNativeAspect()
{
    // Without a device the mode counts as already native, so the answer is true.
    return !cGraphics::IsCreated() || cGraphics::GetInstance()->IsNativeAspect();
}

void cGameOptionsBackend::GetDefaultWindowSize(int& width, int& height)
{
    // Without a device there is no desktop to fit: the logical screen's own size.
    const sWindowSize size = cGraphics::IsCreated() ? DefaultWindowSize(cGraphics::GetInstance()->GetWorkArea())
                                                    : DefaultWindowSize(GpuRect{});
    width = size.width;
    height = size.height;
}

void cGameOptionsBackend::ResetDevice()
{
    // Before the device exists there is nothing to reset.
    if (!cGraphics::IsCreated())
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    // The configured mode is bound to the "video.*" keys, so it already carries what the menu wrote.
    graphics->Reset(graphics->GetConfiguredMode());
}

void cGameOptionsBackend::SetHighQualityTextures(bool allowed)
{
    if (cGraphics::IsCreated())
        cGraphics::GetInstance()->SetHighQualityTextures(allowed);
}

void cGameOptionsBackend::SetHardwareCursor(bool on)
{
    if (cCursorManager::IsCreated())
        cCursorManager::GetInstance()->SetHardwareCursor(on);
}

void cGameOptionsBackend::ShowWindow(bool visible)
{
    if (!cWin32Application::IsCreated())
        return;
    cWindowBackend* window = cWin32Application::GetInstance()->GetWindowBackend();
    // An application that exists may still have no window backend; then the window is neither
    // raised nor hidden.
    if (!window)
        return;
    if (visible)
        window->Raise();
    else
        window->Hide();
}

void cGameOptionsBackend::ShowText(const std::string& titleKey, const std::string& textKey)
{
    cMessageBox::ShowText(titleKey, textKey);
}

void cGameOptionsBackend::SaveSettings()
{
    // The configuration file is always written; the player file is written only when a profile
    // manager exists and has a current profile.
    cConfig::GetInstance()->Save();
    if (!cProfileManager::IsCreated())
        return;
    if (cProfile* profile = cProfileManager::GetInstance()->GetCurrentProfile())
        profile->Save();
}
