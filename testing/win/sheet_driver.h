#pragma once
// Drives the export sheet from a helper thread: which page is up, switching pages, OK and
// Cancel, and waiting for the modal seam to have seen a window.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "testing/win/dialog_driver.h"
#include "testing/win/scripted_modals.h"

namespace bwtest {

inline const std::string kSheetCaption = "Einstellungen zum DATEV-Export";
inline const std::string kBatchSheetCaption = "Einstellungen zum Export im DATEV-Format";
inline constexpr int kSettingsPage = 0;
inline constexpr int kPeriodPage = 1;

class SheetDriver {
public:
  SheetDriver(HWND sheet, bw::testing::ScriptedModals& modals) : sheet_(sheet), modals_(modals) {}
  HWND Sheet() const { return sheet_; }
  // The visible page's window; null when the sheet has none.
  HWND Page() const;
  // 0 for the first page (the settings page or the batch page), 1 for the period page, -1 for
  // neither.
  int PageIndex() const;
  // Waits until the page with that index is the visible one; throws ScriptFailure when not.
  HWND WaitForPage(int index) const;
  // As a click on the page's tab: the page being left may refuse.
  void SelectPage(int index) const;
  void Ok() const { Press(sheet_, IDOK); }
  void Cancel() const { Press(sheet_, IDCANCEL); }
  // Waits until the modal seam has seen count windows in all (the sheet is the first).
  void WaitForSeen(size_t count) const;
  // Waits until the keyboard focus is on control id of the visible page.
  bool WaitForFocus(int id) const;

private:
  HWND sheet_;
  bw::testing::ScriptedModals& modals_;
};

// Waits for the sheet of that caption, then runs drive with it.
void DriveSheet(bw::testing::ScriptedModals& modals, const std::function<void(SheetDriver&)>& drive,
                const std::string& caption = kSheetCaption);

}  // namespace bwtest
