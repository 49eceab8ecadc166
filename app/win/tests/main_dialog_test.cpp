// The main dialog in this process, on the real database library beside the test program:
// lists restored from the profile, the layout after start-up, the panel area, the About box,
// the commands that must not end the program, and the end through the destruction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/win/belegfluss_dlg.h"
#include "framework/win_profile.h"
#include "res/resource.h"
#include "testing/win/scripted_modals.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A bare file name, so the Win32 private-profile functions keep the file in the Windows folder;
// the fixture's WinProfile is given the same name.
constexpr char kProfileFile[] = "BWMAINDIALOGTEST.INI";

class MainDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A null key deletes the whole MAIN section, so each test starts with no stored choices;
    // TearDown does the same so none leak out.
    WritePrivateProfileStringA("MAIN", nullptr, nullptr, kProfileFile);
    // Both hooks only record, so a test can check what would have been opened and with which code
    // the process would have ended.
    dialog.openWithShell = [this](HWND owner, const std::string& file) { opened.emplace_back(owner, file); };
    dialog.endProcess = [this](int code) { exitCodes.push_back(code); };
  }
  void TearDown() override { WritePrivateProfileStringA("MAIN", nullptr, nullptr, kProfileFile); }

  // Runs the dialog; driver sees it once it is up and must end it.
  INT_PTR Run(std::function<void(HWND)> driver) {
    modals.ExpectDialog("BUCHWANDLER", std::move(driver));
    // DoModal returns only once the driver has ended the dialog; after that, Finish must report
    // nothing left over.
    INT_PTR result = dialog.DoModal();
    EXPECT_THAT(modals.Finish(), IsEmpty());
    return result;
  }

  bw::testing::ScriptedModals modals;
  fw::WinProfile profile{kProfileFile};
  bw::ProcessState state;
  // Declared after profile and state, which it is built from, so both exist first.
  CBelegflussDlg dialog{profile, state};
  std::vector<std::pair<HWND, std::string>> opened;
  std::vector<int> exitCodes;
};

// CB_GETCURSEL gives -1 when nothing is selected, the value the out-of-range cases expect.
int Selection(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)); }

