#pragma once
// "Konvertieren...": the dispatch of one conversion to its input and output sides, as the
// Windows dialog and the command line call it.
#include "kne/conversion_context.h"

namespace bw {

// Which side the database library's own import or export refused; the library's last error
// (DatabaseLibrary::GetLastErrorString) then says why.
enum class LibraryRefusal { None, Import, Export };

struct ConversionResult {
  RunOutcome outcome = RunOutcome::Failed;
  LibraryRefusal libraryRefusal = LibraryRefusal::None;
};

// Input list index (0 DATEV-Datei, else Datenbank) and output list index (0 Datenbank, else
// DATEV-Datei), stored as "IN" and "OUT" first; the output side runs only when the input side
// read its files.
ConversionResult RunConversion(ConversionContext& context, int inputIndex, int outputIndex);

}  // namespace bw
