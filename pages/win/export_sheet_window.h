#pragma once
// The export sheet on the screen: "Einstellungen zum DATEV-Export" with the settings page and
// the period page, or "Einstellungen zum Export im DATEV-Format" with the batch page and the
// period page; the validation texts from the program's resources.
#include <windows.h>

#include "pages/export_sheet.h"

namespace bw {

// Shows the sheet modally, owned by owner, opening on page startPage (0 the first page, 1 period);
// true when it was closed with OK.
bool ShowExportSheet(HWND owner, ExportSheet& sheet, int startPage = 0);

}  // namespace bw
