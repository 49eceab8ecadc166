#include "extf/batch_import_run.h"

#include <new>

#include "core/files.h"
#include "core/unexpected_error.h"
#include "extf/batch_reader.h"
#include "kne/booking_decoder.h"

namespace bw {

namespace {

ImportOutcome ImportBatch(ConversionContext& context) {
  UserInterface& ui = context.ui;
  ProcessState& state = context.state;
  state.storedBatchPath = context.profile.GetString("MAIN", kBatchPathKey, state.storedBatchPath);

  // Emptied before the dialog, as the KNE import does: a cancelled import leaves it empty too.
  state.databaseLibrary.EmptyData(state.workingDatabase, 1);
  state.importedRecords.clear();

  std::string path = state.storedBatchPath;
  if (!ui.ChooseBatchFile(path)) return ImportOutcome::Cancelled;
  state.storedBatchPath = path;
  context.profile.WriteString("MAIN", kBatchPathKey, path);

  std::string bytes;
  if (auto error = ReadFileBytes(path, bytes)) {
    ui.ShowMessage(FileErrorMessage(*error), MessageIcon::Error);
    return ImportOutcome::Failed;
  }
  extf::BatchContents contents;
  if (auto refusal = extf::ReadBatch(bytes, contents)) {
    ShowStandardMessage(ui, Message("Der Buchungsstapel %1 wurde nicht eingelesen. " + *refusal, path));
    return ImportOutcome::Failed;
  }
  // Every row was read before the first is added: a refused file adds nothing.
  for (const BookingFields& booking : contents.bookings) {
    state.importedRecords.push_back(AddBooking(state.databaseLibrary, state.workingDatabase, booking));
  }
  // A front end that takes nothing from an empty batch says so itself and ends the run.
  if (!ui.TableRead(contents.bookings.size())) return ImportOutcome::Failed;
  if (contents.bookings.empty()) ShowStandardMessage(ui, kNoBookingsFound);
  return ImportOutcome::Read;
}

}  // namespace

ImportOutcome RunExtfImport(ConversionContext& context) {
  try {
    return ImportBatch(context);
  } catch (const std::bad_alloc&) {
    ShowStandardMessage(context.ui, "Für das Einlesen steht nicht genügend Arbeitsspeicher zur Verfügung.");
  } catch (...) {
    ShowStandardMessage(context.ui, UnexpectedErrorText());
  }
  return ImportOutcome::Failed;
}

}  // namespace bw
