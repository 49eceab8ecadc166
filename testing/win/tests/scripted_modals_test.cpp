// The modal seam's script reports what went wrong even when a test forgets to ask for it.
#include "testing/win/scripted_modals.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "framework/message_box.h"

namespace {

TEST(ScriptedModals, ExpectationsLeftWhenItGoesFailTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        bw::testing::ScriptedModals modals;
        modals.ExpectMessage("Fertig.");
      },
      "expected dialog not shown: message box: Fertig.");
}

TEST(ScriptedModals, UnscriptedWindowsNotCollectedFailTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        bw::testing::ScriptedModals modals;
        EXPECT_EQ(fw::StandardMessageBox("Unerwartet"), IDCANCEL);  // answered, never shown
      },
      "dialog shown unexpectedly: message box: Unerwartet");
}

TEST(ScriptedModals, FailuresHandedOutByFinishAreNotReportedAgain) {
  bw::testing::ScriptedModals modals;
  modals.ExpectMessage("Fertig.");
  EXPECT_EQ(modals.Finish().size(), 1u);
}

}  // namespace
