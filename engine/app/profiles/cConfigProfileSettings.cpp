/*
 * Forwards every get and set to the cConfig singleton, and hands out one shared default instance.
 */
#include "engine/app/profiles/cConfigProfileSettings.h"

#include "engine/core/cConfig.h"

std::string cConfigProfileSettings::GetText(const std::string& name)
{
    return cConfig::GetInstance()->GetText(name);
}

void cConfigProfileSettings::SetText(const std::string& name, const std::string& text)
{
    cConfig::GetInstance()->SetText(name, text);
}

cConfigProfileSettings& cConfigProfileSettings::GetDefault()
{
    // The instance is never deleted, so the reference stays valid through shutdown.
    static auto* instance = new cConfigProfileSettings();
    return *instance;
}
