/*
 * Answers each ExportSheetUser question with the matching Windows dialog, picker or message box.
 * Every one of them is given the owner window passed to the constructor.
 */
#include "app/win/win_user_interface.h"

#include <cstring>

#include "app/win/folder_picker.h"
#include "app/win/open_file_dialog.h"
#include "framework/message_box.h"
#include "pages/win/export_sheet_window.h"
#include "pages/win/page_failure_win.h"

namespace bw {

WinUserInterface::WinUserInterface(HWND owner) : owner_(owner) {}

void WinUserInterface::ShowMessage(const Message& message, MessageIcon icon, const std::string& caption) {
  // An empty caption is replaced by the application's name. The box always has only an OK button,
  // and MessageIconStyle(icon) adds the icon's flag to it.
  fw::ShowMessageBox(owner_, message.Shown(), caption.empty() ? fw::ApplicationName() : caption, MB_OK | MessageIconStyle(icon));
}

bool WinUserInterface::ChooseControlFile(std::string& path) { return ChooseControlFileDialog(owner_, path); }

bool WinUserInterface::ChooseBatchFile(std::string& path) { return ChooseBatchFileDialog(owner_, path); }

bool WinUserInterface::ChooseFolder(std::string& folder, const std::string& title) {
  // The buffer is zero-filled, so its last byte stays the terminator even when strncpy copies all
  // 259 characters without adding one.
  char buffer[MAX_PATH] = "";
  // The remembered folder is at most 259 characters; a longer one is cut, never overrun.
  std::strncpy(buffer, folder.c_str(), MAX_PATH - 1);
  // On cancel, folder is left unchanged; only a confirmed choice replaces it, with the buffer's
  // contents, which may be cut.
  if (!BrowseForFolder(owner_, buffer, title.c_str())) return false;
  folder = buffer;
  return true;
}

bool WinUserInterface::RunExportSheet(ExportSheet& sheet) { return ShowExportSheet(owner_, sheet); }

}  // namespace bw
