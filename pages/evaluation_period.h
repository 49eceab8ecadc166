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
};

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
// that keeps the page (nothing stored then).
std::optional<PageFailure> PeriodPageKillActive(PeriodPageState& page, EvaluationPeriod& period,
                                                Profile& profile, const PeriodControls& controls,
                                                char dateSeparator);

}  // namespace bw
