#pragma once

#include <string>

// Where profiles take their settings from and give them back to: the configuration store in the game. Kept
// behind this seam so that player data can be loaded and saved without the rest of the configuration.
class cProfileSettingsStore
{
public:
    virtual ~cProfileSettingsStore() = default;
    // The text of the name; empty when it has none.
    virtual std::string GetText(const std::string& name) = 0;
    virtual void SetText(const std::string& name, const std::string& text) = 0;
};
