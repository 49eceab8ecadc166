/*
 * Tests the calendar helpers: leap-year rules, month lengths, and a table of ParseDate inputs. It
 * also tests NormalizeDate's carrying, including a day-by-day walk over a full 400-year cycle
 * checked against DaysInMonth, and calls with extreme int arguments.
 */
#include "util/calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Year 0 is divisible by 400, so it counts as leap; 1900 and 2100 fail the century rule.
TEST(Calendar, IsLeapYear) {
  const struct {
    int year;
    bool leap;
  } cases[] = {{1900, false}, {2000, true}, {2004, true}, {2006, false}, {2100, false},
               {1600, true},  {2400, true}, {2023, false}, {2024, true}, {0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(IsLeapYear(c.year), c.leap);
  }
}

TEST(Calendar, DaysInMonth) {
  const int days2006[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    EXPECT_EQ(DaysInMonth(2006, month), days2006[month - 1]);
  }
  EXPECT_EQ(DaysInMonth(2004, 2), 29);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  // Any month outside 1 to 12, INT_MIN and INT_MAX included, falls to the default branch and
  // reports 31.
  for (const int outside : {0, 13, -1, 100, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(DaysInMonth(2006, outside), 31);
  }
}

struct DateCase {
  const char* name;
  std::string text;
  char separator;
  bool ok;
  CalendarDate date;
};

class ParseDateTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDateTable, ReadsDayMonthYear) {
  const DateCase& c = GetParam();
  // A preset date that no case expects shows that a refused text leaves date as it was.
  const CalendarDate untouched{1234, 5, 6};
  CalendarDate date = untouched;
  const std::string text = c.text;
  EXPECT_EQ(ParseDate(text, c.separator, date), c.ok);
  EXPECT_EQ(date, c.ok ? c.date : untouched);
  EXPECT_EQ(text, c.text);  // the caller's text is never trimmed
}

// Traces: "1.1.38" becomes 1938 and is then raised to 1971. An empty year reads 0 and becomes
// 2000. In "29.2.2006", 29 exceeds 28 and the day becomes 1. The 23-digit day saturates and
// becomes 1. 99999999999 exceeds INT_MAX and is refused.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParseDateTable,
    ::testing::Values(DateCase{"FullDate", "31.12.2006", '.', true, {2006, 12, 31}},
                      DateCase{"BlanksAndTwoDigitYear", " 5.1.06 ", '.', true, {2006, 1, 5}},
                      DateCase{"Year37", "1.1.37", '.', true, {2037, 1, 1}},
                      DateCase{"Year38RaisedTo1971", "1.1.38", '.', true, {1971, 1, 1}},
                      DateCase{"Year99", "1.1.99", '.', true, {1999, 1, 1}},
                      DateCase{"Year1969RaisedTo1971", "15.6.1969", '.', true, {1971, 6, 15}},
                      DateCase{"LeapDay", "29.2.2004", '.', true, {2004, 2, 29}},
                      DateCase{"NoLeapDay", "29.2.2006", '.', true, {2006, 2, 1}},
                      DateCase{"April31", "31.4.2006", '.', true, {2006, 4, 1}},
                      DateCase{"DayAndMonthOutOfRange", "0.13.2006", '.', true, {2006, 1, 1}},
                      DateCase{"TwoTokens", "12.2006", '.', false, {}},
                      DateCase{"FourTokens", "1.1.2006.", '.', false, {}},
                      DateCase{"Empty", "", '.', false, {}},
                      DateCase{"OnlyBlanks", "  \t ", '.', false, {}},
                      DateCase{"SlashesWithDot", "1/1/2006", '.', false, {}},
                      DateCase{"SlashesWithSlash", "1/1/2006", '/', true, {2006, 1, 1}},
                      DateCase{"BlankInside", "31. 12.2006", '.', false, {}},
                      DateCase{"IsoForm", "2006-12-31", '.', false, {}},
                      DateCase{"Letters", "1.Jan.2006", '.', false, {}},
                      DateCase{"Sign", "1.1.-5", '.', false, {}},
                      DateCase{"TabsAround", "\t1.2.2006\r\n", '.', true, {2006, 2, 1}},
                      DateCase{"EmptyYearIs2000", "1.1.", '.', true, {2000, 1, 1}},
                      DateCase{"EmptyDayAndMonth", "..2006", '.', true, {2006, 1, 1}},
                      DateCase{"YearPast2037Carried", "31.12.2150", '.', true, {2150, 12, 31}},
                      DateCase{"FourDigitYearAfter2037", "29.2.2400", '.', true, {2400, 2, 29}},
                      DateCase{"LeadingZeros", "01.02.0006", '.', true, {2006, 2, 1}},
                      DateCase{"HugeDayBecomesOne", "99999999999999999999999.3.2006", '.', true, {2006, 3, 1}},
                      DateCase{"YearBeyondInt", "1.1.99999999999", '.', false, {}},
                      DateCase{"LargestIntYear", "1.1.2147483647", '.', true, {2147483647, 1, 1}}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

// Traces: (2006, 13, 0) gives month index 24084, year 2007, month 1, then one day back to
// 31.12.2006. (2006, -12, 1) gives index 24059, year 2004, month 12. (0, 1, 0) steps back from
// 1.1.0 into year -1.
TEST(Calendar, NormalizeDateCarries) {
  const struct {
    int year, month, day;
    CalendarDate expected;
  } cases[] = {
      {2006, 3, 15, {2006, 3, 15}},   {2006, 3, 0, {2006, 2, 28}},    {2004, 3, 0, {2004, 2, 29}},
      {2006, 13, 1, {2007, 1, 1}},    {2006, 0, 1, {2005, 12, 1}},    {2006, 13, 0, {2006, 12, 31}},
      {2006, 1, 32, {2006, 2, 1}},    {2006, 12, 32, {2007, 1, 1}},   {2006, 1, -30, {2005, 12, 1}},
      {2006, 25, 1, {2008, 1, 1}},    {2006, -11, 1, {2005, 1, 1}},   {2006, -12, 1, {2004, 12, 1}},
      {2006, 1, 366, {2007, 1, 1}},   {2004, 1, 366, {2004, 12, 31}}, {2037, 12, 32, {2038, 1, 1}},
      {2099, 12, 31, {2099, 12, 31}}, {0, 1, 0, {-1, 12, 31}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
    EXPECT_EQ(NormalizeDate(c.year, c.month, c.day), c.expected);
  }
}

TEST(Calendar, NormalizeDateWalksEveryDayOfALeapCycle) {
  // Adding one day at a time over 400 years must agree with DaysInMonth everywhere.
  CalendarDate date{2000, 1, 1};
  // 146097 days make one full 400-year Gregorian cycle, so the walk from 1.1.2000 must end at
  // 1.1.2400.
  for (int i = 0; i < 146097; ++i) {
    const CalendarDate next = NormalizeDate(date.year, date.month, date.day + 1);
    CalendarDate expected = date;
    if (date.day < DaysInMonth(date.year, date.month)) {
      ++expected.day;
    } else if (date.month < 12) {
      expected = {date.year, date.month + 1, 1};
    } else {
      expected = {date.year + 1, 1, 1};
    }
    // ASSERT stops at the first mismatch instead of reporting every later day as well.
    ASSERT_EQ(next, expected) << date.day << "." << date.month << "." << date.year;
    date = next;
  }
  EXPECT_EQ(date, (CalendarDate{2400, 1, 1}));
}

// Month and day are carried in 64 bits, so INT_MAX and INT_MIN cannot overflow. The year may be
// clamped by ClampToInt, so only month and day are checked.
TEST(Calendar, NormalizeDateWithExtremeArgumentsStaysDefined) {
  const CalendarDate a = NormalizeDate(2006, INT_MAX, INT_MAX);
  const CalendarDate b = NormalizeDate(2006, INT_MIN, INT_MIN);
  for (const CalendarDate& d : {a, b}) {
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.month, 12);
    EXPECT_GE(d.day, 1);
    EXPECT_LE(d.day, DaysInMonth(d.year, d.month));
  }
}

}  // namespace
