#pragma once
// The first page of the export sheet as a window: six controls in the order of the page's
// fields, whose texts the sheet's logic (pages/export_sheet.h) takes and checks; a check box
// among them stands for "1" when checked and "0" when not. The page moves the texts and shows
// the refusal; what the values may be is the logic's.
#include <array>

#include "framework/property_sheet.h"
#include "pages/export_sheet.h"

class CSettingsPage : public fw::PropertyPage {
public:
  using Controls = std::array<int, bw::kFirstPageFieldCount>;

  // checkBoxField: the field whose control is a check box, or -1.
  CSettingsPage(bw::ExportSheet& sheet, int templateId, const Controls& controls, const Controls& inputLimits,
                int checkBoxField = -1);

protected:
  bool OnSetActive() override;
  bool OnKillActive() override;

  bw::ExportSheet& sheet_;

private:
  Controls controls_;
  Controls inputLimits_;
  int checkBoxField_;
};
