#pragma once
// The DATEV import run and the pieces of it that tests look at on their own.
#include <string>

#include "kne/conversion_context.h"

namespace bw {

enum class ImportOutcome {
  Read,       // the data files were read and decoded (also when they held no booking)
  Cancelled,  // the user did not confirm the file dialog
  Failed,     // a message ended the run
};

// The DATEV import: empties the working database, asks for the control file (offering the one
// chosen last, section "MAIN" key "IN_DATEV_PATH", kept in state.storedImportPath), reads it
// and the booking data files it names (master-data files are passed over) and decodes their
// bookings into the working database, in the order of the file records. Read also when the
// data files held no booking; the user interface is then told what was read.
ImportOutcome RunDatevImport(ConversionContext& context);

// The folder in which the data file named by a control file is looked for: drive and
// directory of the control file's path. With a drive letter the folder ends in exactly one
// backslash. Without one (a network path, a path of a system without drives) it is the
// directory as written, so the data file is still looked for beside the control file; a
// bare file name gives the empty text (the current folder).
std::string ControlFileFolder(const std::string& controlFilePath);

}  // namespace bw
