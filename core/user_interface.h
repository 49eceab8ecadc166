#pragma once
// The one way the runs talk to the user. The Windows program answers with real dialogs, the
// command line from its arguments, the tests from a script. (The export sheet, which the
// pages define, is asked for through ExportSheetUser in pages/export_sheet.h.)
#include <cstddef>
#include <optional>
#include <string>

#include "core/message.h"

namespace bw {

// A data file whose decoding ended before its control sum: cut short, or holding a byte the
// decoder cannot place. Its bookings up to there were taken.
struct PartlyReadFile {
  std::string name;            // "ED00001"
  std::size_t bookings = 0;    // taken from this file
  std::size_t bytesTaken = 0;  // the offset just after the last booking taken
  std::size_t stoppedAt = 0;   // the offset of the byte it stopped at; length when it ran out
  std::size_t length = 0;
  friend bool operator==(const PartlyReadFile&, const PartlyReadFile&) = default;
};

// What a DATEV import read from a delivery.
struct ImportSummary {
  std::size_t dataFilesRead = 0;           // booking data files decoded
  std::size_t masterDataFilesSkipped = 0;  // master-data files the control file names, not read
  std::size_t bookingsRead = 0;
  std::optional<PartlyReadFile> partlyRead;  // the first data file read only in part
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

  // The open-file dialog of the import in the DATEV-Format: it lists "EXTF_*.csv" first and
  // all "*.csv" second. path holds the initial file name and receives the chosen full path.
  // False when the user did not confirm.
  virtual bool ChooseBatchFile(std::string& path) = 0;

  // The folder picker. folder holds the remembered folder and receives the chosen one.
  // False when the user cancelled (folder unchanged).
  virtual bool ChooseFolder(std::string& folder, const std::string& title) = 0;

  // Told after a DATEV import that read its files, after the import's own messages. The
  // dialog adds nothing to those messages and goes on; the command line says what was read and
  // gives false, which ends the run before anything is written, where that is not what it was
  // asked to take.
  virtual bool ImportRead(const ImportSummary&) { return true; }

  // Told after a booking table (the database library's import) or a batch in the DATEV-Format
  // was read, with the number of bookings it held. The dialog goes on; the command line gives false for a table without
  // bookings, which ends the run before anything is written.
  virtual bool TableRead(std::size_t /*bookings*/) { return true; }

  // Where an export that writes one file puts it: the folder picker, after which fileName
  // stays empty and the run names the file itself. A front end that was given the file (the
  // command line's "extf:FILE.csv") answers with its folder and its name instead.
  virtual bool ChooseTargetFile(std::string& folder, std::string& fileName, const std::string& title) {
    fileName.clear();
    return ChooseFolder(folder, title);
  }
};

// The framework's standard message box: OK, warning icon, the application's name as caption.
inline void ShowStandardMessage(UserInterface& ui, const Message& message) {
  ui.ShowMessage(message, MessageIcon::Warning);
}

}  // namespace bw
