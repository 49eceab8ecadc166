// The export sheet's two pages as the user meets them: real property sheet, real pages from
// the program's templates, driven from a helper thread; message boxes answered by the seam.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "framework/message_box.h"
#include "pages/export_sheet.h"
#include "pages/win/export_sheet_window.h"
#include "res/resource.h"
#include "testing/memory_profile.h"
#include "testing/win/scripted_modals.h"
#include "testing/win/sheet_driver.h"
#include "sheet_run.h"

namespace {

using bwtest::SheetDriver;
using ::testing::IsEmpty;

// Control ids of the settings page in the order of its fields, the order in which validation
// reports only the first wrong field.
constexpr int kBeraternummer = IDC_BERATERNUMMER, kBeratername = IDC_BERATERNAME, kMandantennummer = IDC_MANDANTENNUMMER,
              kDfv = IDC_DFV_KENNZEICHEN, kDatentraeger = IDC_DATENTRAEGERNUMMER, kAbrechnung = IDC_ABRECHNUNGSNUMMER;
// Control ids of the period page: the year, the from and to dates, the month and quarter lists,
// and the four kind radios, whose order (Monat, Quartal, Jahr, Datum) matches the selection
// numbers 0 to 3 checked below.
constexpr int kYear = IDC_YEAR_EDIT, kFrom = IDC_FROM_EDIT, kTo = IDC_TO_EDIT, kMonthList = IDC_MONTH_LIST,
              kQuarterList = IDC_QUARTER_LIST, kMonat = IDC_RADIO_MONTH, kQuartal = IDC_RADIO_QUARTER,
              kJahr = IDC_RADIO_YEAR, kDatum = IDC_RADIO_DATE;

// The refusal for text that does not read as a positive whole number; in the cases it comes with
// no icon (style 0).
const std::string kParse = "Geben Sie bitte eine positive ganze Zahl ein.";

// For example, Range(1, 999) gives "Geben Sie bitte eine ganze Zahl zwischen 1 und 999 ein.", the
// refusal for a number outside a field's bounds, shown with the exclamation icon.
std::string Range(int low, int high) {
  return "Geben Sie bitte eine ganze Zahl zwischen " + std::to_string(low) + " und " + std::to_string(high) + " ein.";
}
// The refusal for a text longer than the field allows; MaxChars(2) names the two characters of the
// DFV mark.
std::string MaxChars(int count) { return "Geben Sie bitte nicht mehr als " + std::to_string(count) + " Zeichen ein."; }

// CB_GETCURSEL returns the selected index, or -1 when nothing is selected; the tests start their
// variables at -2 so that a value never read stays visible.
int ComboSelection(HWND page, int id) { return static_cast<int>(SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0)); }
bool Checked(HWND page, int id) { return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

class ExportSheetPagesTest : public ::testing::Test {
protected:
  // selectionId 7000 is the suffix of the period page's keys in section DATESELECTION_xyz, such as
  // SEL7000, YEAR7000 and FILTER7000.
  void SetUp() override { sheet.periodPage.selectionId = 7000; }

  // Shows the sheet through the Windows user interface while drive works it.
  bool Run(const std::function<void(SheetDriver&)>& drive) { return bwtest::RunSheet(sheet, modals, messages, drive); }

  bw::testing::MemoryProfile profile;
  bw::EvaluationPeriod period;
  // 2006 is the year the period page opens on when no YEAR key is stored.
  bw::ExportSheet sheet{profile, period, '.', 2006};
  bw::testing::ScriptedModals modals;
  std::vector<std::pair<std::string, UINT>> messages;  // expected boxes: text, type
};

// ---- the settings page ----

struct SettingsCase {
  const char* name;
  int id;                // the edit given a wrong text
  std::string text;
  // The text and icon flag of the one expected box; the test adds MB_OK.
  std::string message;
  UINT style;
  bool leaveByOk;        // OK on the sheet instead of the tab of the other page
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsValidation : public ExportSheetPagesTest, public ::testing::WithParamInterface<SettingsCase> {};

// Whether the page is left by OK or by the other tab, a refusal keeps the sheet on the settings
// page, focuses the edit with all its text selected, and writes nothing to the profile.
TEST_P(SettingsValidation, TheMessageKeepsThePageAndFocusesTheFieldWithItsTextSelected) {
  const SettingsCase& c = GetParam();
  messages = {{c.message, MB_OK | c.style}};
  bool focused = false;
  int pageAfter = -1;
  std::pair<int, int> selection{-1, -1};
  const bool confirmed = Run([&](SheetDriver& driver) {
    bwtest::SetItemText(driver.Page(), c.id, c.text);
    if (c.leaveByOk) driver.Ok(); else driver.SelectPage(bwtest::kPeriodPage);
    driver.WaitForSeen(2);
    focused = driver.WaitForFocus(c.id);
    pageAfter = driver.PageIndex();
    // A selection covering all of "10000000" gives (0, 8), start and end of the whole text.
    selection = bwtest::EditSelection(GetDlgItem(driver.Page(), c.id));
    driver.Cancel();
  });
  EXPECT_FALSE(confirmed);
  EXPECT_TRUE(focused);
  EXPECT_EQ(pageAfter, bwtest::kSettingsPage);
  EXPECT_EQ(selection, std::make_pair(0, static_cast<int>(c.text.size())));
  EXPECT_THAT(profile.writes, IsEmpty());
}

// Numbers out of bounds name the field's range, such as 1 to 99999 for the Mandantennummer. Texts
// that do not read as a number get kParse without icon: a negative sign, an empty text, two
// numbers, or a letter after the digits. Too long texts name the field's character limit.
INSTANTIATE_TEST_SUITE_P(
    Fields, SettingsValidation,
    ::testing::Values(
        SettingsCase{"AdvisorZero", kBeraternummer, "0", Range(1, 9999999), MB_ICONEXCLAMATION, false},
        SettingsCase{"AdvisorTooLarge", kBeraternummer, "10000000", Range(1, 9999999), MB_ICONEXCLAMATION, true},
        SettingsCase{"AdvisorNegative", kBeraternummer, "-5", kParse, 0, false},
        SettingsCase{"ClientEmpty", kMandantennummer, "", kParse, 0, true},
        SettingsCase{"ClientTwoNumbers", kMandantennummer, "12 34", kParse, 0, false},
        SettingsCase{"ClientTooLarge", kMandantennummer, "100000", Range(1, 99999), MB_ICONEXCLAMATION, false},
        SettingsCase{"CarrierTooLarge", kDatentraeger, "1000", Range(1, 999), MB_ICONEXCLAMATION, true},
        SettingsCase{"AccountingLetterAfterDigits", kAbrechnung, "12a", kParse, 0, false},
        SettingsCase{"DfvMarkTooLong", kDfv, "XYZ", MaxChars(2), MB_ICONEXCLAMATION, false},
        SettingsCase{"NameTooLong", kBeratername, "Steuerbüro", MaxChars(9), MB_ICONEXCLAMATION, true}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// The Abrechnungsnummer "0" is out of range and the DFV mark "ABC" is too long, but the
// Mandantennummer "x" comes first in the field order. So only its kParse box appears, and the
// focus goes there.
TEST_F(ExportSheetPagesTest, OnlyTheFirstWrongFieldInTableOrderIsReported) {
  messages = {{kParse, MB_OK}};
  bool focused = false;
  Run([&](SheetDriver& driver) {
    HWND page = driver.Page();
    bwtest::SetItemText(page, kAbrechnung, "0");       // range, but later in the order
    bwtest::SetItemText(page, kMandantennummer, "x");  // the first one
    bwtest::SetItemText(page, kDfv, "ABC");
    driver.Ok();
    driver.WaitForSeen(2);
    focused = driver.WaitForFocus(kMandantennummer);
    driver.Cancel();
  });
  EXPECT_TRUE(focused);
}

// Input limits only bound typing: the name edit is limited to 9 and the DFV edit to 2, yet a
// longer stored name shows whole. The numeric edits get limits above 9.
TEST_F(ExportSheetPagesTest, TheSettingsPageShowsTheValuesWithLimitsThatDoNotCutLongerTexts) {
  sheet.settings.beraternummer = 4711;
  sheet.settings.beratername = "Steuerbüro Muster";  // longer than the 9 the edit lets one type
  sheet.settings.mandantennummer = 42;
  sheet.settings.dfvKennzeichen = "AB";
  sheet.settings.datentraegernummer = 7;
  sheet.settings.abrechnungsnummer = 12;
  std::vector<std::string> shown;
  std::vector<LRESULT> limits;
  Run([&](SheetDriver& driver) {
    HWND page = driver.Page();
    for (int id : {kBeraternummer, kBeratername, kMandantennummer, kDfv, kDatentraeger, kAbrechnung}) {
      shown.push_back(bwtest::ItemText(page, id));
      limits.push_back(SendDlgItemMessageA(page, id, EM_GETLIMITTEXT, 0, 0));
    }
    driver.Cancel();
  });
  EXPECT_THAT(shown, ::testing::ElementsAre("4711", "Steuerbüro Muster", "42", "AB", "7", "12"));
  ASSERT_EQ(limits.size(), 6u);
  EXPECT_EQ(limits[1], 9);
  EXPECT_EQ(limits[3], 2);
  // Indices 0, 2, 4 and 5 are the numeric edits: Beraternummer, Mandantennummer, Datenträgernummer
  // and Abrechnungsnummer.
  for (size_t i : {0u, 2u, 4u, 5u}) EXPECT_GT(limits[i], 9) << i;
}

// Surrounding blanks and a leading plus are accepted, so " 42 " reads as 42 and "+17" as 17. Empty
// name and DFV mark are taken as empty, and 999 lies at the Datenträgernummer's upper bound.
TEST_F(ExportSheetPagesTest, OkTakesTheTypedValuesIntoTheSettingsButStoresNothing) {
  const bool confirmed = Run([&](SheetDriver& driver) {
    HWND page = driver.Page();
    bwtest::SetItemText(page, kBeraternummer, " 42 ");
    bwtest::SetItemText(page, kBeratername, "");
    bwtest::SetItemText(page, kMandantennummer, "+17");
    bwtest::SetItemText(page, kDfv, "");
    bwtest::SetItemText(page, kDatentraeger, "999");
    bwtest::SetItemText(page, kAbrechnung, "3");
    driver.Ok();
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(sheet.settings.beraternummer, 42u);
  EXPECT_EQ(sheet.settings.beratername, "");
  EXPECT_EQ(sheet.settings.mandantennummer, 17u);
  EXPECT_EQ(sheet.settings.dfvKennzeichen, "");
  EXPECT_EQ(sheet.settings.datentraegernummer, 999u);
  EXPECT_EQ(sheet.settings.abrechnungsnummer, 3u);
  // The period page was never shown: no period entries either.
  EXPECT_THAT(profile.writes, IsEmpty());
  EXPECT_EQ(sheet.periodPage.filterText, "");
}

// ---- the period page ----

TEST_F(ExportSheetPagesTest, ThePeriodPageOpensOnTheWholeCurrentYear) {
  // With no stored keys, the period page opens on Jahr for the sheet's year 2006, with empty dates
  // and both lists on their first item.
  std::string year, from, to;
  bool radios[4] = {};
  int month = -2, quarter = -2;
  Run([&](SheetDriver& driver) {
    driver.SelectPage(bwtest::kPeriodPage);
    HWND page = driver.WaitForPage(bwtest::kPeriodPage);
    year = bwtest::ItemText(page, kYear);
    from = bwtest::ItemText(page, kFrom);
    to = bwtest::ItemText(page, kTo);
    int i = 0;
    for (int id : {kMonat, kQuartal, kJahr, kDatum}) radios[i++] = Checked(page, id);
    month = ComboSelection(page, kMonthList);
    quarter = ComboSelection(page, kQuarterList);
    driver.Ok();
  });
  EXPECT_EQ(year, "2006");
  EXPECT_EQ(from, "");
  EXPECT_EQ(to, "");
  EXPECT_FALSE(radios[0]);
  EXPECT_FALSE(radios[1]);
  EXPECT_TRUE(radios[2]);
  EXPECT_FALSE(radios[3]);
  EXPECT_EQ(month, 0);
  EXPECT_EQ(quarter, 0);
  // Jahr 2006 gives the range 1.1.2006 to 31.12.2006, and leaving the page by OK stores its kind
  // as SEL7000 = "2".
  EXPECT_EQ(sheet.periodPage.filterText, "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.12.2006};");
  ASSERT_NE(profile.Find("DATESELECTION_xyz", "SEL7000"), nullptr);
  EXPECT_EQ(*profile.Find("DATESELECTION_xyz", "SEL7000"), "2");
}

// Switching to the settings page leaves the period page, which stores its keys at that moment; the
// later Cancel does not take them back from the profile.
TEST_F(ExportSheetPagesTest, LeavingThePeriodPageStoresItsKeysEvenWhenTheSheetIsThenCancelled) {
  const bool confirmed = Run([&](SheetDriver& driver) {
    driver.SelectPage(bwtest::kPeriodPage);
    HWND page = driver.WaitForPage(bwtest::kPeriodPage);
    bwtest::SetItemText(page, kYear, "2007");
    bwtest::SelectComboItem(page, kMonthList, 2);  // März
    bwtest::ClickRadio(page, kMonat);
    driver.SelectPage(bwtest::kSettingsPage);
    driver.WaitForPage(bwtest::kSettingsPage);
    driver.Cancel();
  });
  EXPECT_FALSE(confirmed);
  // Monat is kind 0 and month index 2 becomes subSelection 2, which yields the filter from
  // 1.3.2007 to 31.3.2007.
  EXPECT_EQ(period.selection, 0);
  EXPECT_EQ(period.subSelection, 2);
  EXPECT_EQ(period.yearText, "2007");
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"SEL7000", "0"}, {"SUBSEL7000", "2"}, {"YEAR7000", "2007"},
      {"FILTER7000", "\\eval{Datum|>=|1.3.2007} and \\eval{Datum|<=|31.3.2007};"}};
  for (const auto& [key, value] : stored) {
    SCOPED_TRACE(key);
    const std::string* found = profile.Find("DATESELECTION_xyz", key);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, value);
  }
  // The DATEV values were not stored: that is the run's job after OK.
  for (const std::string& write : profile.writes) EXPECT_EQ(write.rfind("DATESELECTION_xyz/", 0), 0u) << write;
}

// A stored SEL picks the radio, and SUBSEL picks the index in that kind's list while the other
// list stays on 0. A kind outside 0 to 3 falls back to Monat with Januar. The year and both dates
// show as stored, whatever the kind.
TEST_F(ExportSheetPagesTest, ThePeriodPageShowsWhatTheSettingsFileKept) {
  struct Case {
    const char* sel;
    const char* subsel;
    int radio;  // index into Monat, Quartal, Jahr, Datum
    int month;
    int quarter;
  };
  const Case cases[] = {
      {"1", "3", 1, 0, 3},   // a quarter: its list shows it, the month list its first item
      {"0", "10", 0, 10, 0}, // November
      {"3", "2", 3, 0, 0},   // a date range: both lists on their first items
      {"7", "5", 0, 0, 0},   // an unknown kind shows Monat with Januar
  };
  // The one profile is reused, so each case sets all five keys again before its run.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("SEL7000=") + c.sel);
    profile.Set("DATESELECTION_xyz", "SEL7000", c.sel);
    profile.Set("DATESELECTION_xyz", "SUBSEL7000", c.subsel);
    profile.Set("DATESELECTION_xyz", "YEAR7000", "2005");
    profile.Set("DATESELECTION_xyz", "FROM7000", "1.2.2005");
    profile.Set("DATESELECTION_xyz", "TO7000", "28.2.2005");
    bool radios[4] = {};
    int month = -2, quarter = -2;
    std::string year, from, to;
    Run([&](SheetDriver& driver) {
      driver.SelectPage(bwtest::kPeriodPage);
      HWND page = driver.WaitForPage(bwtest::kPeriodPage);
      int i = 0;
      for (int id : {kMonat, kQuartal, kJahr, kDatum}) radios[i++] = Checked(page, id);
      month = ComboSelection(page, kMonthList);
      quarter = ComboSelection(page, kQuarterList);
      year = bwtest::ItemText(page, kYear);
      from = bwtest::ItemText(page, kFrom);
      to = bwtest::ItemText(page, kTo);
      driver.Cancel();
    });
    // Exactly one radio is checked: the one at c.radio.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(radios[i], i == c.radio) << i;
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(quarter, c.quarter);
    EXPECT_EQ(year, "2005");
    EXPECT_EQ(from, "1.2.2005");
    EXPECT_EQ(to, "28.2.2005");
  }
}

struct PeriodCase {
  const char* name;
  std::string from;
  std::string to;
  std::string message;
  // The date edit that the refusal must focus.
  int focusId;
};
void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

class PeriodValidation : public ExportSheetPagesTest, public ::testing::WithParamInterface<PeriodCase> {};

// With Datum chosen, a from or to text that is not a full calendar date refuses the leave with the
// message for that date. The refusal focuses that edit, writes no key and leaves filterText empty.
TEST_P(PeriodValidation, AWrongDateKeepsThePageStoresNothingAndFocusesTheDate) {
  const PeriodCase& c = GetParam();
  messages = {{c.message, MB_OK}};
  bool focused = false;
  int pageAfter = -1;
  Run([&](SheetDriver& driver) {
    driver.SelectPage(bwtest::kPeriodPage);
    HWND page = driver.WaitForPage(bwtest::kPeriodPage);
    bwtest::ClickRadio(page, kDatum);
    bwtest::SetItemText(page, kFrom, c.from);
    bwtest::SetItemText(page, kTo, c.to);
    driver.SelectPage(bwtest::kSettingsPage);
    driver.WaitForSeen(2);
    focused = driver.WaitForFocus(c.focusId);
    pageAfter = driver.PageIndex();
    driver.Cancel();
  });
  EXPECT_TRUE(focused);
  EXPECT_EQ(pageAfter, bwtest::kPeriodPage);
  EXPECT_THAT(profile.writes, IsEmpty());
  EXPECT_EQ(sheet.periodPage.filterText, "");
}

// Each case makes only one of the two dates wrong, so the message and the focus name that date:
// "von" for from, "bis" for to.
INSTANTIATE_TEST_SUITE_P(
    Dates, PeriodValidation,
    ::testing::Values(PeriodCase{"FromOfTwoParts", "1.2", "15.3.2006", "Ungültiges Jahr von...!", kFrom},
                      PeriodCase{"FromEmpty", "", "15.3.2006", "Ungültiges Jahr von...!", kFrom},
                      PeriodCase{"ToEmpty", "1.2.2006", "", "Ungültiges Jahr bis...!", kTo},
                      // Days the calendar does not have, and texts the selection could not read.
                      PeriodCase{"FromNotACalendarDay", "31.2.2006", "31.3.2006", "Ungültiges Jahr von...!", kFrom},
                      PeriodCase{"ToWithTrailingDot", "1.2.2006", "1.3.2006.", "Ungültiges Jahr bis...!", kTo}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

// The blanks around "  1.2.2006 " are trimmed before the text goes into the filter and into
// period.fromText; Datum is kind 3.
TEST_F(ExportSheetPagesTest, ADateRangeLeavesThePageWithTheTrimmedTextsAsSelection) {
  const bool confirmed = Run([&](SheetDriver& driver) {
    driver.SelectPage(bwtest::kPeriodPage);
    HWND page = driver.WaitForPage(bwtest::kPeriodPage);
    bwtest::ClickRadio(page, kDatum);
    bwtest::SetItemText(page, kFrom, "  1.2.2006 ");
    bwtest::SetItemText(page, kTo, "15.3.2006");
    driver.Ok();
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(sheet.periodPage.filterText, "\\eval{Datum|>=|1.2.2006} and \\eval{Datum|<=|15.3.2006};");
  EXPECT_EQ(period.selection, 3);
  EXPECT_EQ(period.fromText, "1.2.2006");
}

// Each page, when left, keeps its accepted state in the sheet, and activating it again shows that
// state. Here that is Beraternummer 42, and Quartal checked with quarter index 1, which then
// become period.selection 1 and subSelection 1.
TEST_F(ExportSheetPagesTest, SwitchingBackAndForthShowsTheLastAcceptedStateOfBothPages) {
  std::string advisorShown;
  bool quarterChecked = false;
  int quarterShown = -1;
  const bool confirmed = Run([&](SheetDriver& driver) {
    bwtest::SetItemText(driver.Page(), kBeraternummer, "42");
    driver.SelectPage(bwtest::kPeriodPage);
    HWND periodPage = driver.WaitForPage(bwtest::kPeriodPage);
    bwtest::SelectComboItem(periodPage, kQuarterList, 1);
    bwtest::ClickRadio(periodPage, kQuartal);
    driver.SelectPage(bwtest::kSettingsPage);
    advisorShown = bwtest::ItemText(driver.WaitForPage(bwtest::kSettingsPage), kBeraternummer);
    driver.SelectPage(bwtest::kPeriodPage);
    periodPage = driver.WaitForPage(bwtest::kPeriodPage);
    quarterChecked = Checked(periodPage, kQuartal);
    quarterShown = ComboSelection(periodPage, kQuarterList);
    driver.Ok();
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(advisorShown, "42");
  EXPECT_TRUE(quarterChecked);
  EXPECT_EQ(quarterShown, 1);
  EXPECT_EQ(sheet.settings.beraternummer, 42u);
  EXPECT_EQ(sheet.periodPage.filterText, "\\eval{Datum|>=|1.4.2006} and \\eval{Datum|<=|31.6.2006};");
  EXPECT_EQ(period.selection, 1);
  EXPECT_EQ(period.subSelection, 1);
}

}  // namespace
