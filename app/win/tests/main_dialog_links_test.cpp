// The main dialog's two links, in the real dialog: their texts, no tab stop, the tooltip on
// hover, and a click on link 1000 that reaches the system's browser command.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/win/belegfluss_dlg.h"
#include "controls/hyperlink_ctrl.h"
#include "core/ini_profile.h"
#include "res/resource.h"
#include "testing/temp_dir.h"
#include "testing/win/link_test_host.h"
#include "testing/win/scripted_modals.h"

using linktest::CenterOf;
using linktest::PumpUntil;

namespace {

// dynamic_cast yields null for a window not wrapped as a CHyperLinkCtrl, so callers assert on null
// before using the result.
CHyperLinkCtrl* LinkOf(HWND dialog, int id) {
  return dynamic_cast<CHyperLinkCtrl*>(fw::Window::FromHandle(GetDlgItem(dialog, id)));
}

// Points Wine's browser launcher at a script that notes every address it gets, for the life of
// the object; the value that was there before comes back afterwards.
class RecordingBrowser {
public:
  RecordingBrowser() {
    std::string script = BW_RECORD_BROWSER;
    // The call log lies beside the script and is reached through drive Z: with backslashes: a
    // script at /a/b/rec gives Z:\a\b\browser-calls.txt.
    calls_ = "Z:" + script.substr(0, script.rfind('/')) + "/browser-calls.txt";
    for (char& c : calls_)
      if (c == '/') c = '\\';
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                    &key_, nullptr);
    char previous[1024] = {};
    // One byte short of the zeroed buffer, so a value stored without a terminator still ends in a
    // zero.
    DWORD size = sizeof previous - 1;
    // hadPrevious_ lets the destructor choose between restoring that value and deleting the one
    // this object set.
    hadPrevious_ = RegQueryValueExA(key_, "Browsers", nullptr, nullptr, reinterpret_cast<BYTE*>(previous), &size) ==
                   ERROR_SUCCESS;
    previous_ = previous;
    // size+1 stores the terminating zero with the REG_SZ string.
    RegSetValueExA(key_, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(script.c_str()),
                   static_cast<DWORD>(script.size() + 1));
    // Remembers the log's current length so NewCalls ignores what earlier tests noted; a missing
    // file reads as empty.
    start_ = Calls().size();
  }
  ~RecordingBrowser() {
    if (hadPrevious_)
      RegSetValueExA(key_, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_.c_str()),
                     static_cast<DWORD>(previous_.size() + 1));
    else
      RegDeleteValueA(key_, "Browsers");
    RegCloseKey(key_);
  }
  // What the script noted since this object was made (the file is shared and only grows).
  std::string NewCalls() const { return Calls().substr(std::min(start_, Calls().size())); }

