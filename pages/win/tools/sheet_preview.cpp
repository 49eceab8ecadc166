// Shows the export sheet with sample values on the page given as the first argument (0 or 1),
// or the sheet of an export in the DATEV-Format on its first page (2), for looking at the
// pages and taking their pictures:
//   wine64 sheet_preview.exe 1 & xdotool search --sync --name '^Einstellungen zum DATEV-Export$'
// Settings go to a file in the temporary folder, never to the program's own settings file.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "core/ini_profile.h"
#include "framework/message_box.h"
#include "pages/export_sheet.h"
#include "pages/win/export_sheet_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  fw::SetApplicationName("BUCHWANDLER");

  char temp[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, temp);
  bw::IniFileProfile profile(std::string(temp) + "bw_sheet_preview.ini");
  bw::EvaluationPeriod period;
  const int page = std::atoi(commandLine);
  bw::ExportSheet sheet(profile, period, '.', 0, page == 2 ? bw::ExportFormat::Batch : bw::ExportFormat::Kne);
  sheet.settings.beraternummer = 4711;
  sheet.settings.beratername = "Muster";
  sheet.settings.mandantennummer = 10042;
  sheet.settings.dfvKennzeichen = "MU";
  sheet.settings.datentraegernummer = 1;
  sheet.settings.abrechnungsnummer = 12;
  sheet.batch.beraternummer = 4711;
  sheet.batch.mandantennummer = 10042;
  sheet.batch.wjBeginn = {1, 7};
  sheet.batch.sachkontenlaenge = 4;
  sheet.batch.diktatkuerzel = "MU";
  sheet.periodPage.selectionId = 7000;

  return bw::ShowExportSheet(nullptr, sheet, page == 1 ? 1 : 0) ? 0 : 1;
}
