#pragma once
// "Konvertieren...": the dispatch of one conversion to its input and output sides, as the
// Windows dialog and the command line call it.
#include <cstddef>
#include <optional>

#include "kne/conversion_context.h"
#include "kne/datev_export_run.h"

namespace bw {

// Which side the database library's own import or export refused; the library's last error
// (DatabaseLibrary::GetLastErrorString) then says why.
enum class LibraryRefusal { None, Import, Export };

struct ConversionResult {
  RunOutcome outcome = RunOutcome::Failed;
  LibraryRefusal libraryRefusal = LibraryRefusal::None;
  // When the output was written: the bookings it holds, and for DATEV files their header period.
  std::size_t bookingsWritten = 0;
  std::optional<ExportReport> datev;
};

// The items of the input and output lists, by index, as "IN" and "OUT" store them.
enum InputItem : int { kInputKne = 0, kInputDatabase = 1, kInputBatch = 2 };
enum OutputItem : int { kOutputDatabase = 0, kOutputKne = 1, kOutputBatch = 2 };

// Input list index (0 DATEV-Datei, 2 DATEV-Format (CSV), any other Datenbank) and output list
// index (0 Datenbank, 2 DATEV-Format (CSV), any other DATEV-Datei), stored as "IN" and "OUT"
// first; the output side runs only when the input side read its files.
ConversionResult RunConversion(ConversionContext& context, int inputIndex, int outputIndex);

}  // namespace bw
