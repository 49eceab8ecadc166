#pragma once
// The export of the working database as a DATEV-Format batch.
#include "kne/conversion_context.h"
#include "kne/datev_export_run.h"

namespace bw {

inline constexpr const char* kBatchFolderKey = "OUT_EXTF_PATH";

// The sheet "Einstellungen zum Export im DATEV-Format" (batch header and period; settings kept
// in section "DATEV"), then the target folder (kept in state.batchExportFolder and in
// "MAIN"/"OUT_EXTF_PATH"), then the batch of the period's bookings, written whole or not at
// all. A period the batch cannot state and every booking it cannot carry are refused with a
// message that names them; nothing is written then.
RunOutcome RunExtfExport(ConversionContext& context, ExportReport* report = nullptr);

}  // namespace bw
