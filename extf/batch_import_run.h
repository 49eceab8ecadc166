#pragma once
// The import of a DATEV-Format batch into the working database.
#include "kne/conversion_context.h"
#include "kne/datev_import_run.h"

namespace bw {

inline constexpr const char* kBatchPathKey = "IN_EXTF_PATH";

// Empties the working database, asks for the batch (offering the one chosen last, section
// "MAIN" key "IN_EXTF_PATH", kept in state.storedBatchPath), reads it and adds its bookings,
// appending their identifiers to state.importedRecords. A file that is no batch, or one row
// that cannot be read, is refused with a message naming line and column, and nothing is
// added. Read also when the batch held no booking (after "Es wurden keine Buchungen gefunden.").
ImportOutcome RunExtfImport(ConversionContext& context);

}  // namespace bw
