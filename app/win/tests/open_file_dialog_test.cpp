/*
 * Checks the program's two file choosers, ChooseControlFileDialog and ChooseBatchFileDialog, by
 * driving the real open-file dialog. Each test first builds a DialogScript whose body waits for
 * the dialog, reads or sets its controls and presses OK or Cancel. Only then does it call the
 * chooser with a path that is both input and output. Afterwards script.Finished() shows the script
 * reached its end, and failure() explains when it did not. The fixture writes a 256-space file
 * named EV01 into a scratch folder, so the stored path names a file that exists.
 */
#include "app/win/open_file_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/win/dialog_driver.h"

namespace {

using bwtest::DialogScript;

// Control ids inside the system's file dialog. The script reaches the dialog only through these
// two ids and the IDOK and IDCANCEL buttons.
constexpr int kFileNameField = 0x47C;  // a ComboBoxEx32 in the explorer-style dialog
constexpr int kFileTypeList = 0x470;

// The open dialog is recognised as the window that has a child with the file-name field's id. Each
// caller passes the result through Require, which turns a missing dialog into the script's
// failure.
HWND WaitForOpenDialog() {
  return bwtest::WaitForDialog([](HWND window) { return GetDlgItem(window, kFileNameField) != nullptr; });
}

// CB_GETCURSEL gives a negative index when no entry is selected. The text is then left as the
// empty buffer, so the result is "".
std::string SelectedFileType(HWND dialog) {
  HWND list = GetDlgItem(dialog, kFileTypeList);
  const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
  char text[256] = "";
  if (index >= 0) SendMessageA(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

class OpenFileDialogTest : public ::testing::Test {
protected:
  // An ASSERT failing here stops the test before its body runs, so no test starts without the
  // stored file.
  void SetUp() override { ASSERT_TRUE(bwtest::WriteWholeFile(file_, std::string(256, ' '))); }
  // Members are initialised in declaration order, so scratch_ must stay first: folder_ and file_
  // are both derived from it.
  bwtest::ScratchFolder scratch_{"open"};
  std::string folder_ = scratch_.path();
  std::string file_ = scratch_ / "EV01";
};

TEST_F(OpenFileDialogTest, OffersTheStoredPathAndTheOneFilterAndReturnsTheTypedFile) {
  std::string offered, fileType, count;
  DialogScript script([&] {
    HWND dialog = bwtest::Require(WaitForOpenDialog(), "open-file dialog not shown");
    offered = bwtest::ItemText(dialog, kFileNameField);
    fileType = SelectedFileType(dialog);
    // The count is kept as text so that it can be compared after the dialog has closed, like the
    // other captured values.
    count = std::to_string(SendMessageA(GetDlgItem(dialog, kFileTypeList), CB_GETCOUNT, 0, 0));
    bwtest::SetItemText(dialog, kFileNameField, file_);
    bwtest::Press(dialog, IDOK);
  });
  std::string path = file_;
  // The path goes in as the stored file and comes back as the file confirmed in the dialog.
  const bool chosen = ChooseControlFileDialog(nullptr, path);
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_TRUE(chosen);
  EXPECT_EQ(path, file_);
  // The dialog opens in the stored file's folder and offers its name.
  EXPECT_EQ(offered, "EV01");
  // With a count of 1, this selected entry is the only filter the control-file dialog offers.
  EXPECT_EQ(fileType, "DATEV-KNE (EV01)");
  EXPECT_EQ(count, "1");
}

TEST_F(OpenFileDialogTest, AFileThatDoesNotExistIsAcceptedAsTyped) {
  const std::string missing = folder_ + "\\EV01x";
  DialogScript script([&] {
    HWND dialog = bwtest::Require(WaitForOpenDialog(), "open-file dialog not shown");
    bwtest::SetItemText(dialog, kFileNameField, missing);
    bwtest::Press(dialog, IDOK);
  });
  // A bare name with no folder is passed as the stored path; the typed full path replaces it.
  std::string path = "EV01";
  const bool chosen = ChooseControlFileDialog(nullptr, path);
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_TRUE(chosen);
  // The dialog does not insist on an existing file: the run reports a missing one itself.
  EXPECT_EQ(path, missing);
}

TEST_F(OpenFileDialogTest, CancellingLeavesThePathUnchanged) {
  DialogScript script([&] {
    HWND dialog = bwtest::Require(WaitForOpenDialog(), "open-file dialog not shown");
    bwtest::Press(dialog, IDCANCEL);
  });
  std::string path = file_;
  // Cancel makes the chooser return false, and the path passed in must come back untouched.
  EXPECT_FALSE(ChooseControlFileDialog(nullptr, path));
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_EQ(path, file_);
}

TEST_F(OpenFileDialogTest, AStoredPathLongerThanTheDialogTakesIsCutNotOverrun) {
  // "C:\" plus 300 letters gives 303 characters, more than the dialog's file-name buffer can hold.
  const std::string longPath = "C:\\" + std::string(300, 'a');
  std::string offered;
  DialogScript script([&] {
    HWND dialog = bwtest::Require(WaitForOpenDialog(), "open-file dialog not shown");
    offered = bwtest::ItemText(dialog, kFileNameField);
    bwtest::Press(dialog, IDCANCEL);
  });
  std::string path = longPath;
  EXPECT_FALSE(ChooseControlFileDialog(nullptr, path));
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_EQ(path, longPath);
  // At most 259 characters, which is MAX_PATH (260) less the terminating null: the offered name is
  // cut to fit instead of running past the buffer.
  EXPECT_LE(offered.size(), 259u);
}

// The batch dialog lists the batches by their prefix first and every CSV file second; it
// returns only a file that exists.
TEST_F(OpenFileDialogTest, TheBatchDialogOffersBothFiltersAndTheStoredBatch) {
  // The file starts with a header line, so it holds a batch that exists when OK is pressed without
  // a name being typed.
  const std::string batch = scratch_ / "EXTF_Buchungsstapel.csv";
  ASSERT_TRUE(bwtest::WriteWholeFile(batch, "\"EXTF\";700;21\r\n"));
  std::string offered, fileType, secondType, count;
  DialogScript script([&] {
    HWND dialog = bwtest::Require(WaitForOpenDialog(), "open-file dialog not shown");
    offered = bwtest::ItemText(dialog, kFileNameField);
    fileType = SelectedFileType(dialog);
    HWND list = GetDlgItem(dialog, kFileTypeList);
    count = std::to_string(SendMessageA(list, CB_GETCOUNT, 0, 0));
    char text[256] = "";
    // Index 1 is the second filter in the list, which should be the general CSV entry.
    SendMessageA(list, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    secondType = text;
    bwtest::Press(dialog, IDOK);
  });
  std::string path = batch;
  const bool chosen = ChooseBatchFileDialog(nullptr, path);
  ASSERT_TRUE(script.Finished()) << script.failure();
  EXPECT_TRUE(chosen);
  EXPECT_EQ(path, batch);
  EXPECT_EQ(offered, "EXTF_Buchungsstapel.csv");
  EXPECT_EQ(fileType, "DATEV-Format (EXTF_*.csv)");
  EXPECT_EQ(secondType, "CSV-Dateien (*.csv)");
  EXPECT_EQ(count, "2");
}

}  // namespace
