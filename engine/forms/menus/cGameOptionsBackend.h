#pragma once

#include "engine/forms/menus/cOptionsBackend.h"

// The options menu's services in the game: the graphics device, the cursor manager, the application window,
// the message boxes and the configuration and player files, each used only once it exists.
class cGameOptionsBackend : public cOptionsBackend
{
public:
    bool IsDesktopAbove800x600() override;
    bool IsNativeAspect() override;
    void GetDefaultWindowSize(int& width, int& height) override;
    void ResetDevice() override;
    void SetHighQualityTextures(bool allowed) override;
    void SetHardwareCursor(bool on) override;
    void ShowWindow(bool visible) override;
    void ShowText(const std::string& titleKey, const std::string& textKey) override;
    void SaveSettings() override;
};
