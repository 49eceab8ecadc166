#pragma once
// The first page of the KNE export sheet, "DATEV-Einstellungen": the six DATEV identification
// values in their edits.
#include "pages/win/settings_page.h"

class CDatevProperties : public CSettingsPage {
public:
  explicit CDatevProperties(bw::ExportSheet& sheet);

  // The six values; the owner sets them before the sheet is shown and reads them after OK.
  bw::DatevSettings& Settings() { return sheet_.settings; }
};
