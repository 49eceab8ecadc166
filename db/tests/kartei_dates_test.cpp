#include "db/kartei_dates.h"

#include <gtest/gtest.h>

#include <optional>

namespace kartei {
namespace {

struct DateCase {
  const char* text;
  std::optional<DateKey> bound;   // as a bound in an expression
  bool realDay;                   // whether a record holding it is dated
};

TEST(KarteiDates, BoundsAndRecordDates) {
  const DateCase cases[] = {
      {"1.3.2006", DateKey{2006, 3, 1}, true},
      {"01.03.2006", DateKey{2006, 3, 1}, true},
      {"31.4.2006", DateKey{2006, 4, 31}, false},   // bounds April, no real day
      {"31.2.2006", DateKey{2006, 2, 31}, false},
      {"29.2.2004", DateKey{2004, 2, 29}, true},
      {"29.2.2006", DateKey{2006, 2, 29}, false},
      {"29.2.2000", DateKey{2000, 2, 29}, true},
      {"29.2.1900", DateKey{1900, 2, 29}, false},
      {"0.1.2006", DateKey{2006, 1, 0}, false},
      {"1/2/2006", DateKey{2006, 2, 1}, true},      // a typed range with the regional separator
      {"1-2-2006", DateKey{2006, 2, 1}, true},
      {"1..2.2006", DateKey{2006, 2, 1}, true},     // a run of separators is one
      {"  15. 3. 2006 ", DateKey{2006, 3, 15}, true},
      {"12..2006", std::nullopt, false},            // only two parts
      {"..2006", std::nullopt, false},
      {"", std::nullopt, false},
      {"1.2", std::nullopt, false},
      {"1.2.2006.7", std::nullopt, false},
      {"1.2.2006.", std::nullopt, false},
      {"x1.2.2006", std::nullopt, false},
      {"..1.2.2006", std::nullopt, false},
      {"1.2.2006x", std::nullopt, false},
      {"1.Feb.2006", std::nullopt, false},          // two digit groups
      {"abc", std::nullopt, false},
      {"1.2.1234567890", std::nullopt, false},      // a part too long to be a date part
      {"1.2.123456789", DateKey{123456789, 2, 1}, true},
      {"1.13.2006", DateKey{2006, 13, 1}, false},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto bound = ParseBoundDate(c.text);
    EXPECT_EQ(bound.has_value(), c.bound.has_value());
    if (bound && c.bound) {
      EXPECT_EQ(*bound, *c.bound);
    }
    EXPECT_EQ(ParseRecordDate(c.text).has_value(), c.realDay);
  }
}

TEST(KarteiDates, CompareAsYearMonthDay) {
  EXPECT_LT((DateKey{2005, 12, 31}), (DateKey{2006, 1, 1}));
  EXPECT_LT((DateKey{2006, 2, 28}), (DateKey{2006, 2, 31}));
  EXPECT_LT((DateKey{2006, 2, 31}), (DateKey{2006, 3, 1}));
  EXPECT_LT((DateKey{2006, 9, 30}), (DateKey{2006, 10, 1}));  // not compared as text
}

}  // namespace
}  // namespace kartei
