// Number and date reading on any text: the lenient readers of the KNE files and the pages,
// the calendar, and the database library's amounts and dates.
#include <cmath>
#include <string>
#include <string_view>

#include "db/kartei/csv.h"
#include "db/kartei/selection.h"
#include "fuzz/fuzz_target.h"
#include "util/calendar.h"
#include "util/number_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const int64_t whole = LeadingInteger(text);
  LeadingDouble(text);
  uint32_t value = 7;
  if (!ReadUnsigned(text, value) && value != 7) bw::fuzz::Broken("a refused number leaves the value");

  for (char separator : {'.', '/', '-'}) {
    CalendarDate date{1, 2, 3};
    if (ParseDate(text, separator, date)) {
      if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > DaysInMonth(date.year, date.month)) {
        bw::fuzz::Broken("a read date is a real day");
      }
    } else if (!(date == CalendarDate{1, 2, 3})) {
      bw::fuzz::Broken("a refused date leaves the date");
    }
  }
  // The import run carries day and month numbers read from the control file.
  const int small = static_cast<int>(whole % 100000);
  const CalendarDate carried = NormalizeDate(2000 + small % 100, small / 100 % 100, small % 100);
  if (carried.month < 1 || carried.month > 12 || carried.day < 1 ||
      carried.day > DaysInMonth(carried.year, carried.month)) {
    bw::fuzz::Broken("a carried date is a real day");
  }

  std::string reason;
  for (int decimals : {0, 2}) {
    if (const auto amount = kartei::NormalizeAmount(text, decimals, reason)) {
      std::string again;
      const auto twice = kartei::NormalizeAmount(*amount, decimals, again);
      if (!twice || *twice != *amount) bw::fuzz::Broken("a stored amount reads as itself");
    }
  }
  kartei::IsWholeNumber(text);
  if (kartei::IsRealDate(text) && !kartei::ParseRecordDate(text)) bw::fuzz::Broken("a real date has a key");
  kartei::ParseBoundDate(text);
  return 0;
}
