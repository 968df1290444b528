#include "tests/e2e/MapOpening.h"
#include "tests/e2e/PlayerEyes.h"
#include "tests/e2e/ScreenPixels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using MapOpening::kStepSeconds;
using PlayerEyes::sPoint;

// The holiday house's price as its button names it ("Buy for 1000").
constexpr int kHousePrice = 1000;
constexpr int kSavedWealth = 2500;
// The mean brightness of the middle of the house's cream card (0 to 255).
constexpr double kCardBrightness = 150.0;
constexpr const char* kMoneyShown = "The global panel shows the money ";

// A player who passed the first location and tried the house: the map offers it for sale.
void OfferTheHouse(const std::filesystem::path& file)
{
    SavedGame::WriteProgress(file, {kSavedWealth, {{"location1", 1}}, {"research", "buy_house"}, {}, {}, {}, {}});
}

// Every amount of money the global panel showed, in order.
std::vector<int> MoneyShown(const std::string& log)
{
    std::vector<int> amounts;
    for (size_t at = log.find(kMoneyShown); at != std::string::npos; at = log.find(kMoneyShown, at + 1))
        if (const std::optional<int> amount = PlayerEyes::NumberAfter(log.substr(at, 40), kMoneyShown))
            amounts.push_back(*amount);
    return amounts;
}

// Whether the money, after its first `from` amounts, ever went down by the house's price from one amount to the
// next (the income only ever adds to it).
bool PaidThePrice(const std::vector<int>& amounts, size_t from)
{
    for (size_t i = from > 0 ? from : 1; i < amounts.size(); ++i)
        if (amounts[i] == amounts[i - 1] - kHousePrice)
            return true;
    return false;
}

// A player with money on the map buys the holiday house at the button the map says it shows, and the money the
// global panel shows goes down by its price.
using HolidayHouseScreenTest = MapGameTest;

TEST_F(HolidayHouseScreenTest, TheHouseIsBoughtOnTheMapAndTheMoneyGoesDownByItsPrice)
{
    ASSERT_NO_FATAL_FAILURE(RestartOnTheMapWith(OfferTheHouse));
    const std::string offer = PlayerEyes::LastLine(Log(), "The level map offers \"buy_house\"");
    const std::optional<sPoint> button = PlayerEyes::PointAfter(offer, "\" at ");
    ASSERT_TRUE(button) << "the map never said where it offers the house\n" << Log();
    // The card as the player sees it once the map has faded in (its cream face is bright, the fade's dusk is not),
    // kept for a person to look at.
    cWindowImage offered;
    const ScreenPixels::sArea card = {button->x - 0.03, button->y - 0.03, button->x + 0.03, button->y + 0.03};
    EXPECT_TRUE(window->WaitForFrame(offered, kStepSeconds, [&] {
        return ScreenPixels::LookOf(offered, card).brightness > kCardBrightness;
    })) << "waited for the house's card to show";
    ScreenPixels::KeepScreenshot(offered, "house_offered");
    const std::vector<int> before = MoneyShown(Log());
    ASSERT_FALSE(before.empty()) << Log();
    EXPECT_GE(before.back(), kSavedWealth);
    ASSERT_TRUE(ButtonClicks::ClickUntil(*window, *button, [&] { return PaidThePrice(MoneyShown(Log()), before.size()); },
                                         kStepSeconds))
        << "waited for the money to go down by " << kHousePrice << "\n" << Log();
    EXPECT_EQ(Log().find("runtime error"), std::string::npos) << Log();
}

} // namespace
