/*
 * Checks the lenient leading-number readers and the strict unsigned field reader against tables of
 * texts and expected results. LeadingInteger and LeadingDouble skip leading whitespace, take an
 * optional sign and the longest numeric prefix, and yield zero when there is none; values out of
 * range clamp for integers and become infinity or zero for doubles. ReadUnsigned must accept a
 * whole field or reject it, and it leaves its output alone when it rejects.
 */
#include "util/number_parse.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Each row pairs a text with the expected int64 result. A sign must be followed directly by a
// digit ("- 17" and "+-1" give 0), reading stops at the first non-digit ("12.9" gives 12), and
// magnitudes past the int64 range clamp to INT64_MAX or INT64_MIN rather than wrapping.
TEST(NumberParse, LeadingInteger) {
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"1200", 1200},
      {"  8400", 8400},
      {"\t\n42x", 42},
      {"+17", 17},
      {"-17", -17},
      {"- 17", 0},
      {"+-1", 0},
      {"12.9", 12},
      {"0012", 12},
      {"1 2", 1},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},
      {"99999999999999999999999", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775809", INT64_MIN},
      {"-99999999999999999999999x", INT64_MIN},
  };
  // SCOPED_TRACE puts the failing text into the report, since every row fails at the same line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingInteger(c.text), c.value);
  }
}

// The view covers only "123" of "12345"; a reader that scanned on to a terminating zero would
// return 12345.
TEST(NumberParse, LeadingIntegerStopsAtTheViewsEnd) {
  const std::string text = "12345";
  EXPECT_EQ(LeadingInteger(std::string_view(text).substr(0, 3)), 123);
}

// EXPECT_EQ compares exactly, so each expected value must be the very double its literal names.
// "1.234.5" stops at the second point and "2006,7" at the comma. "1e", "1e+" and "1ex" drop the
// unfinished exponent, and "inf", "nan" and a hex prefix are not read as numbers.
TEST(NumberParse, LeadingDouble) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0.0},
      {"abc", 0.0},
      {".", 0.0},
      {"-.", 0.0},
      {"2006", 2006.0},
      {"  2006abc", 2006.0},
      {"2006.7", 2006.7},
      {"2006,7", 2006.0},
      {"1.234.5", 1.234},
      {"-12.50", -12.5},
      {"+19.99", 19.99},
      {".5", 0.5},
      {"5.", 5.0},
      {"-.25x", -0.25},
      {"1e3", 1000.0},
      {"1E-2", 0.01},
      {"2.5e+1", 25.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1ex", 1.0},
      {"inf", 0.0},
      {"nan", 0.0},
      {"0x10", 0.0},
      {"0.1", 0.1},
      {"12.345", 12.345},
      {"1e-400", 0.0},
      {"0.000e999999999999999999", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingDouble(c.text), c.value);
  }
}

// Overflow yields infinity with the text's sign and underflow a signed zero, as strtod does; 400
// nines overflow even without an exponent.
TEST(NumberParse, LeadingDoubleOverflowAndUnderflowLikeTheCLibrary) {
  EXPECT_EQ(LeadingDouble("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingDouble("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingDouble("0.00001e99999999999999999999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingDouble(std::string(400, '9')), std::numeric_limits<double>::infinity());
  const double tiny = LeadingDouble("-1e-400");
  EXPECT_EQ(tiny, 0.0);
  // The sign of -1e-400 must survive, which EXPECT_EQ alone cannot show because -0.0 == 0.0.
  EXPECT_TRUE(std::signbit(tiny));
  EXPECT_EQ(LeadingDouble("1e-99999999999999999999999"), 0.0);
  // The two extremes, the largest finite double and the smallest subnormal, must be reached
  // exactly.
  EXPECT_EQ(LeadingDouble("1.7976931348623157e308"), std::numeric_limits<double>::max());
  EXPECT_EQ(LeadingDouble("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
}

TEST(NumberParse, LeadingDoubleIsCorrectlyRounded) {
  // Halfway between 1 and the next double: rounds to even, i.e. to 1.
  EXPECT_EQ(LeadingDouble("1.00000000000000011102230246251565404236316680908203125"), 1.0);
  // One more digit past the halfway point tips the rounding up to the next double.
  EXPECT_EQ(LeadingDouble("1.00000000000000011102230246251565404236316680908203126"),
            std::nextafter(1.0, 2.0));
  // 10^-301 times 1e300 is exactly 0.1, so the long fraction and the exponent must be combined
  // before a single rounding.
  EXPECT_EQ(LeadingDouble(std::string("0.") + std::string(300, '0') + "1e300"), 0.1);
}

TEST(NumberParse, IgnoresTheCLocalesDecimalPoint) {
  // Whatever locale is in force, the point is the decimal point and the comma is not.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because the pointer setlocale returns may be overwritten by the next call.
  const std::string saved = previous ? previous : "C";
  for (const char* name : {"de_DE.UTF-8", "de_DE", "German_Germany.1252", "C"}) {
    // Locales missing on the machine are skipped; where none of the German ones exists, only "C"
    // is checked.
    if (!std::setlocale(LC_NUMERIC, name)) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(LeadingDouble("2006.5"), 2006.5);
    EXPECT_EQ(LeadingDouble("2006,5"), 2006.0);
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// One rule for every unsigned number the program reads from a text field: the settings page's.
TEST(NumberParse, ReadUnsigned) {
  struct Case {
    const char* text;
    bool valid;
    uint32_t value;
  };
  // Values past 32 bits clamp to UINT32_MAX. A "+" is allowed before nonzero digits, but "+0" and
  // any "-" are rejected. Blanks and tabs around the number pass, while a trailing newline or
  // inner junk fails.
  const Case cases[] = {
      {"42", true, 42},
      {"  42\t ", true, 42},
      {"+42", true, 42},
      {"0", true, 0},
      {"007", true, 7},
      {"4294967295", true, 4294967295u},
      // Beyond 32 bits: a number all the same, so that the range check names the range.
      {"4294967296", true, 4294967295u},
      {"99999999999999999999", true, 4294967295u},
      // A zero counts only when the text starts with it.
      {"+0", false, 0},
      {"+00", false, 0},
      {"-5", false, 0},
      {"-0", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"12a", false, 0},
      {"1 2", false, 0},
      {"+", false, 0},
      {"a1", false, 0},
      {"1\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    // The sentinel 12345 shows that a rejected text leaves the output untouched.
    uint32_t value = 12345;
    EXPECT_EQ(ReadUnsigned(c.text, value), c.valid);
    EXPECT_EQ(value, c.valid ? c.value : 12345u);
  }
}

}  // namespace
