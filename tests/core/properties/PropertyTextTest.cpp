#include "engine/core/properties/PropertyText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

TEST(PropertyText, BoolForms)
{
    EXPECT_TRUE(StringToBool("1"));
    EXPECT_TRUE(StringToBool("true"));
    EXPECT_TRUE(StringToBool(std::string_view("truer", 4)));
    EXPECT_FALSE(StringToBool(std::string_view("10", 2)));
    for (const char* text : {"TRUE", "True", "0", "false", "", " true", "1 ", "yes", "2"})
        EXPECT_FALSE(StringToBool(text)) << text;
    bool filled = false;
    EXPECT_TRUE(StringToBool("true", filled));
    EXPECT_TRUE(filled);
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(BoolToString(false), "false");
}

// A whole number is blanks, one sign, decimal digits and blanks, and nothing else: a text that only starts with one
// ("12abc", "0x10", "1e99") is none, as is one that holds none. TextToInt gives 0 for those and clamps what lies
// past 32 bits; ReadWholeNumber gives the value as it is, held at 17 digits. A view reads as its bytes alone would.
TEST(PropertyText, WholeNumberForms)
{
    constexpr int64_t kHeld = 99'999'999'999'999'999;
    const struct
    {
        const char* text;
        std::optional<int64_t> whole;
        int32_t asInt;
    } cases[] = {
        {"42", 42, 42},
        {" 12 ", 12, 12},
        {"\t7\n", 7, 7},
        {"+12", 12, 12},
        {"-12", -12, -12},
        {"007", 7, 7},
        {"-0", 0, 0},
        {"2147483647", INT32_MAX, INT32_MAX},
        {"2147483648", 2147483648, INT32_MAX},
        {"-2147483649", -2147483649, INT32_MIN},
        {"99999999999999999", kHeld, INT32_MAX},
        {"123456789012345678901234567890", kHeld, INT32_MAX},
        {"-123456789012345678901234567890", -kHeld, INT32_MIN},
        {"12abc", std::nullopt, 0},
        {"  -7x", std::nullopt, 0},
        {"0x10", std::nullopt, 0},
        {"1e99", std::nullopt, 0},
        {"0.7", std::nullopt, 0},
        {"12 3", std::nullopt, 0},
        {"inf", std::nullopt, 0},
        {"nan", std::nullopt, 0},
        {"abc", std::nullopt, 0},
        {"", std::nullopt, 0},
        {" ", std::nullopt, 0},
        {"- 5", std::nullopt, 0},
        {"+", std::nullopt, 0},
        {"--5", std::nullopt, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadWholeNumber(c.text), c.whole);
        EXPECT_EQ(TextToInt(c.text), c.asInt);
        const std::string followed = std::string(c.text) + "77";
        EXPECT_EQ(ReadWholeNumber(std::string_view(followed).substr(0, followed.size() - 2)), c.whole);
    }
    EXPECT_EQ(IntToString(-12), "-12");
    EXPECT_EQ(IntToString(INT32_MIN), "-2147483648");
}

// A number with a fraction is blanks, one sign, digits with an optional fraction and exponent, and blanks; the words
// for the values no range holds read as those values. A text that only starts with a number ("8e3abc", "0x10",
// "600 700") is none, as is one that holds none. A view reads as its bytes alone would.
TEST(PropertyText, FloatNumberForms)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* text;
        std::optional<float> number;
    } cases[] = {
        {"300", 300.0f},
        {" 12.5 ", 12.5f},
        {"\t7\n", 7.0f},
        {"+8", 8.0f},
        {"-0.25", -0.25f},
        {"5.", 5.0f},
        {".5", 0.5f},
        {"-.5", -0.5f},
        {"8e3", 8000.0f},
        {"1E-2", 0.01f},
        {"2.5e+1", 25.0f},
        {"007", 7.0f},
        {"1e39", kInf},
        {"inf", kInf},
        {"-Infinity", -kInf},
        {"INF ", kInf},
        {"8e3abc", std::nullopt},
        {"60abc", std::nullopt},
        {"300abc", std::nullopt},
        {"0x10", std::nullopt},
        {"0x1A4", std::nullopt},
        {"-0x1p4", std::nullopt},
        {"600 700", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"5.e", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"- 5", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"e5", std::nullopt},
        {"infinit", std::nullopt},
        {"infx", std::nullopt},
        {"nan(12)", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadFloatNumber(c.text), c.number);
        const std::string followed = std::string(c.text) + "77";
        EXPECT_EQ(ReadFloatNumber(std::string_view(followed).substr(0, followed.size() - 2)), c.number);
    }
    for (const char* text : {"nan", "-NaN", " nan "})
    {
        const std::optional<float> number = ReadFloatNumber(text);
        ASSERT_TRUE(number.has_value()) << text;
        EXPECT_TRUE(std::isnan(*number)) << text;
    }
}

