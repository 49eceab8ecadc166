#pragma once
// The dates of record selection (KARTEI_GetCategoryChildList), as the library reads them: the
// date values inside "\eval{Datum|>=|...}" and the values of a record's date field. They are
// part of the contract, so a caller that builds a selection can refuse a text before the
// library does, by the same rule, and knows which records no selection will ever take.
#include <compare>
#include <optional>
#include <string_view>

#include "util/calendar.h"

namespace kartei {

// A date as (year, month, day), compared in that order. A bound need not be a real day:
// 31.4. ends April, 0.5. lies before 1 May.
struct DateKey {
  long year = 0;
  long month = 0;
  long day = 0;
  friend auto operator<=>(const DateKey&, const DateKey&) = default;
};

namespace detail {

inline bool IsDateDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsDateBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Day, month and year: exactly three digit groups of at most nine digits, separated by runs of
// other characters, the first and the last character (blanks around left aside) digits.
// atEnd(p) tells whether p is past the text, so one reading serves measured and NUL-terminated
// texts alike.
template <typename AtEnd>
std::optional<DateKey> ReadDate(const char* p, AtEnd atEnd) {
  while (!atEnd(p) && IsDateBlank(*p)) ++p;
  if (atEnd(p) || !IsDateDigit(*p)) return std::nullopt;
  long groups[3];
  int count = 0;
  bool endsWithDigit = false;  // whether the last character other than a blank is a digit
  while (!atEnd(p)) {
    if (IsDateDigit(*p)) {
      if (count == 3) return std::nullopt;
      long value = 0;
      int length = 0;
      while (!atEnd(p) && IsDateDigit(*p)) {
        if (++length > 9) return std::nullopt;
        value = value * 10 + (*p++ - '0');
      }
      groups[count++] = value;
      endsWithDigit = true;
      continue;
    }
    if (!IsDateBlank(*p)) endsWithDigit = false;
    ++p;
  }
  if (!endsWithDigit || count != 3) return std::nullopt;
  return DateKey{groups[2], groups[1], groups[0]};
}

inline bool IsRealDay(const DateKey& key) {
  return key.month >= 1 && key.month <= 12 && key.day >= 1 &&
         key.day <= DaysInMonth(static_cast<int>(key.year), static_cast<int>(key.month));
}

}  // namespace detail

// A date value in an expression: exactly three digit groups (day, month, year) of at most nine
// digits, separated by any run of other characters, beginning and ending with a digit; blanks,
// tabs and line ends around it do not count. So a range typed with the regional separator reads
// the same, and "1.2.2006." or "1.Feb.2006" are no dates.
inline std::optional<DateKey> ParseBoundDate(std::string_view text) {
  const char* end = text.data() + text.size();
  return detail::ReadDate(text.data(), [end](const char* p) { return p == end; });
}

// The date of a record's date field: a date value that names a real calendar day. A record
// whose date field holds anything else satisfies no comparison, so no selection takes it.
inline std::optional<DateKey> ParseRecordDate(std::string_view text) {
  const auto key = ParseBoundDate(text);
  if (!key || !detail::IsRealDay(*key)) return std::nullopt;
  return key;
}

}  // namespace kartei
