#include "tests/e2e/MapOpening.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>

namespace {

// The player's saved game damaged as a bit flip before the checksum was made would damage it: an income timer that
// is no number, the highest wealth, and a results entry for a location far past the last one. The checksum holds.
void DamageSavedGame(const std::filesystem::path& file)
{
    using namespace SavedGame;
    std::string bytes = ReadProfile(file);
    ASSERT_FALSE(::testing::Test::HasFailure());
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
    WriteProfile(file, std::move(bytes));
}

// A player's saved game damaged between two runs, played as a player would: the game names the file and each
// refused field in its log, the map shows with the rest of the player's progress, and the first location opens.
using DamagedSaveTest = MapGameTest;

TEST_F(DamagedSaveTest, ASavedGameWithNumbersTheGameCannotServeNamesItsFileAndTheMapAndLevelStillPlay)
{
    ASSERT_NO_FATAL_FAILURE(RestartOnTheMapWith(DamageSavedGame));
    const std::string log = Log();
    EXPECT_NE(log.find(".profile: income_timer is nan"), std::string::npos) << log;
    EXPECT_NE(log.find(".profile: locations/location2147483645 is 2147483645"), std::string::npos) << log;
    ASSERT_NO_FATAL_FAILURE(OpenLocation("location1"));
    EXPECT_EQ(Log().find("runtime error"), std::string::npos) << Log();
}

} // namespace
