#include "pages/evaluation_period.h"

#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/platform.h"
#include "db/kartei_dates.h"
#include "pages/number_text.h"
#include "util/string_tokenizer.h"

namespace bw {

namespace {

constexpr const char* kSection = "DATESELECTION_xyz";

std::string Key(const char* name, int32_t selectionId) { return name + std::to_string(selectionId); }

constexpr const char* kInvalidYear = "Ungültiges Jahr!";
constexpr const char* kInvalidFrom = "Ungültiges Jahr von...!";
constexpr const char* kInvalidTo = "Ungültiges Jahr bis...!";

// day.month.year as the expression writes a date of kinds 0-2: without leading zeros.
std::string DateValue(long long day, long long month, long long year) {
  return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

// The two date values of the period's expression, as the library will read them.
struct Bounds {
  std::string from;
  std::string to;
};

Bounds PeriodBounds(const EvaluationPeriod& period) {
  const long long year = PeriodYearNumber(period.yearText);
  const long long sub = period.subSelection;
  switch (period.selection) {
    case 0:
      return {DateValue(1, sub + 1, year), DateValue(31, sub + 1, year)};
    case 1:
      return {DateValue(1, 3 * sub + 1, year), DateValue(31, 3 * sub + 3, year)};
    case 3:
      return {period.fromText, period.toText};
    default:
      return {DateValue(1, 1, year), DateValue(31, 12, year)};
  }
}

int LocalYearNow() {
  std::tm local{};
  platform::ToLocalTime(std::time(nullptr), local);
  return local.tm_year + 1900;
}

// Local midnight at the start of a calendar day; -1 when a signed 32-bit count of seconds since
// 1970 cannot hold it.
int32_t LocalMidnight(const kartei::DateKey& date) {
  if (date.year < 1969 || date.year > 2038) return -1;
  std::tm local{};
  local.tm_year = static_cast<int>(date.year) - 1900;
  local.tm_mon = static_cast<int>(date.month) - 1;
  local.tm_mday = static_cast<int>(date.day);
  local.tm_isdst = -1;  // daylight saving time from the local rules
  const std::time_t t = std::mktime(&local);
  // Where time_t is wider than 32 bits, the count must still fit the period's 32-bit field.
  const int64_t seconds = static_cast<int64_t>(t);
  if (t == static_cast<std::time_t>(-1) || seconds < 0 || seconds > INT32_MAX) return -1;
  return static_cast<int32_t>(seconds);
}

// A from or to date of the range: at least three parts at the regional separator, and a real
// calendar day as the database library reads it, the day its selection will compare with. The
// text itself loses its surrounding white space. A day that is not in the calendar is refused
// rather than rolled over, so the header never names another day than the selection.
bool ReadRangeDate(std::string& text, char separator, int32_t& calendarTime) {
  c_StringTokenizer parts(text, separator, true, true);
  if (parts.m_tokens.size() < 3) return false;
  const std::optional<kartei::DateKey> date = kartei::ParseRecordDate(text);
  if (!date) return false;
  calendarTime = LocalMidnight(*date);
  return true;
}

}  // namespace

int64_t PeriodYearNumber(const std::string& yearText) {
  const double value = ParseNumberText(yearText, 0);
  // Cut to an integer; what an int cannot hold is pinned to its limits.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647LL - 1;
  return static_cast<int64_t>(value);
}

std::string PeriodFilterText(const EvaluationPeriod& period) {
  const Bounds bounds = PeriodBounds(period);
  return "\\eval{Datum|>=|" + bounds.from + "} and \\eval{Datum|<=|" + bounds.to + "};";
}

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
  period.yearText = controls.yearEdit;

  switch (controls.radio) {
    case 0:
    case 1:
    case 2: {
      EvaluationPeriod chosen = period;
      chosen.selection = controls.radio;
      if (controls.radio == 0) chosen.subSelection = controls.monthIndex;
      if (controls.radio == 1) chosen.subSelection = controls.quarterIndex;
      // Only a year number the library cannot read (ten digits or more) can spoil these dates.
      const Bounds bounds = PeriodBounds(chosen);
      if (!kartei::ParseBoundDate(bounds.from) || !kartei::ParseBoundDate(bounds.to)) {
        return PageFailure{kInvalidYear, MessageIcon::None, kPeriodYearField};
      }
      period = chosen;
      break;
    }
    case 3:
      period.fromText = controls.fromEdit;
      period.toText = controls.toEdit;
      if (!ReadRangeDate(period.fromText, dateSeparator, period.dateFrom)) {
        return PageFailure{kInvalidFrom, MessageIcon::None, kPeriodFromField};
      }
      if (!ReadRangeDate(period.toText, dateSeparator, period.dateTo)) {
        return PageFailure{kInvalidTo, MessageIcon::None, kPeriodToField};
      }
      period.selection = 3;
      break;
    default:
      break;  // no kind chosen: the choice stays as it was
  }
  if (controls.radio >= 0 && controls.radio <= 3) page.filterText = PeriodFilterText(period);
  period.chosenOnPage = true;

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
