#pragma once
// The main dialog: input and output lists, "Konvertieren...", "Anleitung...", two web links and
// the link area left where the side panel lies hidden. Its destruction ends the process.
#include <windows.h>

#include <functional>
#include <string>

#include "controls/hyperlink_ctrl.h"
#include "core/profile.h"
#include "framework/dialog.h"
#include "kne/conversion_context.h"

class CBelegflussDlg : public fw::Dialog {
public:
  CBelegflussDlg(bw::Profile& profile, bw::ProcessState& state, HWND owner = nullptr);
  ~CBelegflussDlg() override;

  // How files and addresses are opened with the shell's "open" verb; tests watch it.
  std::function<void(HWND owner, const std::string& file)> openWithShell;
  // How the destruction of the dialog ends the process: the normal exit, so the static
  // clean-up runs (it releases the database library). Tests end only the dialog.
  std::function<void(int exitCode)> endProcess;

  // The side panel's area in client coordinates; empty until the initialisation set it.
  const RECT& PanelRect() const { return panelRect_; }
  const std::string& PanelAddress() const { return panelAddress_; }

protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnOK() override;
  void DoDataExchange(fw::DataExchange& dx) override;

private:
  void OnConvert();
  void OnManual();
  void OnPaintMinimised();
  void AddAboutCommand();
  bool RequiredFilePresent();
  void LayOutPanelArea();

  bw::Profile& profile_;
  bw::ProcessState& state_;
  fw::Window outputList_;  // 1007
  fw::Window inputList_;   // 1006
  fw::Window sidePanel_;   // 1016
  std::string panelAddress_;
  RECT panelRect_{};
  CHyperLinkCtrl infoLink_;   // 1000
  CHyperLinkCtrl makerLink_;  // 1005
  HICON icon_;
  POINT lastMousePoint_{0, 0};
};

// Step 4 of the main dialog's initialisation: the texts, addresses and tooltips of links 1000
// and 1005. The one place where the dialog's web addresses are kept.
void ConfigureMainDialogLinks(CHyperLinkCtrl& infoLink, CHyperLinkCtrl& makerLink);
// The address of the side panel's link area: the same website as link 1000.
const char* SidePanelAddress();