private:
  std::string Calls() const {
    std::ifstream in(calls_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string calls_;
  HKEY key_ = nullptr;
  bool hadPrevious_ = false;
  std::string previous_;
  size_t start_ = 0;
};

// One mouse event at the cursor's current place. SendInput queues it like real input, so the
// window receives it through its normal message path.
void Press(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

class MainDialogLinksTest : public ::testing::Test {
protected:
  // Runs the main dialog; inspect sees it initialised, from inside its modal loop.
  void Run(const std::function<void(HWND dialog)>& inspect) {
    bw::IniFileProfile profile(folder_.File("BUCHWANDLER.INI"));
    bw::ProcessState state;
    CBelegflussDlg dialog(profile, state);
    // Both hooks are stubbed, so closing the dialog ends no process and nothing is opened.
    dialog.endProcess = [](int) {};
    dialog.openWithShell = [](HWND, const std::string&) {};
    bw::testing::ScriptedModals modals;
    modals.ExpectDialog("BUCHWANDLER", [&](HWND window) {
      inspect(window);
      // Posted, not sent, so the cancel is handled inside the modal loop only after inspect has
      // returned.
      PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
    EXPECT_TRUE(modals.Finish().empty());
  }

  bw::testing::TempDir folder_;
};

TEST_F(MainDialogLinksTest, LinksCarryTheirAddressesAndNoTabStop) {
  Run([](HWND dialog) {
    CHyperLinkCtrl* info = LinkOf(dialog, IDC_LINK_INFO);
    CHyperLinkCtrl* maker = LinkOf(dialog, IDC_LINK_MAKER);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(maker, nullptr);
    EXPECT_EQ(info->LinkUrl(), SidePanelAddress());
    EXPECT_EQ(info->LinkText(), info->LinkUrl());
    EXPECT_EQ(maker->LinkUrl().rfind("https://", 0), 0u) << maker->LinkUrl();
    std::string shown = maker->LinkUrl().substr(8);
    if (!shown.empty() && shown.back() == '/') shown.pop_back();
    EXPECT_EQ(maker->LinkText(), shown);
    for (CHyperLinkCtrl* link : {info, maker}) {
      EXPECT_FALSE(link->ToolTipText().empty());
      EXPECT_TRUE(IsWindowVisible(link->Handle()));
      EXPECT_FALSE(GetWindowLongA(link->Handle(), GWL_STYLE) & WS_TABSTOP);
    }
    // Tab walks the tab stops of the dialog and never lands on a link.
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    HWND item = first;
    // A do-while, so the first item is checked too. The walk ends when it wraps back to first, or
    // at once when the dialog has no tab item.
    do {
      EXPECT_NE(item, info->Handle());
      EXPECT_NE(item, maker->Handle());
      item = GetNextDlgTabItem(dialog, item, FALSE);
    } while (item != nullptr && item != first);
  });
}

TEST_F(MainDialogLinksTest, HoveringOverTheTaxLinkShowsItsTooltip) {
  Run([](HWND dialog) {
    CHyperLinkCtrl* info = LinkOf(dialog, IDC_LINK_INFO);
    ASSERT_NE(info, nullptr);
    POINT over = CenterOf(info->TextRect());
    // TextRect is in the link's client coordinates, and SetCursorPos needs screen coordinates.
    ClientToScreen(info->Handle(), &over);
    SetCursorPos(over.x, over.y);
    Press(MOUSEEVENTF_MOVE);  // a real, queued move at the pointer's place
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(info->ToolTip()) != FALSE; }));
    char shown[1024] = {};
    TTTOOLINFOA tool{};
    // lpszText points at shown, which the message fills with the current tool's text.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.lpszText = shown;
    ASSERT_TRUE(SendMessageA(info->ToolTip(), TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.hwnd, info->Handle());
    EXPECT_EQ(tool.uId, 1u);
    EXPECT_EQ(shown, info->ToolTipText());
  });
}

TEST_F(MainDialogLinksTest, ClickOnTheTaxLinkReachesTheBrowser) {
  RecordingBrowser browser;
  Run([&](HWND dialog) {
    CHyperLinkCtrl* info = LinkOf(dialog, IDC_LINK_INFO);
    ASSERT_NE(info, nullptr);
    POINT over = CenterOf(info->TextRect());
    ClientToScreen(info->Handle(), &over);
    SetCursorPos(over.x, over.y);
    Press(MOUSEEVENTF_LEFTDOWN);
    Press(MOUSEEVENTF_LEFTUP);
    const std::string address = info->LinkUrl();
    // The browser launch runs outside this process, so up to 20 seconds are allowed before giving
    // up.
    EXPECT_TRUE(PumpUntil([&] { return browser.NewCalls().find(address) != std::string::npos; },
                          std::chrono::seconds(20)))
        << "noted: " << browser.NewCalls();
    EXPECT_TRUE(info->State() & CHyperLinkCtrl::kVisited);
  });
}

}  // namespace

namespace {

TEST_F(MainDialogLinksTest, EnterOnAFocusedLinkOpensItAndLeavesTheDialogOpen) {
  std::vector<std::string> opened;
  // The opener is replaced for this test and the previous one is put back after Run, so later
  // tests see the usual opener.
  auto previous = CHyperLinkCtrl::SetOpener(
      [&](const std::string&, const std::string& target) { opened.push_back(target); });
  bool stillOpen = false;
  Run([&](HWND dialog) {
    CHyperLinkCtrl* maker = LinkOf(dialog, IDC_LINK_MAKER);
    ASSERT_NE(maker, nullptr);
    SetFocus(maker->Handle());
    ASSERT_EQ(GetFocus(), maker->Handle());
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // A key-down and key-up of Return, queued as real input to the focused link.
    SendInput(2, keys, sizeof keys[0]);
    EXPECT_TRUE(PumpUntil([&] { return !opened.empty(); }));
    // Taken inside the modal loop, because after Run the dialog has been cancelled.
    stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
    EXPECT_EQ(opened, std::vector<std::string>{maker->LinkUrl()});
  });
  CHyperLinkCtrl::SetOpener(std::move(previous));
  EXPECT_TRUE(stillOpen) << "Enter on the link must not reach the dialog's buttons";
}

}  // namespace
