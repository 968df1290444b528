#pragma once

#include "engine/app/profiles/cProfileSettingsStore.h"

// Profiles take their settings from the configuration store and give them back to it; its "engine_directory"
// is the folder of the player files. The profile manager uses this store unless told otherwise.
class cConfigProfileSettings : public cProfileSettingsStore
{
public:
    std::string GetText(const std::string& name) override;
    void SetText(const std::string& name, const std::string& text) override;

    static cConfigProfileSettings& GetDefault();
};
