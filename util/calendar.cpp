#include "util/calendar.h"

#include <climits>
#include <cstdio>
#include <cstdint>

#include "util/text.h"

namespace {

// Days since 1 March of year 0 of the proleptic Gregorian calendar, and back; wide enough that
// any int year, month and day can be carried without overflow.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra;
}

void CivilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day) {
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

int ClampToInt(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

std::string PaddedDateText(const CalendarDate& date) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", date.day, date.month, date.year);
  return buffer;
}

bool IsLeapYear(int year) {
  if (year % 4 != 0) return false;
  if (year % 400 == 0) return true;
  return year % 100 != 0;
}

int DaysInMonth(int year, int month) {
  switch (month) {
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

bool ParseDate(const std::string& text, char separator, CalendarDate& date) {
  const std::string_view trimmed = bw::Trim(text);
  if (trimmed.empty()) return false;

  // Day, month and year: the runs of digits between exactly two separators, each possibly
  // empty (0). A value past what any check below can tell apart is kept at that bound.
  constexpr int64_t kBeyond = int64_t{INT_MAX} + 1;
  int64_t parts[3] = {0, 0, 0};
  int part = 0;
  for (const char c : trimmed) {
    if (c == separator) {
      if (++part > 2) return false;
    } else if (c >= '0' && c <= '9') {
      int64_t& value = parts[part];
      if (value < kBeyond) value = value * 10 + (c - '0');
      if (value > kBeyond) value = kBeyond;
    } else {
      return false;
    }
  }
  if (part != 2) return false;

  // A year beyond int is no date this program can hold.
  if (parts[2] > INT_MAX) return false;
  int year = static_cast<int>(parts[2]);
  if (year < 38) {
    year += 2000;
  } else if (year < 100) {
    year += 1900;
  }
  if (year < 1971) year = 1971;

  int64_t month = parts[1];
  if (month < 1 || month > 12) month = 1;

  int64_t day = parts[0];
  if (day < 1 || day > DaysInMonth(year, static_cast<int>(month))) day = 1;

  date = CalendarDate{year, static_cast<int>(month), static_cast<int>(day)};
  return true;
}

CalendarDate NormalizeDate(int year, int month, int day) {
  // Months first, so that day 0 of month 13 is the last day of December.
  const int64_t monthIndex = int64_t{year} * 12 + (int64_t{month} - 1);
  const int64_t wholeYear = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
  const int64_t monthOfYear = monthIndex - wholeYear * 12 + 1;
  const int64_t days = DaysFromCivil(wholeYear, monthOfYear, 1) + (int64_t{day} - 1);
  int64_t y = 0;
  int64_t m = 0;
  int64_t d = 0;
  CivilFromDays(days, y, m, d);
  return CalendarDate{ClampToInt(y), static_cast<int>(m), static_cast<int>(d)};
}
