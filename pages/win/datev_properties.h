#pragma once
// The first page of the export sheet, "DATEV-Einstellungen": the six DATEV identification
// values in their edits. What the values may be, and the messages when they may not, is the
// sheet's logic (pages/export_sheet.h); the page moves the texts and shows the refusal.
#include "framework/property_sheet.h"
#include "pages/export_sheet.h"

class CDatevProperties : public fw::PropertyPage {
public:
  explicit CDatevProperties(bw::ExportSheet& sheet);

  // The six values; the owner sets them before the sheet is shown and reads them after OK.
  bw::DatevSettings& Settings() { return sheet_.settings; }

protected:
  bool OnSetActive() override;
  bool OnKillActive() override;

private:
  bw::ExportSheet& sheet_;
};
