#include "tests/e2e/MapOpening.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

using MapOpening::kStepSeconds;
// The first location's button on the map in the logical screen (1024 by 768, y down), as fractions of the window.
constexpr double kLocation1X = 180.0 / 1024.0, kLocation1Y = (768.0 - 230.0) / 768.0;
// The test hook's player "Map tester", its file in the game's folder of the data folder.
constexpr const char* kPlayerFile = "appdata/Tamberlyn labs/Frostmarrowbay/7610111810110832116101115116101114.profile";
// A profile file: payload length and Adler-32 of the payload (8 bytes), then the payload: format and revision (8),
// the settings (12) and the listener blocks' count (4, none), then the saved game: level time, income timer,
// reserved, wealth, the location map's count.
constexpr size_t kPayload = 8;
constexpr size_t kGameBlock = kPayload + 24;
constexpr size_t kIncomeTimer = kGameBlock + 4;
constexpr size_t kWealth = kGameBlock + 12;
constexpr size_t kLocationCount = kGameBlock + 16;

uint32_t ReadU32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void WriteU32(std::string& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// zlib's Adler-32, as the profile container keeps it.
uint32_t Adler32(const std::string& bytes, size_t from)
{
    uint32_t a = 1, b = 0;
    for (size_t i = from; i < bytes.size(); ++i)
    {
        a = (a + uint8_t(bytes[i])) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// The player's saved game damaged as a bit flip before the checksum was made would damage it: an income timer that
// is no number, the highest wealth, and a results entry for a location far past the last one. The checksum holds.
void DamageSavedGame(const std::filesystem::path& file)
{
    std::string bytes = ReadWholeFile(file.string());
    ASSERT_GT(bytes.size(), kLocationCount + 4) << file;
    ASSERT_EQ(ReadU32(bytes, kGameBlock - 4), 0u) << "the test reads a file without listener blocks";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t nanBits = 0;
    std::memcpy(&nanBits, &nan, 4);
    WriteU32(bytes, kIncomeTimer, nanBits);
    WriteU32(bytes, kWealth, uint32_t(std::numeric_limits<int32_t>::max()));
    const std::string key = "location2147483645";
    std::string entry(4, '\0');
    WriteU32(entry, 0, uint32_t(key.size()));
    entry += key + std::string(8, '\0');
    WriteU32(entry, 4 + key.size(), 1);
    WriteU32(entry, 8 + key.size(), 5);
    WriteU32(bytes, kLocationCount, ReadU32(bytes, kLocationCount) + 1);
    bytes.insert(kLocationCount + 4, entry);
    WriteU32(bytes, 0, uint32_t(bytes.size() - kPayload));
    WriteU32(bytes, 4, Adler32(bytes, kPayload));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A player's saved game damaged between two runs, played as a player would: the game names the file and each
// refused field in its log, the map shows with the rest of the player's progress, and the first location opens.
class DamagedSaveTest : public MapGameTest
{
protected:
    void Restart()
    {
        game->Terminate(kStepSeconds);
        ASSERT_TRUE(std::filesystem::exists(root.Path() / kPlayerFile)) << Log();
        ASSERT_NO_FATAL_FAILURE(DamageSavedGame(root.Path() / kPlayerFile));
        std::filesystem::rename(LogPath(), root.Path() / "first_run.txt");
        window.reset();
        game.reset();
        ASSERT_NO_FATAL_FAILURE(OpenMap());
    }
};

TEST_F(DamagedSaveTest, ASavedGameWithNumbersTheGameCannotServeNamesItsFileAndTheMapAndLevelStillPlay)
{
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_TRUE(WaitForFileText(LogPath(), "The level map is ready", kStepSeconds)) << Log();
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_TRUE(WaitForFileText(LogPath(), "The level map is ready", kStepSeconds)) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find(".profile: income_timer is nan"), std::string::npos) << log;
    EXPECT_NE(log.find(".profile: locations/location2147483645 is 2147483645"), std::string::npos) << log;
    ASSERT_TRUE(WaitUntil(kStepSeconds, [&] {
        window->ClickAt(kLocation1X, kLocation1Y);
        return WaitForFileText(LogPath(), "The location \"location1\" starts", 3.0);
    })) << "waited for the first location to start\n" << Log();
    EXPECT_TRUE(WaitForFileText(LogPath(), "The level \"location1\" shows", kStepSeconds)) << Log();
    EXPECT_EQ(Log().find("runtime error"), std::string::npos) << Log();
}

} // namespace
