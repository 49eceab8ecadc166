/*
 * Tests the scripted user on its own: answers in script order, cancels that leave the caller's
 * texts alone, and failures for unexpected, missing and mismatched dialogs. The export sheet's
 * page logic is run against an in-memory profile. EXPECT_NONFATAL_FAILURE checks that its block
 * reports a non-fatal failure whose message contains the given text.
 */
#include "testing/scripted_user.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "pages/export_sheet.h"
#include "testing/memory_profile.h"

namespace bw::testing {
namespace {

TEST(ScriptedUserTest, AnswersInScriptOrder) {
  ScriptedUser user;
  user.ExpectControlFile("C:\\kne\\EV01", "EV01").ExpectFolder("C:\\out", "Titel").ExpectMessage("Fertig.");
  std::string path = "EV01";
  EXPECT_TRUE(user.ChooseControlFile(path));
  EXPECT_EQ(path, "C:\\kne\\EV01");
  std::string folder = "C:\\alt";
  EXPECT_TRUE(user.ChooseFolder(folder, "Titel"));
  EXPECT_EQ(folder, "C:\\out");
  // A plain text is passed where a Message is taken, relying on its implicit conversion. Shown()
  // must give the text back unchanged for the list check below.
  user.ShowMessage("Fertig.", MessageIcon::Warning);
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(user.shownMessages, std::vector<std::string>{"Fertig."});
  EXPECT_EQ(user.folderInitials, std::vector<std::string>{"C:\\alt"});
}

TEST(ScriptedUserTest, CancelsLeaveTheTextsAlone) {
  ScriptedUser user;
  user.ExpectControlFileCancel().ExpectFolderCancel();
  std::string path = "EV01", folder = "C:\\alt";
  EXPECT_FALSE(user.ChooseControlFile(path));
  EXPECT_FALSE(user.ChooseFolder(folder, "x"));
  EXPECT_EQ(path, "EV01");
  EXPECT_EQ(folder, "C:\\alt");
}

TEST(ScriptedUserTest, UnexpectedDialogFailsTheTest) {
  // Each user lives inside the checked block, so its failure is raised there. An empty script adds
  // no second failure when the user is destroyed.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUser user;
        user.ShowMessage("Hallo", MessageIcon::Warning);
      },
      "dialog shown unexpectedly: message \"Hallo\"");
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUser user;
        std::string path;
        EXPECT_FALSE(user.ChooseControlFile(path));
      },
      "dialog shown unexpectedly: control-file dialog");
}

TEST(ScriptedUserTest, MissingDialogFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUser user;
        user.ExpectMessage("Nie gezeigt.");
      },
      "expected dialog not shown: message \"Nie gezeigt.\"");
}

// Both a wrong text and a wrong icon report the expected message, because ShowMessage names the
// unmet step first and then consumes it.
TEST(ScriptedUserTest, WrongTextOrIconIsAFailure) {
  struct Case {
    const char* name;
    std::string text;
    MessageIcon icon;
  };
  for (const Case& c : {Case{"text", "Andere.", MessageIcon::Warning}, Case{"icon", "Text.", MessageIcon::Error}}) {
    SCOPED_TRACE(c.name);
    EXPECT_NONFATAL_FAILURE(
        {
          ScriptedUser user;
          user.ExpectMessage("Text.");
          user.ShowMessage(c.text, c.icon);
        },
        "expected dialog not shown: message \"Text.\"");
  }
}

TEST(ScriptedUserTest, WrongKindOfDialogIsAnsweredWithCancel) {
  static ScriptedUser* user = nullptr;  // the failure checks take no local variables
  ScriptedUser scripted;
  user = &scripted;
  user->ExpectFolder("C:\\x");
  static bool answered = true;
  EXPECT_NONFATAL_FAILURE(
      {
        std::string path;
        answered = user->ChooseControlFile(path);
      },
      "dialog shown unexpectedly: control-file dialog");
  // The mismatched control-file dialog answers false and leaves the folder step queued, which
  // VerifyDone then reports.
  EXPECT_FALSE(answered);
  EXPECT_NONFATAL_FAILURE(user->VerifyDone(), "expected dialog not shown: folder picker");
}

// The sheet of an export, with the answer a test fills in.
class ScriptedSheetTest : public ::testing::Test {
protected:
  MemoryProfile profile;
  EvaluationPeriod period;
  ExportSheet sheet{profile, period, '.', 2006};
  ScriptedUser user;
  ExportSheetAnswer answer;
};

TEST_F(ScriptedSheetTest, ExportSheetRunsThePageLogic) {
  // The settings page showed "1" as its first text, as checked below. The edit replaces it before
  // the kill-active parses it.
  answer.editSettings = [](std::array<std::string, 6>& texts) { texts[0] = "1234567"; };
  answer.showPeriodPage = true;
  answer.editPeriod = [](PeriodControls& controls) {
    controls.radio = 0;
    controls.monthIndex = 2;
    controls.yearEdit = "2006";
  };
  user.ExpectExportSheet(answer);
  EXPECT_TRUE(user.RunExportSheet(sheet));
  EXPECT_EQ(sheet.settings.beraternummer, 1234567u);
  EXPECT_EQ(period.selection, 0);
  // Month index 2 with year 2006 gives a filter from the first to the last day of March 2006.
  EXPECT_EQ(sheet.periodPage.filterText, "\\eval{Datum|>=|1.3.2006} and \\eval{Datum|<=|31.3.2006};");
  ASSERT_EQ(user.settingsShown.size(), 1u);
  EXPECT_EQ(user.settingsShown[0][0], "1");
  EXPECT_EQ(user.periodShown.size(), 1u);
}

TEST_F(ScriptedSheetTest, RefusingPageShowsItsMessageAndCancels) {
  // A zero first text makes the settings kill-active refuse. Its message must come next in the
  // script, and the period page is never shown.
  answer.editSettings = [](std::array<std::string, 6>& texts) { texts[0] = "0"; };
  user.ExpectExportSheet(answer).ExpectMessage("Geben Sie bitte eine ganze Zahl zwischen 1 und 9999999 ein.",
                                               MessageIcon::Warning);
  EXPECT_FALSE(user.RunExportSheet(sheet));
  EXPECT_TRUE(user.periodShown.empty());
}

TEST_F(ScriptedSheetTest, CancelledSheetValidatesNothing) {
  // With Cancel and no period page, the invalid text is never validated and nothing is written to
  // the profile.
  answer.editSettings = [](std::array<std::string, 6>& texts) { texts[0] = "kaputt"; };
  answer.ok = false;
  user.ExpectExportSheet(answer);
  EXPECT_FALSE(user.RunExportSheet(sheet));
  EXPECT_TRUE(profile.writes.empty());
}

}  // namespace
}  // namespace bw::testing
