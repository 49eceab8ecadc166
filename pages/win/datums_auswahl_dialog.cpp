/*
 * Implements the period page on top of a shared ExportSheet that holds the rules. On activation
 * the sheet supplies a PeriodControls, and ShowControls copies it into the year edit, the two
 * combo boxes, the radios and the date edits. On leaving, ReadControls collects the same fields
 * back, and the sheet checks them. A failure keeps the user on the page, with kEdits mapping the
 * failing field to its edit.
 */
#include "pages/win/datums_auswahl_dialog.h"

#include <cstdlib>

#include "pages/win/number_text_win.h"
#include "pages/win/page_failure_win.h"
#include "res/resource.h"

namespace {

// The radio buttons in the order the page asks them: Monat, Quartal, Jahr, Datum.
constexpr int kRadios[] = {IDC_RADIO_MONTH, IDC_RADIO_QUARTER, IDC_RADIO_YEAR, IDC_RADIO_DATE};
// The edits in the order of the page's fields (PeriodField).
constexpr int kEdits[] = {IDC_YEAR_EDIT, IDC_FROM_EDIT, IDC_TO_EDIT};

}  // namespace

CDatumsAuswahlDialog::CDatumsAuswahlDialog(bw::ExportSheet& sheet)
    : fw::PropertyPage(IDD_DATUMSAUSWAHL), sheet_(sheet) {}

bool CDatumsAuswahlDialog::OnSetActive() {
  // The controls are filled before the base class finishes activation.
  ShowControls(sheet_.PeriodSetActive());
  return fw::PropertyPage::OnSetActive();
}

void CDatumsAuswahlDialog::ShowControls(const bw::PeriodControls& controls) {
  if (sheet_.Period().yearText.empty()) {
    // No year chosen yet: the current one, written as the regional settings write numbers.
    SetWindowNumber(Item(IDC_YEAR_EDIT), std::atof(controls.yearEdit.c_str()), 0);
  } else {
    SetDlgItemTextA(Handle(), IDC_YEAR_EDIT, controls.yearEdit.c_str());
  }
  // An index of -1 clears the combo box's selection.
  SendDlgItemMessageA(Handle(), IDC_MONTH_LIST, CB_SETCURSEL, static_cast<WPARAM>(controls.monthIndex), 0);
  SendDlgItemMessageA(Handle(), IDC_QUARTER_LIST, CB_SETCURSEL, static_cast<WPARAM>(controls.quarterIndex), 0);
  // Exactly one radio is checked only when radio is 0 to 3; any other value leaves all four
  // unchecked.
  for (int i = 0; i < 4; ++i)
    CheckDlgButton(Handle(), kRadios[i], i == controls.radio ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(Handle(), IDC_FROM_EDIT, controls.fromEdit.c_str());
  SetDlgItemTextA(Handle(), IDC_TO_EDIT, controls.toEdit.c_str());
}

bw::PeriodControls CDatumsAuswahlDialog::ReadControls() const {
  bw::PeriodControls controls;
  controls.yearEdit = bw::ItemTextOf(Handle(), IDC_YEAR_EDIT);
  // CB_GETCURSEL gives -1 (CB_ERR) when nothing is selected, and that value is passed on
  // unchanged.
  controls.monthIndex = static_cast<int>(SendDlgItemMessageA(Handle(), IDC_MONTH_LIST, CB_GETCURSEL, 0, 0));
  controls.quarterIndex = static_cast<int>(SendDlgItemMessageA(Handle(), IDC_QUARTER_LIST, CB_GETCURSEL, 0, 0));
  // -1 stands for no radio checked; the loop stops at the first checked one in kRadios order.
  controls.radio = -1;
  for (int i = 0; i < 4 && controls.radio < 0; ++i)
    if (IsDlgButtonChecked(Handle(), kRadios[i]) == BST_CHECKED) controls.radio = i;
  controls.fromEdit = bw::ItemTextOf(Handle(), IDC_FROM_EDIT);
  controls.toEdit = bw::ItemTextOf(Handle(), IDC_TO_EDIT);
  return controls;
}

bool CDatumsAuswahlDialog::OnKillActive() {
  // With a failure, the result of RefusePageLeave is returned and the base class's OnKillActive is
  // not called.
  if (std::optional<bw::PageFailure> failure = sheet_.PeriodKillActive(ReadControls()))
    return bw::RefusePageLeave(Handle(), *failure, kEdits);
  return fw::PropertyPage::OnKillActive();
}
