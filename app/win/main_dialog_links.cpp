#include "app/win/belegfluss_dlg.h"

namespace {

// Link 1000 and the side panel lead to the tax administration's portal, link 1005 to the
// program's home page.
constexpr char kInfoAddress[] = "https://www.elster.de";
constexpr char kInfoToolTip[] = "ELSTER – Ihr Online-Finanzamt";
constexpr char kMakerAddress[] = "https://buchwandler.de/";
constexpr char kMakerText[] = "buchwandler.de";
constexpr char kMakerToolTip[] = "BUCHWANDLER";

}  // namespace

void ConfigureMainDialogLinks(CHyperLinkCtrl& infoLink, CHyperLinkCtrl& makerLink) {
  infoLink.SetLinkText(kInfoAddress);
  infoLink.SetLinkUrl(kInfoAddress);
  infoLink.SetToolTipText(kInfoToolTip);
  makerLink.SetLinkText(kMakerText);
  makerLink.SetLinkUrl(kMakerAddress);
  makerLink.SetToolTipText(kMakerToolTip);
}

const char* SidePanelAddress() { return kInfoAddress; }
