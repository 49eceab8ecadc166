#include "app/win/folder_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "testing/win/dialog_driver.h"

namespace {

using bwtest::DialogScript;

// The browser is the one dialog of the process that holds a folder tree.
HWND WaitForBrowser() {
  return bwtest::WaitForDialog([](HWND window) { return FindWindowExA(window, nullptr, "SysTreeView32", nullptr) != nullptr; });
}

using bwtest::CurrentDirectory;

const std::string kSystemFolder = "C:\\windows\\system32";

class FolderPickerTest : public ::testing::Test {
protected:

  // Opens the browser on start, lets the script act on it, returns the result.
  bool Browse(const std::string& start, const char* title, std::function<void(HWND)> onBrowser) {
    std::strncpy(folder_, start.c_str(), MAX_PATH - 1);
    DialogScript script([&] { onBrowser(bwtest::Require(WaitForBrowser(), "folder browser not shown")); });
    const bool chosen = BrowseForFolder(nullptr, folder_, title);
    EXPECT_TRUE(script.Finished()) << script.failure();
    return chosen;
  }

  // Confirms the browser once the start folder is selected in its tree; true when it was.
  // Wine's browser now and then loses that selection (a tree refresh right after it opened);
  // then it is cancelled and opened again, at most three times.
  bool ConfirmStartFolder(const std::string& start, const std::string& shownName, bool& chosen) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      bool selected = false;
      chosen = Browse(start, nullptr, [&](HWND browser) {
        HWND tree = FindWindowExA(browser, nullptr, "SysTreeView32", nullptr);
        selected = bwtest::WaitFor(
            [&] { return bwtest::TreeSelectionText(tree).find(shownName) != std::string::npos; }, 3000);
        bwtest::Press(browser, selected ? IDOK : IDCANCEL);
      });
      if (selected) return true;
    }
    return false;
  }

  char folder_[MAX_PATH] = "";
};

// A folder made for the test. Wine's browser refreshes its tree when a folder appears under
// a drive it shows, which can take away the start selection: confirming tests use folders
// that are always there instead.
class FolderPickerScratchTest : public FolderPickerTest {
protected:
  void SetUp() override { ASSERT_TRUE(CreateDirectoryA(sub_.c_str(), nullptr)); }
  bwtest::ScratchFolder scratch_{"picker"};
  std::string base_ = scratch_.path();
  std::string sub_ = scratch_ / "Ziel";
};

TEST_F(FolderPickerTest, ConfirmingReturnsTheSelectedFolderWithTheSystemsBackslashOnly) {
  struct Case {
    std::string start;
    std::string shownName;  // the item the tree selects
    std::string expected;
  };
  const Case cases[] = {
      {kSystemFolder, "system32", kSystemFolder},          // a folder comes back without a backslash
      {kSystemFolder + "\\\\", "system32", kSystemFolder},  // however many the remembered text had
      {"C:\\", "C:", "C:\\"},               // a drive root keeps its backslash
      {"C:", "C:", "C:\\"},                 // the start gets one for the selection
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    bool chosen = false;
    ASSERT_TRUE(ConfirmStartFolder(c.start, c.shownName, chosen)) << "the start folder was never selected";
    EXPECT_TRUE(chosen);
    EXPECT_EQ(folder_, c.expected);
  }
}

// The folder of the test program: under Wine the build tree, seen through drive Z:.
std::string ProgramFolder() {
  char program[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string folder(program);
  return folder.substr(0, folder.find_last_of('\\'));
}

// A remembered folder whose parent was written to since it was last read, as a home
// directory or the export folder's parent usually is: Wine's browser then no longer finds
// it by the folder's item id, and OK must still not take the desktop instead.
TEST_F(FolderPickerTest, TheRememberedFolderIsSelectedWhateverItsDrive) {
  struct Case {
    const char* name;
    std::string under;
  };
  const Case cases[] = {{"drive C:", "C:"}, {"beside the test program", ProgramFolder()}};
  bool sawDriveZ = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (": " + c.under));
    sawDriveZ = sawDriveZ || (c.under.size() > 1 && (c.under[0] == 'Z' || c.under[0] == 'z') && c.under[1] == ':');
    bwtest::ScratchFolder base("drive", c.under);
    const std::string target = base / "Ziel";
    ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
    const std::string written = base / "neu.txt";
    ASSERT_TRUE(bwtest::WriteWholeFile(written, "x"));
    ASSERT_TRUE(DeleteFileA(written.c_str()));

    bool selected = false;
    const bool chosen = Browse(target, nullptr, [&](HWND browser) {
      HWND tree = FindWindowExA(browser, nullptr, "SysTreeView32", nullptr);
      selected = bwtest::WaitFor([&] { return bwtest::TreeSelectionText(tree) == "Ziel"; }, 3000);
      bwtest::Press(browser, IDOK);
    });
    EXPECT_TRUE(selected);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(folder_, target);
  }
  // Under Wine the test program lies on drive Z:, where the fault showed.
  if (GetDriveTypeA("Z:\\") != DRIVE_NO_ROOT_DIR) {
    EXPECT_TRUE(sawDriveZ);
  }
}

TEST_F(FolderPickerScratchTest, TheCurrentDirectoryBecomesTheRememberedFolder) {
  std::string seen;
  Browse(sub_, nullptr, [&](HWND browser) {
    seen = CurrentDirectory();
    bwtest::Press(browser, IDCANCEL);
  });
  EXPECT_EQ(seen, sub_);
}

TEST_F(FolderPickerScratchTest, CancellingLeavesTheFolderAsItWas) {
  const bool chosen = Browse(sub_, nullptr, [](HWND browser) { bwtest::Press(browser, IDCANCEL); });
  EXPECT_FALSE(chosen);
  EXPECT_EQ(folder_, sub_);
}

TEST_F(FolderPickerScratchTest, AnEmptyRememberedFolderKeepsTheCurrentDirectory) {
  ASSERT_TRUE(SetCurrentDirectoryA(base_.c_str()));
  std::string seen;
  const bool chosen = Browse("", nullptr, [&](HWND browser) {
    seen = CurrentDirectory();
    bwtest::Press(browser, IDCANCEL);
  });
  EXPECT_FALSE(chosen);
  EXPECT_EQ(seen, base_);
  EXPECT_STREQ(folder_, "");
}

TEST_F(FolderPickerScratchTest, TheTitleAboveTheTreeIsTheCallersOrTheDefault) {
  struct Case {
    const char* title;
    std::string shown;
  };
  const Case cases[] = {
      {nullptr, "Wählen Sie ein Verzeichnis aus:"},
      {"", "Wählen Sie ein Verzeichnis aus:"},
      {"Bitte wählen Sie das Zielverzeichnis aus...", "Bitte wählen Sie das Zielverzeichnis aus..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::vector<std::string> texts;
    Browse(sub_, c.title, [&](HWND browser) {
      texts = bwtest::ChildTexts(browser);
      bwtest::Press(browser, IDCANCEL);
    });
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end());
  }
}

}  // namespace
