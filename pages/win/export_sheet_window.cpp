/*
 * Shows the modal export sheet. It loads the validation texts into the shared sheet, and builds
 * the pages as locals so they outlive DoModal. It adds the settings page for KNE or the batch page
 * otherwise, then the period page. It returns true only when the dialog ends with IDOK.
 */
#include "pages/win/export_sheet_window.h"

#include "framework/property_sheet.h"
#include "pages/win/batch_properties.h"
#include "pages/win/datev_properties.h"
#include "pages/win/datums_auswahl_dialog.h"
#include "pages/win/validation_texts_win.h"

namespace bw {

bool ShowExportSheet(HWND owner, ExportSheet& sheet, int startPage) {
  sheet.messages = LoadValidationTexts();
  CDatevProperties settingsPage(sheet);
  CBatchProperties batchPage(sheet);
  CDatumsAuswahlDialog periodPage(sheet);
  fw::PropertySheetDialog dialog(sheet.caption, owner, startPage);
  if (sheet.format == ExportFormat::Kne) {
    dialog.AddPage(settingsPage);
  } else {
    dialog.AddPage(batchPage);
  }
  dialog.AddPage(periodPage);
  return dialog.DoModal() == IDOK;
}

}  // namespace bw