TEST(PropertyText, FloatForms)
{
    EXPECT_FLOAT_EQ(TextToFloat("0.7"), 0.7f);
    EXPECT_FLOAT_EQ(TextToFloat("  -1.5e2abc"), -150.0f);
    EXPECT_FLOAT_EQ(TextToFloat("x"), 0.0f);
    EXPECT_EQ(FloatToString(0.7f), "0.700000");
    EXPECT_EQ(FloatToString(-2.0f), "-2.000000");
    EXPECT_EQ(FloatToString(1234567.0f), "1234567.000000");
    EXPECT_EQ(FloatToString(0.0000004f), "0.000000");
}

void ExpectSameFloat(float read, float expected, const std::string& text)
{
    EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(read)) << text;
    else
        EXPECT_EQ(read, expected) << text;
}

// Short decimals take a shorter way than other forms; both must read every text as strtod reads it, and a view
// must read as its bytes alone would, whatever follows them.
TEST(PropertyText, FloatsReadAsTheCLibraryReadsThem)
{
    const char* texts[] = {"0",        "-0",      "007",       "512",        "-384",      " \t\n12",   "12abc",
                           "12,5",     "1e3",     "1E-2",      "0x10",       "-0x1p4",    "12.",       ".5",
                           "+5",       "- 5",     "-",         "",           "123456789012345",       "16777217",
                           "1234567890123456789", "99999999999999999999999", "inf",     "-nan",      "1.5 2",
                           // fractions: the division must round as strtod does, up to the 15th digit and past it
                           "0.5",      "-0.0",    "25.500000", "0.3",        "0.1",       "3.14159265358979",
                           "0.000000000000001",   "0.0000000000000001",      "1234567.125", "16777216.5",
                           "9007199.254740993",   "1.2.3",     "5.e3",       "-.5",       ".",         "0.5x",
                           "2.5E1",    "nan(12)", "0.12345678901234567890123456789012345678901234567890123456789012345678901"};
    for (const std::string text : texts)
    {
        const float expected = static_cast<float>(std::strtod(text.c_str(), nullptr));
        ExpectSameFloat(TextToFloat(text), expected, text);
        const std::string followed = text + "9e9";
        ExpectSameFloat(TextToFloat(std::string_view(followed).substr(0, text.size())), expected, text + " (view)");
    }
    float values[3] = {};
    EXPECT_EQ(TextToFloats("1 -0 2.5e1x", values, 3), 3);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_TRUE(std::signbit(values[1]));
    EXPECT_EQ(values[2], 25.0f);
    EXPECT_EQ(TextToFloats(std::string_view("7 8 9", 3), values, 3), 2) << "the view ends after two numbers";
    EXPECT_EQ(values[1], 8.0f);
    std::string_view rest;
    EXPECT_EQ(TextToFloats("4 5abc 6", values, 3, &rest), 2);
    EXPECT_EQ(rest, "abc 6") << "the rest starts where the reading stopped";
    EXPECT_EQ(TextToFloats(" 4 5 ", values, 2, &rest), 2);
    EXPECT_EQ(rest, " ") << "only the blank after the last number is left";
}

TEST(PropertyText, NumbersIgnoreTheProcessLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Any locale with a decimal comma that the system has; without one the check is the "C" one again.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    EXPECT_EQ(FloatToString(2.5f), "2.500000");
    EXPECT_FLOAT_EQ(TextToFloat("2.5"), 2.5f);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(PropertyText, HexForms)
{
    uint32_t value = 0x1234;
    EXPECT_TRUE(TextToHex("ff00ff", value));
    EXPECT_EQ(value, 0xFF00FFu);
    EXPECT_TRUE(TextToHex("0x2000FF00", value));
    EXPECT_EQ(value, 0x2000FF00u);
    EXPECT_TRUE(TextToHex("FFFFFFFF", value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_FALSE(TextToHex("zz", value));
    EXPECT_EQ(value, 0xFFFFFFFFu) << "a text without digits keeps the value";
    EXPECT_FALSE(TextToHex("", value));
    EXPECT_EQ(HexToString(0x2000FF00u), "2000ff00");
    EXPECT_EQ(HexToString(0), "0");
}

TEST(PropertyText, ThreeFloats)
{
    float v[3] = {9, 9, 9};
    TextToFloat3("1 2.5 -3", v);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[1], 2.5f);
    EXPECT_FLOAT_EQ(v[2], -3.0f);
    TextToFloat3("4", v);
    EXPECT_FLOAT_EQ(v[0], 4.0f);
    EXPECT_FLOAT_EQ(v[1], 0.0f) << "missing numbers are 0";
    EXPECT_FLOAT_EQ(v[2], 0.0f);
    const float w[3] = {1.0f, -0.5f, 100.0f};
    EXPECT_EQ(Float3ToString(w), "1.000000 -0.500000 100.000000");
}

TEST(PropertyText, Matrix)
{
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = 50.0f + i;
    TextToMatrix("1 2 3 4 5 6 7 8 9 10", m);
    const float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 63, 64, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], expected[i]) << i << ": missing elements keep their value, column 4 is 0 0 0 1";
    EXPECT_EQ(MatrixToString(m), "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 7.000000 8.000000 "
                                 "9.000000 10.000000 63.000000 64.000000");
    float back[16] = {};
    TextToMatrix(MatrixToString(m), back);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(back[i], m[i]) << i;
}

} // namespace
