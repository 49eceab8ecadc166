// The dialog's one dispatch and the exception boundary, on the program's
// own templates, driven through the modal seam.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/message_box.h"
#include "res/resource.h"
#include "testing/win/scripted_modals.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The About template has one button, IDOK, and a fixed caption.
class RecordingDialog : public fw::Dialog {
public:
  // Bound to the About template, whose caption the scripted modals match on.
  RecordingDialog() : fw::Dialog(IDD_ABOUTBOX) {}
  std::vector<std::string> events;
  // Set in OnInitDialog to show that Handle() is already valid while initialisation runs.
  HWND handleDuringInit = nullptr;
  // How many more IDOK commands throw; it is decremented before each throw.
  int throwsLeft = 0;

protected:
  bool OnInitDialog() override {
    handleDuringInit = Handle();
    events.push_back("init");
    return fw::Dialog::OnInitDialog();
  }
  bool OnCommand(int id, int code, HWND control) override {
    events.push_back("command " + std::to_string(id));
    if (throwsLeft > 0 && id == IDOK) {
      --throwsLeft;
      throw std::runtime_error("Schaden im Handler");
    }
    return fw::Dialog::OnCommand(id, code, control);
  }
  // Handles WM_APP + 7 itself and hands every other message to the base class.
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_APP + 7) {
      events.push_back("app " + std::to_string(wp));
      result = 0;
      return true;
    }
    return fw::Dialog::OnMessage(msg, wp, lp, result);
  }
};

TEST(Dialog, DispatchesInitCommandsAndOtherMessagesToItsObject) {
  bw::testing::ScriptedModals modals;
  RecordingDialog dialog;
  // The script gets the dialog's window. It sends the application message synchronously, then
  // posts IDOK, so the modal loop ends only after the sent message has been recorded.
  modals.ExpectDialog("Info über Tabulon", [&](HWND window) {
    EXPECT_EQ(window, dialog.Handle());
    EXPECT_EQ(fw::Window::FromHandle(window), &dialog);
    SendMessageA(window, WM_APP + 7, 42, 0);
    PostMessageA(window, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_THAT(modals.Finish(), IsEmpty());
  EXPECT_NE(dialog.handleDuringInit, nullptr);
  // The order shows that init came first, then the sent message from inside the script, then the
  // posted command (IDOK is 1).
  EXPECT_THAT(dialog.events, ElementsAre("init", "app 42", "command 1"));
  EXPECT_EQ(dialog.Handle(), nullptr);  // the window is gone with the modal loop
}

// Dispatches the thread's messages until done() or five seconds have passed.
void PumpUntil(const std::function<bool()>& done) {
  // DWORD subtraction keeps the elapsed time correct when GetTickCount wraps around.
  const DWORD start = GetTickCount();
  MSG msg;
  while (!done() && GetTickCount() - start < 5000) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      // Sleeps briefly when the queue is empty instead of spinning.
      Sleep(1);
    }
  }
}

TEST(Dialog, AFailingHandlerShowsOneBoxAfterItReturnedAndTheDialogGoesOn) {
  bw::testing::ScriptedModals modals;
  RecordingDialog dialog;
  // All three posted IDOK commands throw, so none reaches the base OnCommand that would end the
  // dialog.
  dialog.throwsLeft = 3;
  modals.ExpectDialog("Info über Tabulon", [&](HWND window) {
    for (int i = 0; i < 3; ++i) PostMessageA(window, WM_COMMAND, IDOK, 0);  // each throws
    // The box comes from the message loop once the handlers have returned; the three failures
    // in a row make one box.
    PumpUntil([&] { return modals.Seen().size() == 2 && dialog.throwsLeft == 0; });
    // By now Seen() holds two entries, the dialog and the single error box, so IDCANCEL ends the
    // dialog.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  // Answered with IDOK; the box text carries the exception's message, and the caption is the
  // application name.
  modals.ExpectMessage("Unerwarteter Fehler: Schaden im Handler", IDOK, fw::ApplicationName(),
                       MB_OK | MB_ICONERROR);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_THAT(modals.Finish(), IsEmpty());
  // Three throwing IDOK commands, then IDCANCEL (command 2), which gives DoModal its result.
  EXPECT_THAT(dialog.events, ElementsAre("init", "command 1", "command 1", "command 1", "command 2"));
}

TEST(Dialog, TemplateCaptionsAreReadAsWindows1252) {
  EXPECT_EQ(fw::Dialog::TemplateCaption(IDD_ABOUTBOX), "Info \xFC" "ber Tabulon");
  EXPECT_EQ(fw::Dialog::TemplateCaption(IDD_BUCHWANDLER_DIALOG), "BUCHWANDLER");
  EXPECT_EQ(fw::Dialog::TemplateCaption(IDD_DATEV_PROPERTIES), "DATEV-Einstellungen");
  EXPECT_EQ(fw::Dialog::TemplateCaption(IDD_DATUMSAUSWAHL), "Auswertungszeitraum festlegen");
  // An id without a template gives an empty caption.
  EXPECT_EQ(fw::Dialog::TemplateCaption(999), "");
}

TEST(ModalSeam, UnscriptedAndMissingWindowsAreReportedAndNothingIsShown) {
  bw::testing::ScriptedModals modals;
  // Only one message box is scripted, and its text differs from the one shown.
  modals.ExpectMessage("erwartet");
  // Not the expected one: answered with Cancel, never shown, reported.
  EXPECT_EQ(fw::StandardMessageBox("anders"), IDCANCEL);
  RecordingDialog dialog;
  // The unscripted dialog is answered with IDCANCEL before OnInitDialog runs, so no events are
  // recorded.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.events.empty());
  std::vector<std::string> failures = modals.Finish();
  // Failures appear in the order they happened, with the unmet expectation last.
  EXPECT_THAT(failures, ElementsAre("dialog shown unexpectedly: message box: anders [" + fw::ApplicationName() + "]",
                                    "dialog shown unexpectedly: dialog: Info \xFC" "ber Tabulon",
                                    "expected dialog not shown: message box: erwartet"));
}

TEST(ModalSeam, ScriptedAnswersComeBackInOrder) {
  bw::testing::ScriptedModals modals;
  // Expectations chain and are used in order; the dialog answer 77 comes back from DoModal without
  // the script touching the window.
  modals.ExpectMessage("Frage eins", IDYES).ExpectMessage("Frage zwei", IDNO).ExpectDialogAnswer("Info \xFC" "ber Tabulon", 77);
  EXPECT_EQ(fw::StandardMessageBox("Frage eins", MB_YESNO), IDYES);
  EXPECT_EQ(fw::ShowMessageBox(nullptr, "Frage zwei", "Eigene", MB_YESNO), IDNO);
  RecordingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), 77);
  EXPECT_THAT(modals.Finish(), IsEmpty());
  EXPECT_THAT(modals.Seen(), ElementsAre("message box: Frage eins [" + fw::ApplicationName() + "]",
                                         "message box: Frage zwei [Eigene]", "dialog: Info \xFC" "ber Tabulon"));
}

}  // namespace
