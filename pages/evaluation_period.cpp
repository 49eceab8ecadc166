#include "pages/evaluation_period.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/platform.h"
#include "pages/number_text.h"
#include "util/calendar.h"
#include "util/number_parse.h"
#include "util/string_tokenizer.h"

namespace bw {

namespace {

constexpr const char* kSection = "DATESELECTION_xyz";

std::string Key(const char* name, int32_t selectionId) { return name + std::to_string(selectionId); }

std::string Format(const char* format, long long a, long long b, long long c, long long d) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
  return buffer;
}

int LocalYearNow() {
  std::tm local{};
  platform::ToLocalTime(std::time(nullptr), local);
  return local.tm_year + 1900;
}

// Local midnight at the start of day.month.year, days and months outside their ranges carried
// into the neighbouring months and years; -1 when a signed 32-bit count of seconds since 1970
// cannot hold it.
int32_t LocalMidnight(int64_t day, int64_t month, int64_t year) {
  // Beyond int no combination of the three lands between 1970 and 2038.
  auto bound = [](int64_t v) {
    return static_cast<int>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
  };
  const CalendarDate date = NormalizeDate(bound(year), bound(month), bound(day));
  const int y = date.year, m = date.month, d = date.day;
  if (y < 1969 || y > 2038) return -1;
  std::tm local{};
  local.tm_year = y - 1900;
  local.tm_mon = m - 1;
  local.tm_mday = d;
  local.tm_isdst = -1;  // daylight saving time from the local rules
  const std::time_t t = std::mktime(&local);
  // Where time_t is wider than 32 bits, the count must still fit the period's 32-bit field.
  const int64_t seconds = static_cast<int64_t>(t);
  if (t == static_cast<std::time_t>(-1) || seconds < 0 || seconds > INT32_MAX) return -1;
  return static_cast<int32_t>(seconds);
}

// Day, month and year of a date text split at the separator; false when it has fewer than three
// parts. The text itself loses its surrounding white space.
bool ReadDateParts(std::string& text, char separator, int32_t& calendarTime) {
  c_StringTokenizer parts(text, separator, true, true);
  if (parts.m_tokens.size() < 3) return false;
  calendarTime = LocalMidnight(LeadingInteger(parts.m_tokens[0]), LeadingInteger(parts.m_tokens[1]),
                               LeadingInteger(parts.m_tokens[2]));
  return true;
}

}  // namespace

PeriodControls PeriodPageSetActive(PeriodPageState& page, EvaluationPeriod& period, Profile& profile,
                                   int currentYear) {
  const int32_t id = page.selectionId;
  period.selection = profile.GetInt(kSection, Key("SEL", id), period.selection);
  period.subSelection = profile.GetInt(kSection, Key("SUBSEL", id), period.subSelection);
  period.yearText = profile.GetString(kSection, Key("YEAR", id), period.yearText);
  period.fromText = profile.GetString(kSection, Key("FROM", id), period.fromText);
  period.toText = profile.GetString(kSection, Key("TO", id), period.toText);
  period.dateFrom = profile.GetInt(kSection, Key("DATEFROM", id), period.dateFrom);
  period.dateTo = profile.GetInt(kSection, Key("DATETO", id), period.dateTo);
  page.filterText = profile.GetString(kSection, Key("FILTER", id), std::string());

  PeriodControls controls;
  controls.yearEdit = period.yearText;
  if (controls.yearEdit.empty()) {
    controls.yearEdit = FormatNumberText(currentYear > 0 ? currentYear : LocalYearNow(), 0, false);
  }
  controls.monthIndex = 0;
  controls.quarterIndex = 0;
  // A list shows no item for an index it does not have.
  auto item = [](int32_t index, int count) { return index >= 0 && index < count ? index : -1; };
  switch (period.selection) {
    case 0:
      controls.radio = 0;
      controls.monthIndex = item(period.subSelection, 12);
      break;
    case 1:
      controls.radio = 1;
      controls.quarterIndex = item(period.subSelection, 4);
      break;
    case 2:
      controls.radio = 2;
      break;
    case 3:
      controls.radio = 3;
      break;
    default:
      controls.radio = 0;
      break;
  }
  controls.fromEdit = period.fromText;
  controls.toEdit = period.toText;
  return controls;
}

std::optional<PageFailure> PeriodPageKillActive(PeriodPageState& page, EvaluationPeriod& period, Profile& profile,
                                                const PeriodControls& controls, char dateSeparator) {
  double value = ParseNumberText(controls.yearEdit, 0);
  // Cut to an integer; what an int cannot hold is pinned to its limits.
  long long year = 0;
  if (std::isnan(value)) {
    year = 0;
  } else if (value >= 2147483647.0) {
    year = 2147483647;
  } else if (value <= -2147483648.0) {
    year = -2147483647LL - 1;
  } else {
    year = static_cast<long long>(value);
  }
  period.yearText = controls.yearEdit;

  const char* const kRange = "\\eval{Datum|>=|1.%lld.%lld} and \\eval{Datum|<=|31.%lld.%lld};";
  switch (controls.radio) {
    case 0: {
      long long m = controls.monthIndex;
      page.filterText = Format(kRange, m + 1, year, m + 1, year);
      period.selection = 0;
      period.subSelection = controls.monthIndex;
      break;
    }
    case 1: {
      long long q = controls.quarterIndex;
      page.filterText = Format(kRange, 3 * q + 1, year, 3 * q + 3, year);
      period.selection = 1;
      period.subSelection = controls.quarterIndex;
      break;
    }
    case 2:
      page.filterText = Format("\\eval{Datum|>=|1.1.%lld} and \\eval{Datum|<=|31.12.%lld};", year, year, 0, 0);
      period.selection = 2;
      break;
    case 3: {
      period.fromText = controls.fromEdit;
      period.toText = controls.toEdit;
      if (!ReadDateParts(period.fromText, dateSeparator, period.dateFrom)) {
        return PageFailure{"Ungültiges Jahr von...!", MessageIcon::None, kPeriodFromField};
      }
      if (!ReadDateParts(period.toText, dateSeparator, period.dateTo)) {
        return PageFailure{"Ungültiges Jahr bis...!", MessageIcon::None, kPeriodToField};
      }
      page.filterText = "\\eval{Datum|>=|" + period.fromText + "} and \\eval{Datum|<=|" + period.toText + "};";
      period.selection = 3;
      break;
    }
    default:
      break;  // no kind chosen: the choice stays as it was
  }

  const int32_t id = page.selectionId;
  profile.WriteInt(kSection, Key("SEL", id), period.selection);
  profile.WriteInt(kSection, Key("SUBSEL", id), period.subSelection);
  profile.WriteString(kSection, Key("YEAR", id), period.yearText);
  profile.WriteString(kSection, Key("FROM", id), period.fromText);
  profile.WriteString(kSection, Key("TO", id), period.toText);
  profile.WriteInt(kSection, Key("DATEFROM", id), period.dateFrom);
  profile.WriteInt(kSection, Key("DATETO", id), period.dateTo);
  profile.WriteString(kSection, Key("FILTER", id), page.filterText);
  return std::nullopt;
}

}  // namespace bw
