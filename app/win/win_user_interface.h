#pragma once
// The conversion runs' questions answered with the program's real windows: framework message
// boxes, the open-file dialog, the folder browser and the export sheet, all owned by the main
// dialog and all passing the modal seam.
#include <windows.h>

#include "pages/export_sheet.h"

namespace bw {

class WinUserInterface : public ExportSheetUser {
public:
  explicit WinUserInterface(HWND owner);

  // The file name goes into the text where it holds "%1".
  void ShowMessage(const Message& message, MessageIcon icon, const std::string& caption = {}) override;
  bool ChooseControlFile(std::string& path) override;
  bool ChooseBatchFile(std::string& path) override;
  bool ChooseFolder(std::string& folder, const std::string& title) override;
  // "Einstellungen zum DATEV-Export" with the settings page and the period page, or
  // "Einstellungen zum Export im DATEV-Format" with the batch page and the period page,
  // opening on the first; true when it was closed with OK.
  bool RunExportSheet(ExportSheet& sheet) override;

private:
  HWND owner_;
};

}  // namespace bw
