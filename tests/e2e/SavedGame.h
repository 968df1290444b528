#pragma once

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The player's saved game as the game writes it, read and written by a test between two runs of the game.
namespace SavedGame {

// The test hook's player "Level tester", its file in the game's folder of the data folder.
constexpr const char* kPlayerFile = "appdata/Tamberlyn labs/Frostmarrowbay/7610111810110832116101115116101114.profile";
// A profile file: payload length and Adler-32 of the payload (8 bytes), then the payload: format and revision (8),
// the settings (12) and the listener blocks' count (4, none), then the saved game to the end: level time, income
// timer, reserved, wealth, the location map's count.
constexpr size_t kPayload = 8;
constexpr size_t kGameBlock = kPayload + 24;
constexpr size_t kIncomeTimer = kGameBlock + 4;
constexpr size_t kWealth = kGameBlock + 12;
constexpr size_t kLocationCount = kGameBlock + 16;

inline uint32_t ReadU32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

inline void WriteU32(std::string& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

inline void AppendU32(std::string& bytes, uint32_t value)
{
    bytes.append(4, '\0');
    WriteU32(bytes, bytes.size() - 4, value);
}

inline void AppendText(std::string& bytes, const std::string& text)
{
    AppendU32(bytes, uint32_t(text.size()));
    bytes += text;
}

// zlib's Adler-32, as the profile container keeps it.
inline uint32_t Adler32(const std::string& bytes, size_t from)
{
    uint32_t a = 1, b = 0;
    for (size_t i = from; i < bytes.size(); ++i)
    {
        a = (a + uint8_t(bytes[i])) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// The file's payload length and checksum made to fit its bytes, as the game writes them.
inline void Seal(std::string& bytes)
{
    WriteU32(bytes, 0, uint32_t(bytes.size() - kPayload));
    WriteU32(bytes, 4, Adler32(bytes, kPayload));
}

// The bytes of the player's file; fails the test when the file is not one this helper reads.
inline std::string ReadProfile(const std::filesystem::path& file)
{
    std::string bytes = ReadWholeFile(file.string());
    EXPECT_GT(bytes.size(), kLocationCount + 4) << file;
    EXPECT_EQ(bytes.size() > kGameBlock ? ReadU32(bytes, kGameBlock - 4) : 1u, 0u)
        << "the test reads a file without listener blocks";
    return bytes;
}

inline void WriteProfile(const std::filesystem::path& file, std::string bytes)
{
    Seal(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A player's progress: the wealth the map shows, each location's best result (1 passed .. 4 gold) and the bonuses
// the map shows; the rest as a player has it before any research or quest.
struct sProgress
{
    int32_t wealth = 0;
    std::vector<std::pair<std::string, int32_t>> results;
    std::vector<std::string> bonuses;
    // Quests the next start runs, from their beginning unless a startup function names where they resume.
    std::vector<std::string> activeQuests;
    // Each quest's step and the function its next start calls instead of its beginning.
    std::map<std::string, std::string> questProgress;
    std::map<std::string, std::string> questStartup;
    // The characters on the global panel, each with the quests its portrait reaches.
    std::map<std::string, std::vector<std::string>> characterQuests;
};

inline void AppendTexts(std::string& bytes, const std::vector<std::string>& texts)
{
    AppendU32(bytes, uint32_t(texts.size()));
    for (const std::string& text : texts)
        AppendText(bytes, text);
}

inline void AppendTextMap(std::string& bytes, const std::map<std::string, std::string>& map)
{
    AppendU32(bytes, uint32_t(map.size()));
    for (const auto& [key, value] : map)
    {
        AppendText(bytes, key);
        AppendText(bytes, value);
    }
}

// The file's saved game replaced by the progress, its header (the player's settings) kept.
inline void WriteProgress(const std::filesystem::path& file, const sProgress& progress)
{
    std::string bytes = ReadProfile(file);
    bytes.resize(kGameBlock);
    bytes.append(12, '\0'); // level time, income timer, reserved
    AppendU32(bytes, uint32_t(progress.wealth));
    AppendU32(bytes, uint32_t(progress.results.size()));
    for (const auto& [location, result] : progress.results)
    {
        AppendText(bytes, location);
        AppendU32(bytes, uint32_t(result));
        AppendU32(bytes, 0); // tourists
    }
    AppendU32(bytes, 0);        // blueprints
    bytes += '\0';              // not researching
    AppendText(bytes, "");      // the research's name
    bytes.append(4, '\0');      // research time
    bytes += '\1';              // male
    AppendU32(bytes, 0);        // logo
    AppendTexts(bytes, progress.bonuses);
    AppendU32(bytes, 0); // goals
    AppendTextMap(bytes, progress.questProgress);
    AppendTexts(bytes, progress.activeQuests);
    AppendU32(bytes, uint32_t(progress.characterQuests.size()));
    std::vector<std::string> characters;
    for (const auto& [character, quests] : progress.characterQuests)
    {
        AppendText(bytes, character);
        AppendTexts(bytes, quests);
        characters.push_back(character);
    }
    AppendTexts(bytes, characters);
    AppendU32(bytes, 0); // research points
    AppendTextMap(bytes, progress.questStartup);
    // Research levels, research tier, build counts, saved tourists, awards: none.
    bytes.append(5 * 4, '\0');
    WriteProfile(file, std::move(bytes));
}

} // namespace SavedGame
