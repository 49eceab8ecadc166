/*
 * Wraps one property sheet for a script on a helper thread. The visible page is asked of the sheet
 * by message and recognised by a control only it contains, and every wait polls through WaitFor,
 * throwing ScriptFailure or returning false at the timeout.
 */
#include "testing/win/sheet_driver.h"

#include "res/resource.h"

namespace bwtest {

HWND SheetDriver::Page() const {
  return reinterpret_cast<HWND>(SendMessageA(sheet_, PSM_GETCURRENTPAGEHWND, 0, 0));
}

int SheetDriver::PageIndex() const {
  HWND page = Page();
  if (page == nullptr) return -1;
  if (GetDlgItem(page, IDC_ABRECHNUNGSNUMMER) != nullptr) return kSettingsPage;
  // Either first-page control maps to index 0, so the settings and batch sheets share the same
  // indices.
  if (GetDlgItem(page, IDC_BATCH_FESTSCHREIBUNG) != nullptr) return kSettingsPage;
  if (GetDlgItem(page, IDC_RADIO_DATE) != nullptr) return kPeriodPage;
  return -1;
}

HWND SheetDriver::WaitForPage(int index) const {
  if (!WaitFor([&] { return PageIndex() == index; }))
    throw ScriptFailure{"page " + std::to_string(index) + " did not become visible"};
  return Page();
}

// Posted, so the helper does not wait for the switch; follow it with WaitForPage to know it
// happened.
void SheetDriver::SelectPage(int index) const { PostMessageA(sheet_, PSM_SETCURSEL, index, 0); }

void SheetDriver::WaitForSeen(size_t count) const {
  if (!WaitFor([&] { return modals_.Seen().size() >= count; }))
    throw ScriptFailure{"the seam saw " + std::to_string(modals_.Seen().size()) + " windows, not " +
                        std::to_string(count)};
}

bool SheetDriver::WaitForFocus(int id) const {
  return WaitFor([&] {
    HWND page = Page();
    return page != nullptr && FocusOf(sheet_) == GetDlgItem(page, id);
  });
}

void DriveSheet(bw::testing::ScriptedModals& modals, const std::function<void(SheetDriver&)>& drive,
                const std::string& caption) {
  HWND sheet = Require(WaitForDialogCaption(caption), "the sheet was not shown");
  SheetDriver driver(sheet, modals);
  driver.WaitForPage(kSettingsPage);
  drive(driver);
}

}  // namespace bwtest
