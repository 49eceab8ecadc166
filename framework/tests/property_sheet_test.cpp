// Property sheets: pages made when first shown, kill-active that keeps a page, OK and Cancel.
// (The validation of the pages' fields is tested on the program's real pages, pages/win.)
#include <windows.h>
#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/property_sheet.h"
#include "res/resource.h"
#include "testing/win/scripted_modals.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr char kCaption[] = "Probe-Sheet";

class CountingPage : public fw::PropertyPage {
public:
  explicit CountingPage(int templateId) : fw::PropertyPage(templateId) {}
  int setActive = 0, killActive = 0;
  bool refuseToLeave = false;

protected:
  bool OnSetActive() override {
    ++setActive;
    return true;
  }
  bool OnKillActive() override {
    ++killActive;
    return !refuseToLeave;
  }
};

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

// Two pages on one sheet, the first refusing to be left until told otherwise.
class TwoPageSheet : public ::testing::Test {
protected:
  TwoPageSheet() {
    first.refuseToLeave = true;
    sheet.AddPage(first);
    sheet.AddPage(second);
  }
  bw::testing::ScriptedModals modals;
  CountingPage first{IDD_DATEV_PROPERTIES}, second{IDD_DATUMSAUSWAHL};
  fw::PropertySheetDialog sheet{kCaption};
};

TEST_F(TwoPageSheet, KillActiveRefusalKeepsThePageUntilItAgrees) {
  modals.ExpectDialog(kCaption, [&](HWND window) {
    EXPECT_TRUE(first.Created());
    EXPECT_FALSE(second.Created());  // made only when first shown
    SendMessageA(window, PSM_SETCURSEL, 1, 0);
    EXPECT_EQ(CurrentPage(window), first.Handle());
    EXPECT_FALSE(second.Created());
    first.refuseToLeave = false;
    SendMessageA(window, PSM_SETCURSEL, 1, 0);
    EXPECT_EQ(CurrentPage(window), second.Handle());
    SendMessageA(window, PSM_PRESSBUTTON, PSBTN_OK, 0);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_THAT(modals.Finish(), IsEmpty());
  EXPECT_EQ(first.killActive, 2);
  EXPECT_EQ(first.setActive, 1);
  EXPECT_EQ(second.setActive, 1);
  EXPECT_EQ(second.killActive, 1);  // OK leaves the visible page first
}

TEST_F(TwoPageSheet, OkOnARefusingPageKeepsTheSheetOpenAndCancelEndsIt) {
  modals.ExpectDialog(kCaption, [&](HWND window) {
    SendMessageA(window, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(CurrentPage(window), first.Handle());
    SendMessageA(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_THAT(modals.Finish(), IsEmpty());
  EXPECT_EQ(first.killActive, 1);
  EXPECT_FALSE(second.Created());
}

}  // namespace
