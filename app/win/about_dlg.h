#pragma once
// The About box, opened from the main dialog's system menu.
#include "framework/dialog.h"
#include "res/resource.h"

class CAboutDlg : public fw::Dialog {
public:
  explicit CAboutDlg(HWND owner = nullptr) : fw::Dialog(IDD_ABOUTBOX, owner) {}
};
