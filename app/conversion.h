#pragma once
// The conversion runs and their dispatch, as the Windows dialog and the command line call them.
#include "core/profile.h"
#include "pages/export_sheet.h"

namespace bw {

struct ConversionContext {
  ExportSheetUser& ui;
  Profile& profile;
  char dateSeparator = '.';  // the regional date separator (SystemInfo)
  int currentYear = 0;       // the local clock's year; 0 reads the clock
};

enum class RunOutcome {
  Written,    // the output side wrote its file or files
  Cancelled,  // the user ended the run; nothing written
  Failed,     // a message stopped the run; nothing written
};

// The DATEV import: true when the data file was read and decoded (also when it held no booking).
bool RunDatevImport(ConversionContext& context);
// The DATEV export: the sheet, the folder, then "EV01" and "ED00001".
RunOutcome RunDatevExport(ConversionContext& context);
// "Konvertieren...": input list index (0 DATEV-Datei, else Datenbank) and output list index
// (0 Datenbank, else DATEV-Datei), stored as "IN" and "OUT" first.
RunOutcome RunConversion(ConversionContext& context, int inputIndex, int outputIndex);

}  // namespace bw
