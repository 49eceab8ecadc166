/*
 * Moves the six field texts of the first page between the dialog controls and the sheet's logic.
 * On activation it fills the controls from SettingsSetActive, and on leaving it collects them and
 * passes them to SettingsKillActive. When that returns a failure, the page refuses to be left.
 * Index i of the texts, controls_ and inputLimits_ names the same field, and checkBoxField_ marks
 * the one index shown as a check box.
 */
#include "pages/win/settings_page.h"

#include "pages/win/page_failure_win.h"

CSettingsPage::CSettingsPage(bw::ExportSheet& sheet, int templateId, const Controls& controls,
                             const Controls& inputLimits, int checkBoxField)
    : fw::PropertyPage(templateId),
      sheet_(sheet),
      controls_(controls),
      inputLimits_(inputLimits),
      checkBoxField_(checkBoxField) {}

bool CSettingsPage::OnSetActive() {
  const bw::FirstPageTexts texts = sheet_.SettingsSetActive();
  for (size_t i = 0; i < texts.size(); ++i) {
    if (static_cast<int>(i) == checkBoxField_) {
      // Only the exact text "1" ticks the box; any other text, the empty one included, leaves it
      // unticked.
      CheckDlgButton(Handle(), controls_[i], texts[i] == "1" ? BST_CHECKED : BST_UNCHECKED);
      continue;
    }
    HWND edit = Item(controls_[i]);
    SetWindowTextA(edit, texts[i].c_str());
    // The limit only stops typing: a longer text from the settings file stays whole, and the
    // validation then says what is too long.
    if (inputLimits_[i] > 0) SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(inputLimits_[i]), 0);
  }
  return fw::PropertyPage::OnSetActive();
}

bool CSettingsPage::OnKillActive() {
  bw::FirstPageTexts texts;
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i] = static_cast<int>(i) == checkBoxField_
                   ? (IsDlgButtonChecked(Handle(), controls_[i]) == BST_CHECKED ? "1" : "0")
                   : bw::ItemTextOf(Handle(), controls_[i]);
  }
  if (std::optional<bw::PageFailure> failure = sheet_.SettingsKillActive(texts)) {
    const bool named = failure->field >= 0 && static_cast<size_t>(failure->field) < controls_.size();
    // A field index outside controls_ becomes 0, so the message still shows but no control gets
    // the focus.
    return bw::RefusePageLeave(Handle(), *failure, named ? controls_[static_cast<size_t>(failure->field)] : 0);
  }
  return fw::PropertyPage::OnKillActive();
}
