// The export sheet sizes its page area from the pages' templates in its own font, while each
// page lays out its controls in the page's font. Where the two fonts differ in width, the
// right edge of a page is cut off (on the period page, both group boxes). Here every control
// of both pages must lie within its page, and each page within the sheet's tab area.
#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/export_sheet.h"
#include "pages/win/export_sheet_window.h"
#include "testing/memory_profile.h"
#include "testing/win/scripted_modals.h"
#include "testing/win/sheet_driver.h"

namespace {

using ::testing::IsEmpty;

RECT ScreenRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT ClientOnScreen(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// What of the page does not show: controls beyond its client area, or the page beyond the
// tab control's display area.
std::vector<std::string> CutOff(HWND sheet, HWND page) {
  std::vector<std::string> cut;
  const RECT pageArea = ClientOnScreen(page);
  for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT control = ScreenRect(child);
    if (!Inside(control, pageArea)) {
      cut.push_back("control " + std::to_string(GetDlgCtrlID(child)) + " \"" + bwtest::WindowText(child) + "\" at " +
                    Describe(control) + " outside the page " + Describe(pageArea));
    }
  }
  HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
  RECT display = ScreenRect(tabs);
  TabCtrl_AdjustRect(tabs, FALSE, &display);
  if (!Inside(ScreenRect(page), display)) {
    cut.push_back("the page " + Describe(ScreenRect(page)) + " outside the tab area " + Describe(display));
  }
  return cut;
}

TEST(ExportSheetLayout, NothingOfEitherPageIsCutOff) {
  bw::testing::MemoryProfile profile;
  bw::EvaluationPeriod period;
  bw::ExportSheet sheet{profile, period, '.', 2006};
  sheet.periodPage.selectionId = 7000;
  bw::testing::ScriptedModals modals;
  modals.ExpectDialog(bwtest::kSheetCaption, [](HWND) {});

  std::vector<std::string> settingsCut, periodCut;
  bwtest::DialogScript script([&] {
    bwtest::DriveSheet(modals, [&](bwtest::SheetDriver& driver) {
      settingsCut = CutOff(driver.Sheet(), driver.WaitForPage(bwtest::kSettingsPage));
      driver.SelectPage(bwtest::kPeriodPage);
      periodCut = CutOff(driver.Sheet(), driver.WaitForPage(bwtest::kPeriodPage));
      driver.Cancel();
    });
  });
  bw::ShowExportSheet(nullptr, sheet);
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_THAT(modals.Finish(), IsEmpty());
  EXPECT_THAT(settingsCut, IsEmpty());
  EXPECT_THAT(periodCut, IsEmpty());
}

}  // namespace
