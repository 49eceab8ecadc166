#pragma once
// The second page of the export sheet, "Auswertungszeitraum festlegen": a month, a quarter or
// the whole of a year, or a free date range. On becoming visible it shows the period kept in
// the settings file; on being left it hands the controls to the sheet's logic, which turns
// them into the period, the record selection and the settings file's entries.
#include "framework/property_sheet.h"
#include "pages/export_sheet.h"

class CDatumsAuswahlDialog : public fw::PropertyPage {
public:
  explicit CDatumsAuswahlDialog(bw::ExportSheet& sheet);

  // The record selection built when the page was last left, and the number in its settings keys.
  std::string& filterText() { return sheet_.periodPage.filterText; }
  int32_t& selectionId() { return sheet_.periodPage.selectionId; }

protected:
  bool OnSetActive() override;
  bool OnKillActive() override;

private:
  void ShowControls(const bw::PeriodControls& controls);
  bw::PeriodControls ReadControls() const;
  bw::ExportSheet& sheet_;
};
