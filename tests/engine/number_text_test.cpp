// Numbers as text: what reads, what is refused, the shortest text that reads back, and all of
// it the same under a decimal-comma locale as under "C".
#include "platform/data/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "common/comma_locale.h"
#include "common/native_only.h"

namespace {

using eng::formatDouble;
using eng::formatFloat;
using eng::parseDouble;
using eng::parseFloat;

// The checks sit in three plain functions rather than in the tests, so the last test can run the
// same ones again while a comma locale is active. One compares texts with the values they read as,
// one compares values with the texts they print as, and one sends random bit patterns through
// printing and reading. They share no state and can run in any order. An ASSERT that fails inside
// one of them leaves only that function, not the test that called it.
constexpr double kInf = std::numeric_limits<double>::infinity();

void checkReadings() {
    struct Case {
        const char* text;
        double value;
    };
    const Case good[] = {
        {"0.5", 0.5},
        {"-1", -1},
        {"+2.5", 2.5},
        {"1.", 1},
        {".25", 0.25},
        {"1e3", 1000},
        {"1.5E-2", 0.015},
        {"-0", -0.0},
        {"007", 7},
        {"384.0", 384},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"inf", kInf},
        {"-Infinity", -kInf},
        {"INF", kInf},
        {"0.1000000000000000055511151231257827", 0.1},
    };
    for (const Case& c : good) {
        const auto v = parseDouble(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
        // -0.0 == 0.0 holds, so the comparison above cannot tell "-0" read as 0 from the right
        // answer; the sign bit can.
        EXPECT_EQ(std::signbit(*v), std::signbit(c.value)) << c.text;
    }
    // NaN is unequal to itself, so it cannot go through the table's EXPECT_EQ.
    EXPECT_TRUE(parseDouble("nan") && std::isnan(*parseDouble("nan")));
    EXPECT_TRUE(parseDouble("-NaN") && std::isnan(*parseDouble("-NaN")));

    const char* bad[] = {"",        " 1",    "1 ",  "1,5", "0x10",  "1e",  "e3",
                         ".",       "-",     "+-1", "--1", "1.2.3", "1e+", "nan1",
                         "infinit", "1e3.5", "1_0", "\t2", "½",     "1\n"};
    for (const char* text : bad) {
        EXPECT_FALSE(parseDouble(text)) << '"' << text << '"';
        EXPECT_FALSE(parseFloat(text)) << '"' << text << '"';
    }
    // Not cut at a zero byte, nor read past the view's end.
    EXPECT_FALSE(
        parseDouble(std::string_view("1\0"
                                     "5",
                                     3)));
    // The view covers only "2.5" of the longer literal; reading on to the 3 would give 2.53.
    EXPECT_EQ(parseDouble(std::string_view("2.53", 3)), 2.5);
    // Long texts go the same way as short ones.
    EXPECT_EQ(parseDouble("0." + std::string(200, '0') + "1e201"), 1.0);

    // A float is rounded once, from the text: not through a double first.
    EXPECT_EQ(parseFloat("0.1"), 0.1f);
    // 1e39 is above the largest float (about 3.4e38) though well inside a double: overflow reads
    // as infinity and is not refused.
    EXPECT_EQ(parseFloat("1e39"), std::numeric_limits<float>::infinity());
    // The text lies just above 1 + 2^-24, the midpoint between 1 and the next float. Read as a
    // double first, it would land on that midpoint and then round to even, giving 1.
    EXPECT_EQ(parseFloat("1.00000005960464477539062500001"), std::nextafter(1.f, 2.f));
}

void checkPrintings() {
    struct DoubleCase {
        double value;
        const char* text;
    };
    const DoubleCase doubles[] = {
        {0.1, "0.1"},
        {384, "384"},
        {-2.5, "-2.5"},
        {1e20, "1e+20"},
        {1.0 / 3, "0.3333333333333333"},
        {0, "0"},
        {-0.0, "-0"},
        {5e-324, "5e-324"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {std::nan(""), "nan"},
    };
    // Comparing texts rather than values lets -0 and nan share the table with the rest.
    for (const DoubleCase& c : doubles) EXPECT_EQ(formatDouble(c.value), c.text) << c.text;

    struct FloatCase {
        float value;
        const char* text;
    };
    const FloatCase floats[] = {
        {0.1f, "0.1"},           {384.5f, "384.5"}, {-0.75f, "-0.75"},
        {1.f / 3, "0.33333334"}, {3e38f, "3e+38"},  {16777216.f, "16777216"},
    };
    for (const FloatCase& c : floats) EXPECT_EQ(formatFloat(c.value), c.text) << c.text;
}

// Any bit pattern prints to a text that reads back to the same bits.
void checkRoundTrips() {
    // The fixed seed gives the same patterns on each run, so a failure can be repeated.
    std::mt19937_64 random(24);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // The text "nan" carries no payload bits, so a NaN cannot come back bit for bit. This also
        // skips the float half of the draw.
        if (std::isnan(d)) continue;
        const std::string text = formatDouble(d);
        const auto back = parseDouble(text);
        ASSERT_TRUE(back) << text;
        // Bits are compared, not values, so a lost sign on zero would fail.
        ASSERT_EQ(std::memcmp(&*back, &d, sizeof d), 0) << text;

        const auto small = static_cast<uint32_t>(bits);
        float f;
        std::memcpy(&f, &small, sizeof f);
        if (std::isnan(f)) continue;
        const std::string ftext = formatFloat(f);
        const auto fback = parseFloat(ftext);
        ASSERT_TRUE(fback) << ftext;
        ASSERT_EQ(std::memcmp(&*fback, &f, sizeof f), 0) << ftext;
    }
}

TEST(NumberText, ReadsTheDecimalFormOnly) {
    checkReadings();
}

TEST(NumberText, PrintsTheShortestTextThatReadsBack) {
    checkPrintings();
    checkRoundTrips();
}

TEST(NumberText, IsTheSameUnderADecimalCommaLocale) {
    GLIMMORA_NATIVE_ONLY("the browser's C library has the C locale only");
    testcommon::CommaLocale comma;
    // Without the comma in force the checks below would pass and prove nothing about locales.
    ASSERT_TRUE(comma.active());
    checkReadings();
    checkPrintings();
    checkRoundTrips();
    // The process's own locale is left as it was.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

}  // namespace
