#pragma once
// The year of each booking. A booking record carries only day and month; the year comes from
// the period of the data file's file record in the control file.
namespace bw {

struct BookingYears {
  int startYear = 0;
  int startMonth = 1;
  // Later than startYear only for a business year that runs into the next calendar year
  // (July to June, say); then the months before startMonth belong to it.
  int endYear = 0;

  // A whole period within one calendar year, as the program's own files always have.
  static BookingYears Single(int year) { return BookingYears{year, 1, year}; }

  int YearOfMonth(int month) const { return endYear > startYear && month < startMonth ? endYear : startYear; }
};

}  // namespace bw
