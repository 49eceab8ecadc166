// The first page of the sheet before an export in the DATEV-Format, as the user meets it: the
// real sheet from the program's template, driven from a helper thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/export_sheet.h"
#include "res/resource.h"
#include "sheet_run.h"
#include "testing/memory_profile.h"

namespace {

using bwtest::SheetDriver;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The five edits of the batch page in the order the first test reads them; the Festschreibung
// check box is read on its own.
constexpr int kEdits[] = {IDC_BATCH_BERATERNUMMER, IDC_BATCH_MANDANTENNUMMER, IDC_BATCH_WJ_BEGINN,
                          IDC_BATCH_SACHKONTENLAENGE, IDC_BATCH_DIKTATKUERZEL};

class BatchPageTest : public ::testing::Test {
protected:
  // Each value here should appear on the batch page when it opens, for example wjBeginn {1, 7}
  // shown as "01.07.".
  void SetUp() override {
    sheet.periodPage.selectionId = 7000;
    sheet.batch.beraternummer = 4711;
    sheet.batch.mandantennummer = 42;
    sheet.batch.wjBeginn = {1, 7};
    sheet.batch.sachkontenlaenge = 5;
    sheet.batch.diktatkuerzel = "MU";
    sheet.batch.festschreibung = true;
  }

  bool Run(const std::function<void(SheetDriver&)>& drive) { return bwtest::RunSheet(sheet, modals, messages, drive); }

  bw::testing::MemoryProfile profile;
  bw::EvaluationPeriod period;
  // 2024 is the year the period page opens on, as the last test checks.
  bw::ExportSheet sheet{profile, period, '.', 2024, bw::ExportFormat::Batch};
  bw::testing::ScriptedModals modals;
  std::vector<std::pair<std::string, UINT>> messages;
};

TEST_F(BatchPageTest, ShowsTheBatchValuesAndTakesWhatTheUserTypesAndTicks) {
  std::vector<std::string> shown;
  bool ticked = false;
  LRESULT markLimit = 0;
  const bool confirmed = Run([&](SheetDriver& driver) {
    HWND page = driver.Page();
    for (int id : kEdits) shown.push_back(bwtest::ItemText(page, id));
    ticked = IsDlgButtonChecked(page, IDC_BATCH_FESTSCHREIBUNG) == BST_CHECKED;
    // The Diktatkürzel edit is limited to 2 characters, matching the two letters of "MU".
    markLimit = SendDlgItemMessageA(page, IDC_BATCH_DIKTATKUERZEL, EM_GETLIMITTEXT, 0, 0);
    bwtest::SetItemText(page, IDC_BATCH_BERATERNUMMER, "1001");
    // "1.4." without leading zeros is still read as day 1, month 4; an empty Diktatkürzel and an
    // unticked box are accepted too.
    bwtest::SetItemText(page, IDC_BATCH_WJ_BEGINN, "1.4.");
    bwtest::SetItemText(page, IDC_BATCH_SACHKONTENLAENGE, "8");
    bwtest::SetItemText(page, IDC_BATCH_DIKTATKUERZEL, "");
    CheckDlgButton(page, IDC_BATCH_FESTSCHREIBUNG, BST_UNCHECKED);
    driver.Ok();
  });
  EXPECT_THAT(shown, ElementsAre("4711", "42", "01.07.", "5", "MU"));
  EXPECT_TRUE(ticked);
  EXPECT_EQ(markLimit, 2);
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(sheet.batch.beraternummer, 1001u);
  EXPECT_EQ(sheet.batch.wjBeginn, (bw::BusinessYearStart{1, 4}));
  EXPECT_EQ(sheet.batch.sachkontenlaenge, 8u);
  EXPECT_EQ(sheet.batch.diktatkuerzel, "");
  EXPECT_FALSE(sheet.batch.festschreibung);
  // OK only updates sheet.batch; storing the values is left to the run.
  EXPECT_THAT(profile.writes, IsEmpty()) << "the run stores the values, not the page";
}

TEST_F(BatchPageTest, AWrongValueKeepsThePageAndFocusesItsField) {
  // Two refusals are expected in order. First, the day 29.02. is refused when the user switches to
  // the period page. Then, on OK, Beraternummer 1000 is refused: it is one below the batch lower
  // bound of 1001, which is higher than the settings page's bound of 1.
  messages = {{"Geben Sie bitte den Beginn des Wirtschaftsjahres als Tag und Monat ein, zum Beispiel 01.01. oder "
               "01.07.",
               MB_OK | MB_ICONEXCLAMATION},
              {"Geben Sie bitte eine ganze Zahl zwischen 1001 und 9999999 ein.", MB_OK | MB_ICONEXCLAMATION}};
  bool wjFocused = false, advisorFocused = false;
  int pageAfter = -1;
  const bool confirmed = Run([&](SheetDriver& driver) {
    bwtest::SetItemText(driver.Page(), IDC_BATCH_WJ_BEGINN, "29.02.");
    driver.SelectPage(bwtest::kPeriodPage);
    driver.WaitForSeen(2);
    wjFocused = driver.WaitForFocus(IDC_BATCH_WJ_BEGINN);
    bwtest::SetItemText(driver.Page(), IDC_BATCH_WJ_BEGINN, "01.01.");
    bwtest::SetItemText(driver.Page(), IDC_BATCH_BERATERNUMMER, "1000");
    driver.Ok();
    driver.WaitForSeen(3);
    advisorFocused = driver.WaitForFocus(IDC_BATCH_BERATERNUMMER);
    // After a refused OK the sheet is still open on the settings page, so the test closes it with
    // Cancel.
    pageAfter = driver.PageIndex();
    driver.Cancel();
  });
  EXPECT_FALSE(confirmed);
  EXPECT_TRUE(wjFocused);
  EXPECT_TRUE(advisorFocused);
  EXPECT_EQ(pageAfter, bwtest::kSettingsPage);
}

// For the batch format too, the second page is the period page, opening on the sheet's year 2024;
// confirming after it was shown sets chosenOnPage.
TEST_F(BatchPageTest, TheSecondPageIsThePeriodPage) {
  std::string year;
  const bool confirmed = Run([&](SheetDriver& driver) {
    driver.SelectPage(bwtest::kPeriodPage);
    HWND page = driver.WaitForPage(bwtest::kPeriodPage);
    year = bwtest::ItemText(page, IDC_YEAR_EDIT);
    driver.Ok();
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(year, "2024");
  EXPECT_TRUE(sheet.Period().chosenOnPage);
}

}  // namespace
