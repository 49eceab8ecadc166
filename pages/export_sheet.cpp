/*
 * Connects the export sheet's pages to their logic. The constructor picks the caption by format.
 * The first page's set-active and kill-active dispatch on format to the KNE settings functions or
 * the batch settings functions. The period page's two calls pass on the period, profile, date
 * separator and current year that the sheet was built with.
 */
#include "pages/export_sheet.h"

namespace bw {

ExportSheet::ExportSheet(Profile& profile, EvaluationPeriod& period, char dateSeparator, int currentYear,
                         ExportFormat format)
    : format(format),
      caption(format == ExportFormat::Kne ? "Einstellungen zum DATEV-Export"
                                          : "Einstellungen zum Export im DATEV-Format"),
      profile_(profile),
      period_(period),
      dateSeparator_(dateSeparator),
      currentYear_(currentYear) {}

FirstPageTexts ExportSheet::SettingsSetActive() const {
  // The texts shown come from whichever settings member matches the format; the other member is
  // neither read nor changed.
  return format == ExportFormat::Kne ? DatevSettingsToTexts(settings) : BatchSettingsToTexts(batch);
}

// Only the settings member of the sheet's format is read into, so a batch sheet leaves settings at
// the values it held before.
std::optional<PageFailure> ExportSheet::SettingsKillActive(const FirstPageTexts& texts) {
  return format == ExportFormat::Kne ? DatevSettingsFromTexts(texts, settings, messages)
                                     : BatchSettingsFromTexts(texts, batch, messages);
}

PeriodControls ExportSheet::PeriodSetActive() {
  return PeriodPageSetActive(periodPage, period_, profile_, currentYear_);
}

std::optional<PageFailure> ExportSheet::PeriodKillActive(const PeriodControls& controls) {
  return PeriodPageKillActive(periodPage, period_, profile_, controls, dateSeparator_);
}

}  // namespace bw
