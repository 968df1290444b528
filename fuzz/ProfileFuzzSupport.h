#pragma once

#include "engine/app/profiles/cProfile.h"
#include "engine/app/profiles/cProfileSettingsStore.h"
#include "engine/core/io/StreamHelpers.h"

#include <map>
#include <string>

// A game profile whose saved game is one string, and settings kept in a map.
class cFuzzProfile : public cProfile
{
public:
    void WriteGameData(cStream& stream) override { SaveWriteString(stream, m_game); }
    bool ReadGameData(cStream& stream, int) override { return SaveReadString(stream, m_game); }

private:
    std::string m_game;
};

class cFuzzSettings : public cProfileSettingsStore
{
public:
    std::string GetText(const std::string& name) override { return m_values[name]; }
    void SetText(const std::string& name, const std::string& text) override { m_values[name] = text; }

private:
    std::map<std::string, std::string> m_values;
};
