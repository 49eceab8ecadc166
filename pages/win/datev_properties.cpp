#include "pages/win/datev_properties.h"

#include "pages/win/page_failure_win.h"
#include "res/resource.h"

namespace {

// The edits in the order of the page's fields (DatevSettingsField).
constexpr int kEdits[] = {IDC_BERATERNUMMER,   IDC_BERATERNAME,        IDC_MANDANTENNUMMER,
                          IDC_DFV_KENNZEICHEN, IDC_DATENTRAEGERNUMMER, IDC_ABRECHNUNGSNUMMER};

}  // namespace

CDatevProperties::CDatevProperties(bw::ExportSheet& sheet) : fw::PropertyPage(IDD_DATEV_PROPERTIES), sheet_(sheet) {}

bool CDatevProperties::OnSetActive() {
  const std::array<std::string, 6> texts = sheet_.SettingsSetActive();
  for (size_t i = 0; i < texts.size(); ++i) {
    HWND edit = Item(kEdits[i]);
    SetWindowTextA(edit, texts[i].c_str());
    // The limit only stops typing: a longer text from the settings file stays whole, and the
    // validation then says what is too long.
    if (bw::kDatevSettingsInputLimits[i] > 0) SendMessageA(edit, EM_LIMITTEXT, bw::kDatevSettingsInputLimits[i], 0);
  }
  return fw::PropertyPage::OnSetActive();
}

bool CDatevProperties::OnKillActive() {
  std::array<std::string, 6> texts;
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = bw::ItemTextOf(Handle(), kEdits[i]);
  if (std::optional<bw::PageFailure> failure = sheet_.SettingsKillActive(texts))
    return bw::RefusePageLeave(Handle(), *failure, kEdits);
  return fw::PropertyPage::OnKillActive();
}
