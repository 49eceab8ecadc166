#pragma once
// What every run works with: the process-wide state that the application owns and hands to
// each run, and the context a run is called with.
#include <string>
#include <vector>

#include "core/profile.h"
#include "db/database_library.h"
#include "db/kartei_api.h"
#include "pages/evaluation_period.h"
#include "pages/export_sheet.h"

namespace bw {

// Lives as long as the application: the Windows program and the command line each own one.
struct ProcessState {
  DatabaseLibrary databaseLibrary;          // the binding of the database library
  KARTEI_DB workingDatabase = nullptr;      // null until created, never closed
  EvaluationPeriod evaluationPeriod;        // the period chosen last, kept between exports
  std::string exportFolder;                 // the target folder of the last export
  std::string storedImportPath = "EV01";    // the control file chosen last
  std::string batchExportFolder;            // the target folder of the last export in the DATEV-Format
  std::string storedBatchPath;              // the batch chosen last for an import in the DATEV-Format
  std::vector<KARTEI_RECORD> importedRecords;  // the records the current import of DATEV files added
};

struct ConversionContext {
  ExportSheetUser& ui;
  Profile& profile;
  ProcessState& state;
  char dateSeparator = '.';  // the regional date separator (SystemInfo)
  int currentYear = 0;       // the local clock's year; 0 reads the clock
};

enum class RunOutcome {
  Written,    // the output side wrote its file or files
  Cancelled,  // the user ended the run; nothing written
  Failed,     // a message stopped the run; nothing written
};

}  // namespace bw
