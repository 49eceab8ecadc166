#include "pages/win/datev_properties.h"

#include "res/resource.h"

CDatevProperties::CDatevProperties(bw::ExportSheet& sheet)
    : CSettingsPage(sheet, IDD_DATEV_PROPERTIES,
                    // The edits in the order of the page's fields (DatevSettingsField).
                    {IDC_BERATERNUMMER, IDC_BERATERNAME, IDC_MANDANTENNUMMER, IDC_DFV_KENNZEICHEN,
                     IDC_DATENTRAEGERNUMMER, IDC_ABRECHNUNGSNUMMER},
                    bw::kDatevSettingsInputLimits) {}
