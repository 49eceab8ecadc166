#pragma once
// The export period: the process-wide choice and the period page's logic, which turns the
// page's controls into the choice, a record-selection expression and profile entries.
#include <cstdint>
#include <optional>
#include <string>

#include "core/profile.h"
#include "pages/page_failure.h"

namespace bw {

struct EvaluationPeriod {
  int32_t selection = 2;     // 0 month, 1 quarter, 2 year, 3 date range
  int32_t subSelection = 0;  // month index 0-11 or quarter index 0-3
  std::string yearText;      // the year edit as typed
  std::string fromText;      // date range, trimmed
  std::string toText;
  int32_t dateFrom = 0;      // local midnight in seconds since 1970; -1 when it cannot be held
  int32_t dateTo = 0;
  // Set when the period page was left with this choice. Until then the period is the year
  // preset of an export and an export takes every booking; from then on it takes only those
  // of the period, whether the page is shown again or not.
  bool chosenOnPage = false;
};

// The year number of a year text, as the page reads its year edit: a comma is a decimal point,
// the number is rounded and cut to an integer (2006,7 is 2007); no number is 0.
int64_t PeriodYearNumber(const std::string& yearText);

// The record-selection expression for the period, the one the page hands over when it is left:
// "\eval{Datum|>=|FROM} and \eval{Datum|<=|TO};" with day 1 and day 31 of the first and last
// month of kinds 0-2 in the year number of yearText, or the texts of the date range (kind 3).
std::string PeriodFilterText(const EvaluationPeriod& period);

// The period page's edits that a refusal can name.
enum PeriodField : int { kPeriodYearField, kPeriodFromField, kPeriodToField };

// What the period page's controls hold.
struct PeriodControls {
  std::string yearEdit;
  int monthIndex = 0;    // selected item of the month list, -1 none
  int quarterIndex = 0;  // selected item of the quarter list, -1 none
  int radio = -1;        // checked radio button: 0 Monat, 1 Quartal, 2 Jahr, 3 Datum, -1 none
  std::string fromEdit;
  std::string toEdit;
};

// The page object's own members.
struct PeriodPageState {
  std::string filterText;    // built when the page is left
  int32_t selectionId = -1;  // number in every profile key of the page
};

// Set-active: loads section DATESELECTION_xyz into period and filterText and gives the controls.
PeriodControls PeriodPageSetActive(PeriodPageState& page, EvaluationPeriod& period, Profile& profile,
                                   int currentYear);
// Kill-active: reads the controls into period and filterText and stores them; or the message
// that keeps the page (nothing stored then). The page refuses what the database library would
// refuse in the expression, by the library's own rule (db/kartei_dates.h): a year number it
// cannot read ("Ungültiges Jahr!"), and a from or to date that is not a calendar day it reads
// ("Ungültiges Jahr von...!", "Ungültiges Jahr bis...!"), so that the header period and the
// selection always stand for the same days.
std::optional<PageFailure> PeriodPageKillActive(PeriodPageState& page, EvaluationPeriod& period,
                                                Profile& profile, const PeriodControls& controls,
                                                char dateSeparator);

}  // namespace bw
