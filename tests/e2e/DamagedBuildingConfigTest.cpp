#include "tests/e2e/MapOpening.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The shipped hotel's numbers and what a damaged copy of the file gives instead: a footprint and costs far past
// 32 bits or what a level serves, times that are no number or infinite, negative prices, research prices that are no
// number.
constexpr struct
{
    const char* shipped;
    const char* damaged;
} kHotelDamage[] = {
    {R"(name="hotel_button_0" pad_type="land" size="2, 2" income="20" materials="10" worker="2")",
     R"(name="hotel_button_0" pad_type="land" size="2147483647, 2147483647" income="-20" materials="99999999999"
        worker="1000000")"},
    {R"(building_time="8" demolish_time="4")", R"(building_time="nan" demolish_time="-inf")"},
    {R"(upgrade_cost_0="300")", R"(upgrade_cost_0="-2147483648")"},
    {R"(max_people="6" income_0="4")", R"(max_people="2147483647" income_0="-1")"},
    {R"(repair_time="6")", R"(repair_time="1e30")"},
    // Prices that are no number: read as 0, the first hotel would be researched and the first route bought for
    // nothing. The route the second one needs then cannot be bought either.
    {R"(<research building="hotel_button_0#1" time="60" money_time="400" money_fast="900"/>)",
     R"(<research building="hotel_button_0#1" time="60" money_time="inf" money_fast="nan"/>)"},
    {R"(<research building="route_1" time="0" money_time="1500" money_fast="1500"/>)",
     R"(<research building="route_1" time="0" money_time="1500" money_fast="free"/>)"},
};

// The content as the game reads it, with the building configuration replaced by a damaged copy.
void MakeDamagedContent(const fs::path& game)
{
    std::string config = ReadWholeFile(FM_SOURCE_DIR "/content/data/building_config.xml");
    for (const auto& damage : kHotelDamage)
    {
        const size_t at = config.find(damage.shipped);
        ASSERT_NE(at, std::string::npos) << "the shipped file no longer has " << damage.shipped;
        config.replace(at, std::string(damage.shipped).size(), damage.damaged);
    }
    ReplaceContentFile(game, "building_config.xml", config);
}

// A damaged building configuration in front of the game, played as a new player would into the first location:
// the log names the file, the type, each refused field and its value; the map shows and the first location opens,
// with no sanitizer report.
class DamagedBuildingConfigTest : public MapGameTest
{
protected:
    void SetUp() override
    {
        MapGameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeDamagedContent(root.Path() / "game"));
    }
};

TEST_F(DamagedBuildingConfigTest, TheGameNamesTheFileAndEachRefusedNumberAndTheFirstLocationStillOpens)
{
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_NO_FATAL_FAILURE(OpenLocation("location1"));
    const std::string log = Log();
    const std::string type = "building_config.xml: building_config/building[hotel_button_0]/";
    for (const char* refused :
         {"size is 2147483647", "income is -20", "materials is 99999999999", "worker is 1000000",
          "building_time is nan", "demolish_time is -inf", "upgrade_cost_0 is -2147483648",
          "max_people is 2147483647", "income_0 is -1", "repair_time is 1e+30"})
        EXPECT_NE(log.find(type + refused), std::string::npos) << refused << "\n" << log;
    for (const char* refused :
         {"researches/research[hotel_button_0#1]/money_time is \"inf\", which is no number",
          "researches/research[route_1]/money_fast is \"free\", which is no number",
          "no research \"route_1\" in researches; the route \"route_1\" can never be bought",
          "researches/research[route_2] needs \"route_1\", which is no research; the route \"route_2\" can never be "
          "bought"})
        EXPECT_NE(log.find(std::string("building_config.xml: ") + refused), std::string::npos) << refused << "\n" << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
}

} // namespace
