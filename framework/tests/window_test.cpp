// Subclassing a dialog item, the default procedure behind it, and pre-translation of queued
// messages inside a modal loop the framework does not own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/window.h"
#include "res/resource.h"
#include "testing/win/scripted_modals.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Records pre-translation and window procedure calls for WM_APP + 1, and WM_SETTEXT, so tests can
// check their order.
class WatchedButton : public fw::Window {
public:
  std::vector<std::string> seen;
  int preSubclassCalls = 0;
  // What PreTranslateMessage returns for WM_APP + 1; true swallows the message.
  bool swallow = false;

  bool PreTranslateMessage(MSG& msg) override {
    if (msg.message == WM_APP + 1) {
      seen.push_back("pre " + std::to_string(msg.wParam));
      return swallow;
    }
    return false;
  }

protected:
  void PreSubclassWindow() override { ++preSubclassCalls; }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_APP + 1) seen.push_back("proc " + std::to_string(wp));
    if (msg == WM_SETTEXT) {
      seen.push_back(std::string("settext ") + reinterpret_cast<const char*>(lp));
      // Forwards a different text, so the control keeps "ersetzt" whatever text was set.
      return DefaultProc(msg, wp, reinterpret_cast<LPARAM>("ersetzt"));
    }
    return DefaultProc(msg, wp, lp);
  }
};

// The About box with its OK button taken over by a Window during initialisation.
template <class Button>
class HostDialog : public fw::Dialog {
public:
  HostDialog() : fw::Dialog(IDD_ABOUTBOX) {}
  Button button;
  bool secondSubclassRefused = false;

protected:
  bool OnInitDialog() override {
    button.SubclassDlgItem(IDOK, Handle());
    // A second object on the same control fails because SubclassWindow refuses a window that
    // already has an object; it leaves scope without ever having attached.
    Button other;
    secondSubclassRefused = !other.SubclassDlgItem(IDOK, Handle());
    return true;
  }
};

TEST(Window, SubclassedItemSeesItsMessagesAndPassesThemOn) {
  bw::testing::ScriptedModals modals;
  HostDialog<WatchedButton> dialog;
  std::string textAfter;
  modals.ExpectDialog("Info \xFC" "ber Tabulon", [&](HWND window) {
    HWND ok = GetDlgItem(window, IDOK);
    // FromHandle finds the button through the window property.
    EXPECT_EQ(fw::Window::FromHandle(ok), &dialog.button);
    SetWindowTextA(ok, "neu");
    char text[32] = {};
    GetWindowTextA(ok, text, sizeof text);
    textAfter = text;
    PostMessageA(window, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_THAT(modals.Finish(), IsEmpty());
  EXPECT_EQ(dialog.button.preSubclassCalls, 1);
  EXPECT_TRUE(dialog.secondSubclassRefused);
  // The stored text is the one the override forwarded.
  EXPECT_EQ(textAfter, "ersetzt");
  // GetWindowTextA does not add an entry, because only WM_SETTEXT is recorded.
  EXPECT_THAT(dialog.button.seen, ElementsAre("settext neu"));
  // WM_NCDESTROY cleared the handle when the dialog's window was destroyed.
  EXPECT_EQ(dialog.button.Handle(), nullptr);  // released with its window
}

// Swallowing: the second message is taken away before it reaches the window procedure.
class SwallowingButton : public WatchedButton {
public:
  bool PreTranslateMessage(MSG& msg) override {
    // Sets swallow per message, so only WM_APP + 1 with wParam 2 is swallowed.
    swallow = msg.message == WM_APP + 1 && msg.wParam == 2;
    return WatchedButton::PreTranslateMessage(msg);
  }
};

TEST(Window, QueuedMessagesPassPreTranslationFirstAndMayBeSwallowed) {
  bw::testing::ScriptedModals modals;
  HostDialog<SwallowingButton> dialog;
  modals.ExpectDialog("Info \xFC" "ber Tabulon", [&](HWND window) {
    HWND ok = GetDlgItem(window, IDOK);
    PostMessageA(ok, WM_APP + 1, 1, 0);
    PostMessageA(ok, WM_APP + 1, 2, 0);
    PostMessageA(ok, WM_APP + 1, 3, 0);
    PostMessageA(window, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_THAT(modals.Finish(), IsEmpty());
  // Message 2 passes pre-translation but never reaches the procedure.
  EXPECT_THAT(dialog.button.seen, ElementsAre("pre 1", "proc 1", "pre 2", "pre 3", "proc 3"));
}

TEST(Window, CreatedWindowIsAttachedAndUnsubclassGivesItBack) {
  // Keeps the pre-translation hook installed on this thread for the whole test.
  fw::PreTranslateScope scope;
  WatchedButton button;
  // WS_POPUP without WS_CHILD, so controlId is not passed as a menu.
  ASSERT_TRUE(button.Create(0, "BUTTON", "x", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  EXPECT_EQ(button.preSubclassCalls, 1);
  HWND hwnd = button.Handle();
  SetWindowTextA(hwnd, "a");
  EXPECT_THAT(button.seen, ElementsAre("settext a"));
  // Restores the saved procedure and removes the property; later messages go straight to the
  // button class.
  EXPECT_EQ(button.UnsubclassWindow(), hwnd);
  EXPECT_EQ(fw::Window::FromHandle(hwnd), nullptr);
  SetWindowTextA(hwnd, "b");
  char text[8] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  EXPECT_STREQ(text, "b");
  EXPECT_EQ(button.seen.size(), 1u);
  // The object does not destroy a window it has released, so the test does.
  DestroyWindow(hwnd);
}

}  // namespace
