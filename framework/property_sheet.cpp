/*
 * Runs a property sheet modally through the modal seam, with each page dispatched like a dialog.
 * DoModal builds one descriptor per added page, carrying the page object. PageProc recovers the
 * object from the descriptor at WM_INITDIALOG and hands every message to Dialog::Route. OnNotify
 * turns the sheet's notifications into OnSetActive, OnKillActive and an applied flag. DoModal
 * clears those flags before showing the sheet and derives IDOK or IDCANCEL from them afterwards.
 */
#include "framework/property_sheet.h"

#include "framework/modal_seam.h"

namespace fw {

PropertyPage::PropertyPage(int templateId) : Dialog(templateId) {}

PROPSHEETPAGEA PropertyPage::Descriptor() {
  PROPSHEETPAGEA page{};
  page.dwSize = sizeof page;
  page.dwFlags = PSP_DEFAULT;
  page.hInstance = GetModuleHandleA(nullptr);
  page.pszTemplate = MAKEINTRESOURCEA(TemplateId());
  page.pfnDlgProc = &PropertyPage::PageProc;
  // The object rides in lParam, and the system passes the page's descriptor as WM_INITDIALOG's
  // parameter.
  page.lParam = reinterpret_cast<LPARAM>(this);
  return page;
}

bool PropertyPage::OnSetActive() { return true; }

bool PropertyPage::OnKillActive() { return true; }

bool PropertyPage::OnNotify(NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case PSN_SETACTIVE:
      // Returning -1 refuses the activation, while 0 lets the page show.
      result = OnSetActive() ? 0 : -1;
      return true;
    case PSN_KILLACTIVE:
      result = OnKillActive() ? FALSE : TRUE;  // TRUE keeps the page
      return true;
    case PSN_APPLY:
      // The sheet was confirmed (every page has been left in agreement before).
      applied_ = true;
      result = PSNRET_NOERROR;
      return true;
    default:
      return false;
  }
}

// The sheet owns the OK and Cancel buttons, so the Dialog default that would end a dialog on IDOK
// or IDCANCEL is switched off for pages.
bool PropertyPage::OnCommand(int, int, HWND) { return false; }

INT_PTR CALLBACK PropertyPage::PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  PropertyPage* self = nullptr;
  if (msg == WM_INITDIALOG) {
    auto* page = reinterpret_cast<const PROPSHEETPAGEA*>(lp);
    // A null descriptor leaves self null, so Route leaves the message to the system.
    self = page != nullptr ? reinterpret_cast<PropertyPage*>(page->lParam) : nullptr;
  } else {
    self = static_cast<PropertyPage*>(FromHandle(hwnd));
  }
  return Route(self, hwnd, msg, wp, lp);
}

PropertySheetDialog::PropertySheetDialog(std::string caption, HWND owner, int startPage)
    : caption_(std::move(caption)), owner_(owner), startPage_(startPage) {}

void PropertySheetDialog::AddPage(PropertyPage& page) { pages_.push_back(&page); }

INT_PTR PropertySheetDialog::DoModal() {
  std::vector<PROPSHEETPAGEA> descriptors;
  for (PropertyPage* page : pages_) {
    // Cleared on every run so that an earlier confirmation does not count again.
    page->applied_ = false;
    descriptors.push_back(page->Descriptor());
  }
  PROPSHEETHEADERA header{};
  header.dwSize = sizeof header;
  // PSH_PROPSHEETPAGE makes ppsp point to an array of full page descriptors; flags adds any
  // further header flags.
  header.dwFlags = PSH_PROPSHEETPAGE | flags;
  header.hwndParent = owner_;
  header.hInstance = GetModuleHandleA(nullptr);
  header.pszCaption = caption_.c_str();
  header.nPages = static_cast<UINT>(descriptors.size());
  header.nStartPage = static_cast<UINT>(startPage_);
  // descriptors lives until DoModal returns, which outlasts the PropertySheetA call that reads it.
  header.ppsp = descriptors.data();

  ModalRequest request;
  request.kind = ModalKind::Sheet;
  request.owner = owner_;
  request.caption = caption_;
  return RunModal(request, [&]() -> INT_PTR {
    PreTranslateScope preTranslate;
    INT_PTR shown = ::PropertySheetA(&header);
    // A negative result means the sheet could not be created; -1 matches the failure value of
    // Dialog::DoModal.
    if (shown < 0) return -1;
    // The sheet's own result tells whether anything was marked changed; what counts here is
    // whether it was confirmed, which every created page learnt from its apply notification.
    for (PropertyPage* page : pages_)
      if (page->applied_) return IDOK;
    // No page applied, which includes a sheet without pages, means the sheet was cancelled.
    return IDCANCEL;
  });
}

}  // namespace fw