std::vector<std::string> Items(HWND dialog, int id) {
  std::vector<std::string> items;
  int count = static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[64] = {};
    // Each text goes into a 64-byte buffer; the three item texts checked below all fit.
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

struct RestoreCase {
  const char* name;
  const char* in;  // null: key absent
  const char* out;
  int inputSelection;
  int outputSelection;
};

TEST_F(MainDialogTest, ListsComeBackFromTheProfileAndUnknownIndexesSelectNothing) {
  // Each list has three items, so only 0 to 2 select anything. 3, -1, -7 and 99 leave a list with
  // no selection, while an absent key selects the first item.
  const RestoreCase cases[] = {
      {"empty profile", nullptr, nullptr, 0, 0},
      {"both second", "1", "1", 1, 1},
      {"input only", "1", nullptr, 1, 0},
      {"both third", "2", "2", 2, 2},
      {"out of range", "3", "-1", -1, -1},
      {"far out of range", "-7", "99", -1, -1},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A null value deletes the key, which gives the absent case.
    WritePrivateProfileStringA("MAIN", "IN", c.in, kProfileFile);
    WritePrivateProfileStringA("MAIN", "OUT", c.out, kProfileFile);
    bw::testing::ScriptedModals modals;
    // A fresh dialog for each case reads the profile anew; the fixture's own dialog is never shown
    // here.
    CBelegflussDlg dialog(profile, state);
    dialog.endProcess = [](int) {};
    // CB_GETCURSEL never returns -2, so an inspect that never ran shows up as a mismatch.
    int input = -2, output = -2;
    std::vector<std::string> inputItems, outputItems;
    modals.ExpectDialog("BUCHWANDLER", [&](HWND window) {
      input = Selection(window, IDC_INPUT_LIST);
      output = Selection(window, IDC_OUTPUT_LIST);
      inputItems = Items(window, IDC_INPUT_LIST);
      outputItems = Items(window, IDC_OUTPUT_LIST);
      PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_THAT(modals.Finish(), IsEmpty());
    EXPECT_EQ(input, c.inputSelection);
    EXPECT_EQ(output, c.outputSelection);
    EXPECT_THAT(inputItems, ElementsAre("DATEV-Datei", "Datenbank", "DATEV-Format (CSV)"));
    EXPECT_THAT(outputItems, ElementsAre("Datenbank", "DATEV-Datei", "DATEV-Format (CSV)"));
  }
}

TEST_F(MainDialogTest, StartUpWidensTheDialogAndHidesThePanel) {
  int width = 0, expectedWidth = 0;
  bool panelVisible = true;
  RECT panelRect{}, expectedPanel{};
  HWND focus = nullptr, cancelButton = nullptr;
  std::string icon;
  Run([&](HWND window) {
    // Dialog units, mapped to pixels for this window's font and then grown by the frame; start-up
    // must add 83 pixels to that width.
    RECT rect{0, 0, 349, 375};
    MapDialogRect(window, &rect);
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    expectedWidth = rect.right - rect.left + 83;
    RECT window_rect{};
    GetWindowRect(window, &window_rect);
    width = window_rect.right - window_rect.left;
    panelVisible = IsWindowVisible(GetDlgItem(window, IDC_SIDE_PANEL));
    panelRect = dialog.PanelRect();
    // Only the panel's top-left is given in dialog units; its size of 83 by 554 is checked in
    // pixels.
    expectedPanel = RECT{7, 31, 0, 0};
    MapDialogRect(window, &expectedPanel);
    focus = GetFocus();
    cancelButton = GetDlgItem(window, IDCANCEL);
    icon = SendMessageA(window, WM_GETICON, ICON_BIG, 0) != 0 ? "icon" : "none";
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(width, expectedWidth);
  EXPECT_FALSE(panelVisible);
  EXPECT_EQ(panelRect.left, expectedPanel.left);
  EXPECT_EQ(panelRect.top, expectedPanel.top);
  EXPECT_EQ(panelRect.right - panelRect.left, 83);
  EXPECT_EQ(panelRect.bottom - panelRect.top, 554);
  EXPECT_EQ(focus, cancelButton);  // "Beenden": Enter ends the program
  EXPECT_EQ(icon, "icon");
  // Cancel ends through endProcess with code 0 rather than by a real process exit.
  EXPECT_THAT(exitCodes, ElementsAre(0));
}

TEST_F(MainDialogTest, ThePanelAreaShowsAHandAndOpensItsAddress) {
  HCURSOR overPanel = nullptr, elsewhere = nullptr;
  LRESULT setCursorAnswer = -1;
  Run([&](HWND window) {
    const RECT panel = dialog.PanelRect();
    // Points a little inside the panel and well to its right.
    POINT inside{panel.left + 5, panel.top + 5};
    POINT outside{panel.right + 20, panel.top + 5};
    // The right edge lies outside the area.
    POINT rightEdge{panel.right, panel.top + 5};
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    setCursorAnswer = SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    overPanel = GetCursor();
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(outside.x, outside.y));
    SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    elsewhere = GetCursor();
    // The click outside and the one on the right edge must open nothing: exactly one open is
    // expected, from the click inside.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rightEdge.x, rightEdge.y));
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  // Over the panel the cursor must be the system cursor loaded by this id; away from it, the
  // cursor must be a different one.
  EXPECT_EQ(overPanel, LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));
  EXPECT_EQ(setCursorAnswer, FALSE);
  EXPECT_NE(elsewhere, overPanel);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].second, dialog.PanelAddress());
  // The panel's address is opened with an owner window, unlike the manual, which is opened with
  // none.
  EXPECT_NE(opened[0].first, nullptr);  // owned by the dialog
  EXPECT_FALSE(dialog.PanelAddress().empty());
}

TEST_F(MainDialogTest, OkDoesNothingAndTheManualOpensFromTheProgramFolder) {
  bool aliveAfterOk = false;
  Run([&](HWND window) {
    // Sent, not posted, so it is handled before the check on the next line.
    SendMessageA(window, WM_COMMAND, IDOK, 0);
    aliveAfterOk = IsWindow(window) && exitCodes.empty();
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_MANUAL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_MANUAL)));
    PostMessageA(window, WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(aliveAfterOk);
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string folder(program);
  // Keeps the trailing backslash, so the manual is expected at the program folder plus
  // anleitung.txt.
  folder.erase(folder.find_last_of('\\') + 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, nullptr);
  EXPECT_EQ(opened[0].second, folder + "anleitung.txt");
  EXPECT_THAT(exitCodes, ElementsAre(0));
}

TEST_F(MainDialogTest, TheSystemMenuOpensTheAboutBox) {
  std::string menuText;
  Run([&](HWND window) {
    char text[128] = {};
    GetMenuStringA(GetSystemMenu(window, FALSE), IDM_ABOUTBOX, text, sizeof text, MF_BYCOMMAND);
    menuText = text;
    // Queued before the command, because SendMessage returns only after the About box has been
    // answered and closed.
    modals.ExpectDialog("Info \xFC" "ber Tabulon", [](HWND about) { PostMessageA(about, WM_COMMAND, IDOK, 0); });
    SendMessageA(window, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(menuText, "Inf&o \xFC" "ber BUCHWANDLER...");
  EXPECT_THAT(modals.Seen(), ElementsAre("dialog: BUCHWANDLER", "dialog: Info \xFC" "ber Tabulon"));
  EXPECT_THAT(exitCodes, ElementsAre(0));
}

TEST_F(MainDialogTest, TheAboutBoxOpensCentredOverTheMainDialog) {
  RECT main{}, about{};
  Run([&](HWND window) {
    // Away from the middle of the screen, where centred on the screen would look the same.
    SetWindowPos(window, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(window, &main);
    modals.ExpectDialog("Info \xFC" "ber Tabulon", [&](HWND box) {
      GetWindowRect(box, &about);
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    SendMessageA(window, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  ASSERT_GT(about.right - about.left, 0);
  // Centres must match within one pixel, allowing for integer halving.
  EXPECT_NEAR((about.left + about.right) / 2, (main.left + main.right) / 2, 1);
  EXPECT_NEAR((about.top + about.bottom) / 2, (main.top + main.bottom) / 2, 1);
}

TEST_F(MainDialogTest, KonvertierenStoresTheChoicesAndACancelledInputRunsNoOutput) {
  // The stored choices differ from the ones picked below, so the values checked afterwards can
  // only come from the click.
  WritePrivateProfileStringA("MAIN", "IN", "1", kProfileFile);
  WritePrivateProfileStringA("MAIN", "OUT", "0", kProfileFile);
  Run([&](HWND window) {
    // The user picks DATEV files in and out, then cancels the file dialog of the input side.
    SendDlgItemMessageA(window, IDC_INPUT_LIST, CB_SETCURSEL, 0, 0);
    SendDlgItemMessageA(window, IDC_OUTPUT_LIST, CB_SETCURSEL, 1, 0);
    // The input's file dialog answers Cancel at once.
    modals.ExpectDialogAnswer("DATEV-KNE (EV01)", IDCANCEL);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_CONVERT, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDC_CONVERT)));
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  // No export sheet followed the cancelled input.
  EXPECT_THAT(modals.Seen(), ElementsAre("dialog: BUCHWANDLER", "common dialog: DATEV-KNE (EV01)"));
  // 7 is returned only when the key is missing, so 0 and 1 show that the click stored both choices
  // even though the input was cancelled.
  EXPECT_EQ(profile.GetInt("MAIN", "IN", 7), 0);
  EXPECT_EQ(profile.GetInt("MAIN", "OUT", 7), 1);
}

TEST_F(MainDialogTest, TheQueryDragIconIsTheWindowIcon) {
  LRESULT dragIcon = 0, bigIcon = 1;
  Run([&](HWND window) {
    dragIcon = SendMessageA(window, WM_QUERYDRAGICON, 0, 0);
    bigIcon = SendMessageA(window, WM_GETICON, ICON_BIG, 0);
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_NE(dragIcon, 0);
  // The drag icon must be a real icon and the same handle as the big window icon.
  EXPECT_EQ(dragIcon, bigIcon);
}

}  // namespace
