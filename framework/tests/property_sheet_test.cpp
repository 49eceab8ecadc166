// Property sheets: pages made when first shown, kill-active that keeps a page, apply on OK,
// and the data exchange's validation on a real page.
#include <windows.h>
#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data_exchange.h"
#include "framework/property_sheet.h"
#include "framework/scripted_modals.h"
#include "resource.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr char kCaption[] = "Probe-Sheet";

class CountingPage : public fw::PropertyPage {
public:
  explicit CountingPage(int templateId) : fw::PropertyPage(templateId) {}
  int setActive = 0, killActive = 0, apply = 0;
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
  bool OnApply() override {
    ++apply;
    return true;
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
  fw::ScriptedModals modals;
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
  EXPECT_EQ(first.apply, 1);
  EXPECT_EQ(second.apply, 1);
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
  EXPECT_EQ(first.apply, 0);
  EXPECT_FALSE(second.Created());
}

// A page whose data exchange binds the advisor number like the settings page does.
class NumberPage : public fw::PropertyPage {
public:
  NumberPage() : fw::PropertyPage(IDD_DATEV_PROPERTIES) {}
  uint32_t number = 7;
  std::string name = "Berater";

protected:
  void DoDataExchange(fw::DataExchange& dx) override {
    fw::DDX_Text(dx, IDC_BERATERNUMMER, number);
    fw::DDV_MinMaxUInt(dx, number, 1, 9999999);
    fw::DDX_Text(dx, IDC_BERATERNAME, name);
    fw::DDV_MaxChars(dx, name, 9);
  }
};

struct ExchangeCase {
  const char* number;
  const char* name;
  const char* message;  // null: accepted
  UINT style;
  int failingControl;
};

TEST(PropertySheets, FailedValidationShowsItsMessageAndSelectsTheField) {
  const ExchangeCase cases[] = {
      {"0", "Huber", "Geben Sie bitte eine ganze Zahl zwischen 1 und 9999999 ein.", MB_OK | MB_ICONEXCLAMATION,
       IDC_BERATERNUMMER},
      {"-5", "Huber", "Geben Sie bitte eine positive ganze Zahl ein.", MB_OK, IDC_BERATERNUMMER},
      {"12", "Zehn Zeich", "Geben Sie bitte nicht mehr als 9 Zeichen ein.", MB_OK | MB_ICONEXCLAMATION,
       IDC_BERATERNAME},
      {" 42 ", "", nullptr, 0, 0},
  };
  for (const ExchangeCase& c : cases) {
    SCOPED_TRACE(std::string("number \"") + c.number + "\", name \"" + c.name + "\"");
    fw::ScriptedModals modals;
    NumberPage page;
    fw::PropertySheetDialog sheet(kCaption);
    sheet.AddPage(page);
    HWND focusAfter = nullptr, focusParent = nullptr, pageWindow = nullptr;
    int focusId = 0;
    DWORD selectionAfter = 0;
    int lengthAfter = 0;
    modals.ExpectDialog(kCaption, [&](HWND window) {
      pageWindow = page.Handle();
      SetDlgItemTextA(page.Handle(), IDC_BERATERNUMMER, c.number);
      SetDlgItemTextA(page.Handle(), IDC_BERATERNAME, c.name);
      SendMessageA(window, PSM_PRESSBUTTON, PSBTN_OK, 0);
      if (c.message != nullptr) {
        focusAfter = GetFocus();
        focusId = GetDlgCtrlID(focusAfter);
        focusParent = GetParent(focusAfter);
        selectionAfter = static_cast<DWORD>(SendMessageA(focusAfter, EM_GETSEL, 0, 0));
        lengthAfter = GetWindowTextLengthA(focusAfter);
        SendMessageA(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
      }
    });
    if (c.message != nullptr) modals.ExpectMessage(c.message, IDOK, {}, c.style);
    INT_PTR result = sheet.DoModal();
    EXPECT_THAT(modals.Finish(), IsEmpty());
    if (c.message == nullptr) {
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(page.number, 42u);
      EXPECT_EQ(page.name, "");
    } else {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_EQ(focusId, c.failingControl);
      EXPECT_EQ(focusParent, pageWindow);
      EXPECT_EQ(LOWORD(selectionAfter), 0);
      EXPECT_EQ(HIWORD(selectionAfter), lengthAfter);
    }
  }
}

TEST(PropertySheets, TextLimitsBindTypingButNotTheTextShown) {
  fw::ScriptedModals modals;
  NumberPage page;
  page.name = "Sehr langer Name";
  fw::PropertySheetDialog sheet(kCaption);
  sheet.AddPage(page);
  std::string shown;
  LRESULT limit = 0;
  modals.ExpectDialog(kCaption, [&](HWND window) {
    char text[64] = {};
    GetDlgItemTextA(page.Handle(), IDC_BERATERNAME, text, sizeof text);
    shown = text;
    limit = SendDlgItemMessageA(page.Handle(), IDC_BERATERNAME, EM_GETLIMITTEXT, 0, 0);
    SendMessageA(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_THAT(modals.Finish(), IsEmpty());
  EXPECT_EQ(shown, "Sehr langer Name");
  EXPECT_EQ(limit, 9);
}

}  // namespace
