#include "pages/export_sheet.h"

namespace bw {

ExportSheet::ExportSheet(Profile& profile, EvaluationPeriod& period, char dateSeparator, int currentYear)
    : profile_(profile), period_(period), dateSeparator_(dateSeparator), currentYear_(currentYear) {}

std::array<std::string, 6> ExportSheet::SettingsSetActive() const { return DatevSettingsToTexts(settings); }

std::optional<PageFailure> ExportSheet::SettingsKillActive(const std::array<std::string, 6>& texts) {
  return DatevSettingsFromTexts(texts, settings, messages);
}

PeriodControls ExportSheet::PeriodSetActive() {
  return PeriodPageSetActive(periodPage, period_, profile_, currentYear_);
}

std::optional<PageFailure> ExportSheet::PeriodKillActive(const PeriodControls& controls) {
  return PeriodPageKillActive(periodPage, period_, profile_, controls, dateSeparator_);
}

}  // namespace bw
