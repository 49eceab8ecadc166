#include "pages/win/batch_properties.h"

#include "res/resource.h"

CBatchProperties::CBatchProperties(bw::ExportSheet& sheet)
    : CSettingsPage(sheet, IDD_BATCH_PROPERTIES,
                    // The controls in the order of the page's fields (BatchSettingsField).
                    {IDC_BATCH_BERATERNUMMER, IDC_BATCH_MANDANTENNUMMER, IDC_BATCH_WJ_BEGINN,
                     IDC_BATCH_SACHKONTENLAENGE, IDC_BATCH_DIKTATKUERZEL, IDC_BATCH_FESTSCHREIBUNG},
                    bw::kBatchSettingsInputLimits, bw::kBatchFestschreibungField) {}
