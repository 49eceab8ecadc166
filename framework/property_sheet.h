#pragma once
// Property sheets with pages from dialog templates. The system creates a page only when it is
// first shown. Each page hears when it becomes the visible page (OnSetActive) and when it is
// about to be left or the sheet confirmed (OnKillActive: false keeps the page).
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/dialog.h"

namespace fw {

// (The sheet class is not called PropertySheet: the system headers define that name as a macro.)
class PropertyPage : public Dialog {
public:
  explicit PropertyPage(int templateId);

  // The page as the system's sheet takes it.
  PROPSHEETPAGEA Descriptor();
  // True once the system created the page's window.
  bool Created() const { return Handle() != nullptr; }

protected:
  virtual bool OnSetActive();
  // The default lets the page be left.
  virtual bool OnKillActive();

  bool OnNotify(NMHDR& header, LRESULT& result) override;
  // OK and Cancel belong to the sheet, not the page.
  bool OnCommand(int id, int code, HWND control) override;

private:
  friend class PropertySheetDialog;
  static INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  bool applied_ = false;
};

class PropertySheetDialog {
public:
  explicit PropertySheetDialog(std::string caption, HWND owner = nullptr, int startPage = 0);

  void AddPage(PropertyPage& page);
  // Sheet flags beyond the pages; by default the sheet has no Apply button.
  DWORD flags = PSH_NOAPPLYNOW;

  // Shows the sheet modally through the modal seam: IDOK when it was confirmed, IDCANCEL
  // when it was cancelled, -1 when it could not be shown.
  INT_PTR DoModal();

private:
  std::string caption_;
  HWND owner_;
  int startPage_;
  std::vector<PropertyPage*> pages_;
};

}  // namespace fw
