#pragma once
// The one way the conversion runs talk to the user. The Windows program answers with real
// dialogs, the command line from its arguments, the tests from a script.
#include <string>

namespace bw {

class ExportSheet;  // pages/export_sheet.h

enum class MessageIcon { None, Warning, Error, Information };

class UserInterface {
public:
  virtual ~UserInterface() = default;

  // A message box with an OK button. An empty caption means the application's name.
  virtual void ShowMessage(const std::string& text, MessageIcon icon, const std::string& caption = {}) = 0;

  // The open-file dialog of the DATEV import (filter "DATEV-KNE (EV01)|EV01|", default
  // extension "EV01"). path holds the initial file name and receives the chosen full path.
  // False when the user did not confirm.
  virtual bool ChooseControlFile(std::string& path) = 0;

  // The folder picker. folder holds the remembered folder and receives the chosen one.
  // False when the user cancelled (folder unchanged).
  virtual bool ChooseFolder(std::string& folder, const std::string& title) = 0;

  // Shows the export sheet modally, its two pages' logic running on set-active and
  // kill-active; true when it was closed with OK.
  virtual bool RunExportSheet(ExportSheet& sheet) = 0;
};

// The framework's standard message box: OK, warning icon, the application's name as caption.
inline void ShowStandardMessage(UserInterface& ui, const std::string& text) {
  ui.ShowMessage(text, MessageIcon::Warning);
}

}  // namespace bw
