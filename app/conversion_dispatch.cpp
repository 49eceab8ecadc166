// "Konvertieren...": one conversion, an input side that fills the working database and an
// output side that reads it.
#include "core/messages.h"
#include "app/conversion.h"
#include "db/booking_schema.h"
#include "db/database_library.h"
#include "kne/datev_import_run.h"

namespace bw {

namespace {

// The library's own import; false after its message.
bool ImportThroughLibrary(UserInterface& ui) {
  const DatabaseLibrary& library = databaseLibrary;
  if (!library.loaded) {
    ShowStandardMessage(ui, kImportFailed);
    return false;
  }
  int32_t count = 0;
  KARTEI_RECORD* list = nullptr;
  const int32_t result = library.fn.KARTEI_Import(workingDatabase, 0, 0, 0, 0, 0, 36, &count, &list,
                                                  kBookingFieldCount, kBookingFieldNames, kBookingFieldNames, 0);
  // A list handed out with a refusal is given back as well.
  if (list) library.fn.KARTEI_GetCategoryDeleteChildList(list);
  if (!result) {
    ShowStandardMessage(ui, kImportFailed);
    return false;
  }
  return true;
}

}  // namespace

RunOutcome RunConversion(ConversionContext& context, int inputIndex, int outputIndex) {
  // Stored first, so the choice is kept even when the conversion fails or is cancelled.
  context.profile.WriteInt("MAIN", "IN", inputIndex);
  context.profile.WriteInt("MAIN", "OUT", outputIndex);

  // A bound library without a working database would be handed a null database by every
  // side; the conversion stops with the start-up's own message instead.
  if (databaseLibrary.loaded && !workingDatabase) {
    ShowStandardMessage(context.ui, kDatabaseNotInitialised);
    return RunOutcome::Failed;
  }

  if (inputIndex == 0) {
    switch (ImportDatevFiles(context)) {
      case ImportOutcome::Read:
        break;
      case ImportOutcome::Cancelled:
        return RunOutcome::Cancelled;
      case ImportOutcome::Failed:
        return RunOutcome::Failed;
    }
  } else if (!ImportThroughLibrary(context.ui)) {
    return RunOutcome::Failed;
  }

  if (outputIndex != 0) return RunDatevExport(context);
  if (!databaseLibrary.loaded) return RunOutcome::Cancelled;
  // The library reports its own export; a refusal or a cancelled dialog writes nothing.
  const int32_t exported = databaseLibrary.fn.KARTEI_Export(workingDatabase, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 0, 0);
  return exported ? RunOutcome::Written : RunOutcome::Failed;
}

}  // namespace bw
