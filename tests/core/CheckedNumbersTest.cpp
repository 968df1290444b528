#include "engine/core/CheckedNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

constexpr cNumberSource kSource{"table.xml", "row/price"};
constexpr cIntRange kPrice{0, 100};
constexpr cFloatRange kSeconds{0.0, 100.0};

// Every int check over one table: the value (past 32 bits included), what Accept and Checked (fallback 5) give
// for the price range 0 to 100 and for every 32-bit value, and where Bounded stops it.
TEST(CheckedNumbers, IntEdgesAreAcceptedCheckedAndBoundedByTheirRange)
{
    const struct
    {
        int64_t value;
        bool price;
        bool any;
        int32_t bounded;
    } cases[] = {
        {0, true, true, 0},
        {100, true, true, 100},
        {101, false, true, 100},
        {-1, false, true, 0},
        {INT32_MAX, false, true, 100},
        {int64_t(INT32_MAX) + 1, false, false, 100},
        {INT32_MIN, false, true, 0},
        {int64_t(INT32_MIN) - 1, false, false, 0},
        {INT64_MAX, false, false, 100},
        {INT64_MIN, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        CaptureStderr();
        EXPECT_EQ(AcceptInt(kSource, c.value, kPrice, "kept"), c.price);
        EXPECT_EQ(AcceptInt(kSource, c.value, kAnyInt, "kept"), c.any);
        EXPECT_EQ(CheckedInt(kSource, c.value, kPrice, 5), c.price ? int32_t(c.value) : 5);
        EXPECT_EQ(BoundedInt(kSource, c.value, kPrice), c.bounded);
        const std::string log = GetCapturedStderr();
        const std::string line = "table.xml: row/price is " + std::to_string(c.value) + ", outside 0 to 100";
        EXPECT_EQ(log.find(line + "; kept") != std::string::npos, !c.price) << log;
        EXPECT_EQ(log.find(line + "; the game uses 5") != std::string::npos, !c.price) << log;
        EXPECT_EQ(log.find(line + "; the game uses " + std::to_string(c.bounded)) != std::string::npos, !c.price)
            << log;
    }
}

// The float checks over one table: NaN and the infinities are in no range; Bounded stops at the nearer end, and
// NaN gives the fallback (5). CheckedFloatToInt over every 32-bit value truncates what fits and refuses the rest.
TEST(CheckedNumbers, FloatEdgesAreAcceptedCheckedBoundedAndTruncatedByTheirRange)
{
    const cFloatRange k32Bits{double(INT32_MIN), double(INT32_MAX)};
    const struct
    {
        double value;
        bool seconds;
        float bounded;
        std::optional<int32_t> truncated;
    } cases[] = {
        {NAN, false, 5.0f, std::nullopt},
        {INFINITY, false, 100.0f, std::nullopt},
        {-INFINITY, false, 0.0f, std::nullopt},
        {1e20, false, 100.0f, std::nullopt},
        {-1e20, false, 0.0f, std::nullopt},
        {2147483648.0, false, 100.0f, std::nullopt},
        {2147483647.0, false, 100.0f, INT32_MAX},
        {-2147483649.0, false, 0.0f, std::nullopt},
        {-2147483648.0, false, 0.0f, INT32_MIN},
        {-0.0, true, -0.0f, 0},
        {99.9, true, 99.9f, 99},
        {100.5, false, 100.0f, 100},
        {-0.5, false, 0.0f, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        CaptureStderr();
        EXPECT_EQ(AcceptFloat(kSource, c.value, kSeconds, "kept"), c.seconds);
        EXPECT_EQ(CheckedFloat(kSource, c.value, kSeconds, 5.0f), c.seconds ? float(c.value) : 5.0f);
        EXPECT_EQ(BoundedFloat(kSource, c.value, kSeconds, 5.0f), c.bounded);
        EXPECT_EQ(CheckedFloatToInt(kSource, c.value, k32Bits, "kept"), c.truncated);
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(log.find("table.xml: row/price is ") != std::string::npos, !c.seconds || !c.truncated) << log;
    }
}

// Content's whole numbers through the one strict reading: blanks, a sign and decimal digits, nothing else. Each
// refused text gets one line quoting it, and Checked gives the fallback; a number past 32 bits is outside every
// int range and quoted as the text has it.
TEST(CheckedNumbers, IntTextsAreWholeNumbersOrRefusedWithALine)
{
    const struct
    {
        const char* text;
        std::optional<int32_t> value;
        const char* line;
    } cases[] = {
        {"12", 12, nullptr},
        {" 12 ", 12, nullptr},
        {"+12", 12, nullptr},
        {"-12", -12, nullptr},
        {"2147483647", INT32_MAX, nullptr},
        {"-2147483648", INT32_MIN, nullptr},
        {"12abc", std::nullopt, "row/price is \"12abc\", which is no number; kept"},
        {"0x10", std::nullopt, "row/price is \"0x10\", which is no number; kept"},
        {"1e99", std::nullopt, "row/price is \"1e99\", which is no number; kept"},
        {"1.5", std::nullopt, "row/price is \"1.5\", which is no number; kept"},
        {"inf", std::nullopt, "row/price is \"inf\", which is no number; kept"},
        {"nan", std::nullopt, "row/price is \"nan\", which is no number; kept"},
        {"", std::nullopt, "row/price is \"\", which is no number; kept"},
        {" ", std::nullopt, "row/price is \" \", which is no number; kept"},
        {"12 3", std::nullopt, "row/price is \"12 3\", which is no number; kept"},
        {"2147483648", std::nullopt, "row/price is 2147483648, outside -2147483648 to 2147483647; kept"},
        {"-2147483649", std::nullopt, "row/price is -2147483649, outside -2147483648 to 2147483647; kept"},
        {" 123456789012345678901234567890", std::nullopt,
         "row/price is 123456789012345678901234567890, outside -2147483648 to 2147483647; kept"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        int32_t out = 99;
        CaptureStderr();
        EXPECT_EQ(AcceptIntText(kSource, c.text, kAnyInt, "kept", out), c.value.has_value());
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(out, c.value.value_or(99)) << "a refused text leaves the value as it was";
        if (c.line)
            EXPECT_NE(log.find(std::string("table.xml: ") + c.line), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
        CaptureStderr();
        EXPECT_EQ(CheckedIntText(kSource, c.text, kAnyInt, 5), c.value.value_or(5));
        GetCapturedStderr();
    }
}

// Content's numbers with a fraction through the one strict reading: blanks, a sign, digits with an optional fraction
// and exponent, nothing else. A text that is none gets the line a text that is no whole number gets; a number
// outside the range, NaN and the infinities the range's line. Checked gives the fallback for each.
TEST(CheckedNumbers, FloatTextsAreNumbersOrRefusedWithALine)
{
    const struct
    {
        const char* text;
        std::optional<float> value;
        const char* line;
    } cases[] = {
        {"12", 12.0f, nullptr},
        {" 12.5 ", 12.5f, nullptr},
        {"+0.5", 0.5f, nullptr},
        {"8e1", 80.0f, nullptr},
        {"1E2", 100.0f, nullptr},
        {"0", 0.0f, nullptr},
        {"8e3abc", std::nullopt, "row/time is \"8e3abc\", which is no number; kept"},
        {"0x10", std::nullopt, "row/time is \"0x10\", which is no number; kept"},
        {"60abc", std::nullopt, "row/time is \"60abc\", which is no number; kept"},
        {"60 70", std::nullopt, "row/time is \"60 70\", which is no number; kept"},
        {"1.5.", std::nullopt, "row/time is \"1.5.\", which is no number; kept"},
        {"", std::nullopt, "row/time is \"\", which is no number; kept"},
        {"-1", std::nullopt, "row/time is -1, outside 0 to 100; kept"},
        {"100.5", std::nullopt, "row/time is 100.5, outside 0 to 100; kept"},
        {"1e39", std::nullopt, "row/time is inf, outside 0 to 100; kept"},
        {"-inf", std::nullopt, "row/time is -inf, outside 0 to 100; kept"},
        {"nan", std::nullopt, "row/time is nan, outside 0 to 100; kept"},
    };
    constexpr cNumberSource kTime{"table.xml", "row/time"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        float out = 99.0f;
        CaptureStderr();
        EXPECT_EQ(AcceptFloatText(kTime, c.text, kSeconds, "kept", out), c.value.has_value());
        const std::string log = GetCapturedStderr();
        EXPECT_EQ(out, c.value.value_or(99.0f)) << "a refused text leaves the value as it was";
        if (c.line)
            EXPECT_NE(log.find(std::string("table.xml: ") + c.line), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
        CaptureStderr();
        EXPECT_EQ(CheckedFloatText(kTime, c.text, kSeconds, 5.0f), c.value.value_or(5.0f));
        EXPECT_EQ(GetCapturedStderr().empty(), c.value.has_value());
    }
}

} // namespace
