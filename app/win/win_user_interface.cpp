#include "app/win/win_user_interface.h"

#include <cstring>

#include "app/win/folder_picker.h"
#include "app/win/open_file_dialog.h"
#include "framework/data_exchange.h"
#include "framework/message_box.h"
#include "framework/property_sheet.h"
#include "pages/export_sheet.h"
#include "pages/win/datev_properties.h"
#include "pages/win/datums_auswahl_dialog.h"
#include "pages/win/page_failure_win.h"

namespace bw {

WinUserInterface::WinUserInterface(HWND owner, Profile& profile) : owner_(owner), profile_(profile) {}

void WinUserInterface::ShowMessage(const Message& message, MessageIcon icon, const std::string& caption) {
  fw::ShowMessageBox(owner_, message.Shown(), caption.empty() ? fw::ApplicationName() : caption, MB_OK | MessageIconStyle(icon));
}

bool WinUserInterface::ChooseControlFile(std::string& path) { return ChooseControlFileDialog(owner_, path); }

bool WinUserInterface::ChooseFolder(std::string& folder, const std::string& title) {
  char buffer[MAX_PATH] = "";
  // The remembered folder is at most 259 characters; a longer one is cut, never overrun.
  std::strncpy(buffer, folder.c_str(), MAX_PATH - 1);
  if (!BrowseForFolder(owner_, buffer, title.c_str())) return false;
  folder = buffer;
  return true;
}

bool WinUserInterface::RunExportSheet(ExportSheet& sheet) {
  sheet.messages.parseUnsigned = fw::LoadValidationText(fw::ValidationText::ParseUnsigned);
  sheet.messages.rangeUnsigned = fw::LoadValidationText(fw::ValidationText::RangeUnsigned);
  sheet.messages.maxChars = fw::LoadValidationText(fw::ValidationText::MaxChars);
  sheet.messages.parseInteger = fw::LoadValidationText(fw::ValidationText::ParseInteger);

  CDatevProperties settingsPage(sheet);
  CDatumsAuswahlDialog periodPage(sheet);
  fw::PropertySheetDialog dialog(sheet.caption, owner_, 0);
  dialog.AddPage(settingsPage);
  dialog.AddPage(periodPage);
  return dialog.DoModal() == IDOK;
}

}  // namespace bw
