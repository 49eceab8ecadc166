#pragma once
// Calendar arithmetic on plain dates (no seconds counts, so years past 2037 are carried).
#include <string>

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1 = January
  int day = 0;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

bool IsLeapYear(int year);
// The date as messages write it: "05.03.2006".
std::string PaddedDateText(const CalendarDate& date);
// 29 or 28 for month 2, 30 for 4, 6, 9 and 11, 31 for every other value.
int DaysInMonth(int year, int month);
// Reads day, month and year separated by separator; false (date unchanged) when the text is
// not of that form. Out-of-range days and months become 1; two-digit years are completed.
bool ParseDate(const std::string& text, char separator, CalendarDate& date);
// The date day.month.year with out-of-range days and months carried into the neighbouring
// months and years (day 0 is the last day of the previous month, month 13 January of the next).
CalendarDate NormalizeDate(int year, int month, int day);
