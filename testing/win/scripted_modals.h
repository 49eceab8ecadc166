#pragma once
// A script of the modal windows a test expects, in order. Install it for the duration of a
// test (it installs itself on construction and removes itself on destruction):
//
//   bw::testing::ScriptedModals modals;
//   modals.ExpectMessage("Fehler beim Import.", IDOK);        // answered, never shown
//   modals.ExpectDialog("Info über Tabulon", [](HWND dlg) {   // shown; driven from inside
//     PostMessageA(dlg, WM_COMMAND, IDOK, 0);                 // its modal loop
//   });
//   ... run the code under test ...
//   EXPECT_THAT(modals.Finish(), IsEmpty());
//
// Failures are collected as texts: "dialog shown unexpectedly: ..." for a window that came in
// the wrong order or was not scripted at all (it is answered with IDCANCEL and not shown, so a
// test never hangs), "expected dialog not shown: ..." for expectations left at Finish. Failures
// that Finish never handed out fail the current test when the script goes, as ScriptedUser
// does, so a forgotten Finish cannot let a test pass.
#include <windows.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/modal_seam.h"

namespace bw::testing {

class ScriptedModals : public fw::ModalScript {
public:
  using Driver = std::function<void(HWND window)>;

  ScriptedModals();
  ~ScriptedModals() override;

  // A message box with exactly this text; answered with answer, not shown. A non-empty
  // caption must match too; a non-zero style must equal the box's type flags.
  ScriptedModals& ExpectMessage(const std::string& text, INT_PTR answer = IDOK, const std::string& caption = {},
                                UINT style = 0);
  // A dialog, property sheet or common dialog with this caption; shown for real, driver runs
  // with its window handle once it is up.
  ScriptedModals& ExpectDialog(const std::string& caption, Driver driver);
  // The same, answered with answer instead of being shown.
  ScriptedModals& ExpectDialogAnswer(const std::string& caption, INT_PTR answer);

  // Every request seen so far, "kind: caption / text", in order.
  std::vector<std::string> Seen() const;
  // The failures, including expectations that never came; clears them and the expectations.
  std::vector<std::string> Finish();

  std::optional<INT_PTR> Intercept(const fw::ModalRequest& request) override;
  void Shown(const fw::ModalRequest& request, HWND window) override;

private:
  struct Expectation {
    bool message = false;
    std::string textOrCaption;
    std::string caption;
    UINT style = 0;
    std::optional<INT_PTR> answer;
    Driver driver;
  };
  static std::string Describe(const fw::ModalRequest& request);
  bool Matches(const Expectation& expectation, const fw::ModalRequest& request) const;

  mutable std::mutex mutex_;
  std::vector<Expectation> expected_;
  std::vector<std::string> seen_;
  std::vector<std::string> failures_;
  std::vector<std::pair<const fw::ModalRequest*, Driver>> drivers_;
  fw::ModalScript* previous_;
};

}  // namespace bw::testing
