/*
 * Tests FormatNumberText and ParseNumberText. Table cases pin how fixed-decimal text is written:
 * halves round away from zero, carries add digits, the sign of zero is kept, and huge and
 * non-finite values are handled. Further tests check the localized separator, that the C locale
 * has no effect, and agreement with printf away from halves. The last group checks that parsing
 * rounds as formatting does, so a value that is read back formats to the same text.
 */
#include "pages/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

// One row of the format table; name becomes the generated test's suffix through the lambda closing
// the instantiation, so each name must be unique and a valid identifier.
struct FormatCase {
  const char* name;
  double value;
  int decimals;
  const char* text;
};

class FormatNumberTextTable : public ::testing::TestWithParam<FormatCase> {};

// The rows show that rounding works on the value's 17-significant-digit text rather than its exact
// binary value: 1.005 is 1.0049999999999999 at 17 digits, so it gives 1.00. 0.1 with 20 decimals
// prints 0.10000000000000001 and then pads with zeros.
TEST_P(FormatNumberTextTable, FixedDecimalsHalfAwayFromZero) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatNumberText(c.value, c.decimals, false), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumberTextTable,
    ::testing::Values(FormatCase{"Year", 2006.0, 0, "2006"},
                      FormatCase{"TwoDecimals", 1234.5, 2, "1234.50"},
                      FormatCase{"HalfUp", 2.5, 0, "3"},
                      FormatCase{"NegativeHalf", -2.5, 0, "-3"},
                      FormatCase{"OneAndAHalf", 1.5, 0, "2"},
                      FormatCase{"ExactEighth", 0.125, 2, "0.13"},
                      FormatCase{"NegativeEighth", -0.125, 2, "-0.13"},
                      FormatCase{"SeventeenDigitHalf", 12.345, 2, "12.35"},
                      FormatCase{"SeventeenDigitsBelowHalf", 1.005, 2, "1.00"},
                      FormatCase{"BelowHalf", 2.4999, 0, "2"},
                      FormatCase{"CarryIntoNewDigit", 999.5, 0, "1000"},
                      FormatCase{"CarryThroughDecimals", 9.9999, 2, "10.00"},
                      FormatCase{"HalfBecomesOne", 0.5, 0, "1"},
                      FormatCase{"ZeroWithDecimals", 0.0, 2, "0.00"},
                      FormatCase{"Zero", 0.0, 0, "0"},
                      FormatCase{"NegativeZero", -0.0, 0, "-0"},
                      FormatCase{"SmallNegativeKeepsSign", -0.001, 2, "-0.00"},
                      FormatCase{"SmallPositive", 0.001, 2, "0.00"},
                      FormatCase{"FirstDroppedDigitIsFirstSignificant", 0.006, 2, "0.01"},
                      FormatCase{"FarBelowTheCut", 5e-10, 2, "0.00"},
                      FormatCase{"Subnormal", 5e-324, 3, "0.000"},
                      FormatCase{"PaddedWithZeros", 0.1, 5, "0.10000"},
                      FormatCase{"SeventeenDigitsThenZeros", 0.1, 20, "0.10000000000000001000"},
                      FormatCase{"LargeInteger", 123456789012345678.0, 0, "123456789012345680"},
                      FormatCase{"LargeWithDecimals", 1e17, 2, "100000000000000000.00"},
                      FormatCase{"NegativeDecimalsCountAsZero", 2.5, -3, "3"},
                      FormatCase{"Infinity", std::numeric_limits<double>::infinity(), 2, "inf"},
                      FormatCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), 0, "-inf"},
                      FormatCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0, "nan"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Without a separator argument the comma is used, and with localized false the separator argument
// is ignored and the point stays.
TEST(FormatNumberText, LocalizedReplacesThePoint) {
  EXPECT_EQ(FormatNumberText(1234.5, 2, true, ','), "1234,50");
  EXPECT_EQ(FormatNumberText(1234.5, 2, true, '.'), "1234.50");
  EXPECT_EQ(FormatNumberText(1234.5, 2, true), "1234,50");
  EXPECT_EQ(FormatNumberText(2006, 0, true, ','), "2006");
  EXPECT_EQ(FormatNumberText(-0.5, 1, true, '\''), "-0'5");
  EXPECT_EQ(FormatNumberText(1234.5, 2, false, ','), "1234.50");
}

TEST(FormatNumberText, HugeValuesAreWrittenWhole) {
  // Longer than any 128-byte buffer: the text is neither cut nor refused.
  const std::string text = FormatNumberText(1e300, 0, false);
  // 1e300 has 301 integer digits: its 17 significant digits, 10000000000000001, followed by 284
  // zeros with no decimals.
  ASSERT_EQ(text.size(), 301u);
  EXPECT_EQ(text.substr(0, 17), "10000000000000001");
  EXPECT_EQ(text.find_first_not_of('0', 17), std::string::npos);
  const std::string largest = FormatNumberText(-std::numeric_limits<double>::max(), 2, false);
  // One minus sign, the 309 integer digits of the largest double, and ".00".
  EXPECT_EQ(largest.size(), 1u + 309u + 3u);
  EXPECT_EQ(largest.substr(0, 18), "-17976931348623157");
  EXPECT_EQ(largest.substr(largest.size() - 3), ".00");
}

