#pragma once
// The one way the runs talk to the user. The Windows program answers with real dialogs, the
// command line from its arguments, the tests from a script. (The export sheet, which the
// pages define, is asked for through ExportSheetUser in pages/export_sheet.h.)
#include <cstddef>
#include <string>

#include "core/message.h"

namespace bw {

// What a DATEV import read from a delivery.
struct ImportSummary {
  std::size_t dataFilesRead = 0;           // booking data files decoded
  std::size_t masterDataFilesSkipped = 0;  // master-data files the control file names, not read
  std::size_t bookingsRead = 0;
  friend bool operator==(const ImportSummary&, const ImportSummary&) = default;
};

class UserInterface {
public:
  virtual ~UserInterface() = default;

  // A message box with an OK button. An empty caption means the application's name.
  virtual void ShowMessage(const Message& message, MessageIcon icon, const std::string& caption = {}) = 0;

  // The open-file dialog of the DATEV import (filter "DATEV-KNE (EV01)|EV01|", default
  // extension "EV01"). path holds the initial file name and receives the chosen full path.
  // False when the user did not confirm.
  virtual bool ChooseControlFile(std::string& path) = 0;

  // The folder picker. folder holds the remembered folder and receives the chosen one.
  // False when the user cancelled (folder unchanged).
  virtual bool ChooseFolder(std::string& folder, const std::string& title) = 0;

  // Told after a DATEV import that read its files, after the import's own messages. The
  // dialog adds nothing to those messages; the command line says what was read.
  virtual void ImportRead(const ImportSummary&) {}
};

// The framework's standard message box: OK, warning icon, the application's name as caption.
inline void ShowStandardMessage(UserInterface& ui, const Message& message) {
  ui.ShowMessage(message, MessageIcon::Warning);
}

}  // namespace bw
