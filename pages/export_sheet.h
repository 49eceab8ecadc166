#pragma once
// The two-page sheet shown before a DATEV export, as logic: a front end shows the pages and
// calls these when a page becomes visible (set-active) and when it is left (kill-active).
// Pages are created lazily: the period page's logic runs only if that page is shown.
#include <array>
#include <optional>
#include <string>

#include "core/user_interface.h"
#include "pages/datev_settings.h"
#include "pages/evaluation_period.h"

namespace bw {

class ExportSheet {
public:
  ExportSheet(Profile& profile, EvaluationPeriod& period, char dateSeparator, int currentYear);

  std::string caption = "Einstellungen zum DATEV-Export";
  DatevSettings settings;      // first page, "DATEV-Einstellungen"
  PeriodPageState periodPage;  // second page, "Auswertungszeitraum festlegen"
  ValidationTexts messages;    // the Windows program loads them from its string resources

  std::array<std::string, 6> SettingsSetActive() const;
  std::optional<PageFailure> SettingsKillActive(const std::array<std::string, 6>& texts);
  PeriodControls PeriodSetActive();
  std::optional<PageFailure> PeriodKillActive(const PeriodControls& controls);

  EvaluationPeriod& Period() { return period_; }

private:
  Profile& profile_;
  EvaluationPeriod& period_;
  char dateSeparator_;
  int currentYear_;
};

// The user as the export run meets it: the common questions and the export sheet.
class ExportSheetUser : public UserInterface {
public:
  // Shows the export sheet modally, its two pages' logic running on set-active and
  // kill-active; true when it was closed with OK.
  virtual bool RunExportSheet(ExportSheet& sheet) = 0;
};

}  // namespace bw
