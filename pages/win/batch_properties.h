#pragma once
// The first page of the sheet before an export in the DATEV-Format, "DATEV-Format": the values
// of the batch header (advisor and client number, start of the business year, length of the
// G/L accounts, dictation mark) and whether DATEV locks the bookings on import.
#include "pages/win/settings_page.h"

class CBatchProperties : public CSettingsPage {
public:
  explicit CBatchProperties(bw::ExportSheet& sheet);
};
