// "Konvertieren...": one conversion, an input side that fills the working database and an
// output side that reads it.
#include "app/conversion.h"

#include <optional>
#include <utility>

#include "core/messages.h"
#include "core/unexpected_error.h"
#include "db/booking_schema.h"
#include "extf/batch_export_run.h"
#include "extf/batch_import_run.h"
#include "kne/datev_export_run.h"
#include "kne/datev_import_run.h"

namespace bw {

namespace {

ConversionResult Ended(RunOutcome outcome, LibraryRefusal refusal = LibraryRefusal::None) {
  ConversionResult result;
  result.outcome = outcome;
  result.libraryRefusal = refusal;
  return result;
}

ConversionResult Written(std::size_t bookings, std::optional<ExportReport> datev) {
  ConversionResult result = Ended(RunOutcome::Written);
  result.bookingsWritten = bookings;
  result.datev = std::move(datev);
  return result;
}

enum class TableImport { Read, Refused, NotTaken };

// The library's own import; Refused after its message, NotTaken when the user interface ends
// the run on what was read. It replaces every record of the working database, so bookings is
// then what the database holds.
TableImport ImportThroughLibrary(ProcessState& state, UserInterface& ui, std::size_t& bookings) {
  const DatabaseLibrary& library = state.databaseLibrary;
  int32_t result = 0;
  bookings = 0;
  if (library.loaded()) {
    // A list handed out with a refusal is given back as well.
    ChildList imported(library);
    result = library.Import(state.workingDatabase, 0, 0, 0, 0, 0, 36, &imported.count, &imported.list,
                            kBookingFieldCount, kBookingFieldNames, kBookingFieldNames, 0);
    bookings = imported.count > 0 ? static_cast<std::size_t>(imported.count) : 0;
  }
  if (!result) {
    ShowStandardMessage(ui, kImportFailed);
    return TableImport::Refused;
  }
  return ui.TableRead(bookings) ? TableImport::Read : TableImport::NotTaken;
}

ConversionResult Convert(ConversionContext& context, int inputIndex, int outputIndex) {
  ProcessState& state = context.state;
  const DatabaseLibrary& library = state.databaseLibrary;
  // Stored first, so the choice is kept even when the conversion fails or is cancelled.
  context.profile.WriteInt("MAIN", "IN", inputIndex);
  context.profile.WriteInt("MAIN", "OUT", outputIndex);

  // A bound library without a working database would be handed a null database by every
  // side; the conversion stops with the start-up's own message instead.
  if (library.loaded() && !state.workingDatabase) {
    ShowStandardMessage(context.ui, kDatabaseNotInitialised);
    return Ended(RunOutcome::Failed);
  }

  // The bookings the working database holds once the input side has filled it.
  std::size_t bookings = 0;
  if (inputIndex == kInputKne || inputIndex == kInputBatch) {
    switch (inputIndex == kInputKne ? RunDatevImport(context) : RunExtfImport(context)) {
      case ImportOutcome::Read:
        // The import emptied the working database before it added these.
        bookings = state.importedRecords.size();
        break;
      case ImportOutcome::Cancelled:
        return Ended(RunOutcome::Cancelled);
      case ImportOutcome::Failed:
        return Ended(RunOutcome::Failed);
    }
  } else {
    switch (ImportThroughLibrary(state, context.ui, bookings)) {
      case TableImport::Read:
        break;
      case TableImport::Refused:
        return Ended(RunOutcome::Failed, library.loaded() ? LibraryRefusal::Import : LibraryRefusal::None);
      case TableImport::NotTaken:
        return Ended(RunOutcome::Failed);
    }
  }

  if (outputIndex != kOutputDatabase) {
    ExportReport report;
    const RunOutcome outcome =
        outputIndex == kOutputBatch ? RunExtfExport(context, &report) : RunDatevExport(context, &report);
    if (outcome != RunOutcome::Written) return Ended(outcome);
    return Written(report.bookings, report);
  }
  if (!library.loaded()) return Ended(RunOutcome::Cancelled);
  // The library reports its own export; a refusal or a cancelled dialog writes nothing.
  if (library.Export(state.workingDatabase, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 0, 0)) {
    return Written(bookings, std::nullopt);
  }
  return Ended(RunOutcome::Failed, LibraryRefusal::Export);
}

}  // namespace

ConversionResult RunConversion(ConversionContext& context, int inputIndex, int outputIndex) {
  try {
    return Convert(context, inputIndex, outputIndex);
  } catch (...) {
    ShowStandardMessage(context.ui, UnexpectedErrorText());
    return Ended(RunOutcome::Failed);
  }
}

}  // namespace bw
