#pragma once
// The two-page sheet shown before an export, as logic: a front end shows the pages and calls
// these when a page becomes visible (set-active) and when it is left (kill-active). Pages are
// created lazily: the period page's logic runs only if that page is shown. The first page is
// the DATEV settings page before a KNE export and the batch-header page before an export in
// the DATEV-Format; the second is the period page for both.
#include <array>
#include <optional>
#include <string>

#include "core/user_interface.h"
#include "pages/batch_settings.h"
#include "pages/datev_settings.h"
#include "pages/evaluation_period.h"

namespace bw {

enum class ExportFormat {
  Kne,    // "EV01" and "ED00001"
  Batch,  // a DATEV-Format batch "EXTF_....csv"
};

// The texts of the first page's controls, in its field order (DatevSettingsField or
// BatchSettingsField); both pages have six.
inline constexpr std::size_t kFirstPageFieldCount = 6;
using FirstPageTexts = std::array<std::string, kFirstPageFieldCount>;
static_assert(kBatchSettingsFieldCount == kFirstPageFieldCount);

class ExportSheet {
public:
  ExportSheet(Profile& profile, EvaluationPeriod& period, char dateSeparator, int currentYear,
              ExportFormat format = ExportFormat::Kne);

  ExportFormat format;
  std::string caption;         // "Einstellungen zum DATEV-Export" / "... zum Export im DATEV-Format"
  DatevSettings settings;      // first page of a KNE export, "DATEV-Einstellungen"
  BatchSettings batch;         // first page of a batch export, "DATEV-Format"
  PeriodPageState periodPage;  // second page, "Auswertungszeitraum festlegen"
  ValidationTexts messages;    // the Windows program loads them from its string resources

  // The first page, whichever it is.
  FirstPageTexts SettingsSetActive() const;
  std::optional<PageFailure> SettingsKillActive(const FirstPageTexts& texts);
  PeriodControls PeriodSetActive();
  std::optional<PageFailure> PeriodKillActive(const PeriodControls& controls);

  EvaluationPeriod& Period() { return period_; }

private:
  Profile& profile_;
  EvaluationPeriod& period_;
  char dateSeparator_;
  int currentYear_;
};

// The user as the export runs meet it: the common questions and the export sheet.
class ExportSheetUser : public UserInterface {
public:
  // Shows the export sheet modally, its two pages' logic running on set-active and
  // kill-active; true when it was closed with OK.
  virtual bool RunExportSheet(ExportSheet& sheet) = 0;
};

}  // namespace bw
