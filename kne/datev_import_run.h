#pragma once
// The DATEV import run (RunDatevImport, app/conversion.h) and the pieces of it that tests
// look at on their own.
#include <string>

#include "app/conversion.h"

namespace bw {

enum class ImportOutcome {
  Read,       // the data file was read and decoded (also when it held no booking)
  Cancelled,  // the user did not confirm the file dialog
  Failed,     // a message ended the run
};

// RunDatevImport with the reason when it gives false.
ImportOutcome ImportDatevFiles(ConversionContext& context);

// The control file chosen last, as section "MAIN" key "IN_DATEV_PATH" holds it; kept for the
// whole process and offered as the file dialog's initial name.
extern std::string storedImportPath;

// The folder in which the data file named by a control file is looked for: drive and
// directory of the control file's path. With a drive letter the folder ends in exactly one
// backslash. Without one (a network path, a path of a system without drives) it is the
// directory as written, so the data file is still looked for beside the control file; a
// bare file name gives the empty text (the current folder).
std::string ControlFileFolder(const std::string& controlFilePath);

}  // namespace bw
