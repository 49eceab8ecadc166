#include "app/win/belegfluss_app.h"

#include "app/win/belegfluss_dlg.h"

bool CBelegflussApp::InitInstance() {
  CBelegflussDlg dialog(Profile(), state_);
  // The dialog is the main window from its creation on; its destruction ends the process, so
  // this returns only when the dialog could not be shown at all.
  return dialog.DoModal() != -1;
}