TEST(FormatNumberText, AgreesWithExactDecimalRoundingAwayFromHalves) {
  // For values with few digits whose first dropped digit is not near a half, the rule gives
  // what exact decimal rounding gives.
  std::mt19937 random(20061231);
  // Each value has at most 8 significant digits, well inside 17, so printf's exact rounding and
  // the 17-digit rule can only differ near a half.
  for (int i = 0; i < 5000; ++i) {
    const int decimals = static_cast<int>(random() % 4);
    const long long units = static_cast<long long>(random() % 100000000) - 50000000;
    const int last = static_cast<int>(std::llabs(units) % 10);
    // The last digit of units is the first dropped digit; values where it is 4 or 5 are skipped to
    // stay off halves. For example, units 123457 with decimals 2 gives 123.457 and "123.46" from
    // both.
    if (last == 4 || last == 5) continue;
    const double value = static_cast<double>(units) / std::pow(10.0, decimals + 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
    SCOPED_TRACE(std::to_string(units) + " / 10^" + std::to_string(decimals + 1));
    ASSERT_EQ(FormatNumberText(value, decimals, false), std::string(expected));
  }
}

TEST(FormatNumberText, IgnoresTheCLocale) {
  // The string setlocale returns can be overwritten by the next setlocale call, so it is copied
  // before the locale changes.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  for (const char* name : {"de_DE.UTF-8", "de_DE", "German_Germany.1252"}) {
    // Locales that are not installed are skipped, so on a machine with none of them the loop
    // checks nothing.
    if (!std::setlocale(LC_NUMERIC, name)) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(FormatNumberText(1234.5, 2, false), "1234.50");
    // Under a comma locale strtod would stop at the point; the expected 13 shows "12.5" is still
    // read as 12.5 and then rounded to 0 decimals.
    EXPECT_EQ(ParseNumberText("12.5", 0), 13.0);
  }
  // Restores the numeric locale so later tests in the process run under the one they started with.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

struct ParseCase {
  const char* name;
  const char* text;
  int decimals;
  double value;
};

class ParseNumberTextTable : public ::testing::TestWithParam<ParseCase> {};

// ParseNumberText reads the leading number with either comma or point as the decimal mark, and
// then rounds to the given decimals like FormatNumberText. "12,345" is 12.345, which gives 12.35.
// In "1,234.5" reading ends at the second mark, giving 1.234 and then 1.23.
TEST_P(ParseNumberTextTable, ReadsAndRounds) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(ParseNumberText(c.text, c.decimals), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberTextTable,
    ::testing::Values(ParseCase{"Year", "2006", 0, 2006.0},
                      ParseCase{"LeadingBlanks", "   2006", 0, 2006.0},
                      ParseCase{"TrailingLetters", "2006abc", 0, 2006.0},
                      ParseCase{"CommaFraction", "2006,7", 0, 2007.0},
                      ParseCase{"PointFraction", "2006.7", 0, 2007.0},
                      ParseCase{"CommaHalf", "2,5", 0, 3.0},
                      ParseCase{"NegativeCommaHalf", "-2,5", 0, -3.0},
                      ParseCase{"Empty", "", 0, 0.0},
                      ParseCase{"Letters", "abc", 0, 0.0},
                      ParseCase{"CommaNeverGroups", "12,345", 2, 12.35},
                      ParseCase{"SecondPointEnds", "1,234.5", 2, 1.23},
                      ParseCase{"Eighth", "0,125", 2, 0.13},
                      ParseCase{"Exponent", "2.0065e3", 0, 2007.0},
                      ParseCase{"ManyDecimalsKeepValue", "0.1", 30, 0.1},
                      ParseCase{"HugeKeepsValue", "1e300", 0, 1e300},
                      ParseCase{"LongDigitText", "123456789012345678901234567890", 2, 123456789012345678901234567890.0},
                      ParseCase{"NegativeDecimalsCountAsZero", "7,6", -1, 8.0}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ParseNumberText, OverflowAndSignOfZero) {
  EXPECT_EQ(ParseNumberText("1e400", 0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseNumberText("-1e400", 2), -std::numeric_limits<double>::infinity());
  // -0.001 at two decimals rounds to a negative zero; EXPECT_EQ treats -0.0 and 0.0 as equal, so
  // the sign is checked separately with signbit.
  const double negativeZero = ParseNumberText("-0,001", 2);
  EXPECT_EQ(negativeZero, 0.0);
  EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(ParseNumberText, RoundsLikeFormatNumberText) {
  // Reading a value back always gives the value its fixed text stands for.
  std::mt19937_64 random(4711);
  std::uniform_real_distribution<double> distribution(-1e6, 1e6);
  for (int i = 0; i < 5000; ++i) {
    const double value = distribution(random);
    const int decimals = static_cast<int>(random() % 5);
    const std::string text = FormatNumberText(value, decimals, false);
    SCOPED_TRACE(text);
    // The value goes in as 17-decimal comma text, so the parse sees the localized form. Its result
    // must format to the same point text, and parsing that point text must give the identical
    // double.
    const double read = ParseNumberText(FormatNumberText(value, 17, true, ','), decimals);
    EXPECT_EQ(FormatNumberText(read, decimals, false), text);
    EXPECT_EQ(ParseNumberText(text, decimals), read);
  }
}

}  // namespace
