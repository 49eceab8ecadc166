// Where the settings file lives: the Windows folder while the program may write there, else
// the user's application data, which takes over an existing file's values once.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "framework/settings_location.h"
#include "testing/temp_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kName = "BUCHWANDLER";
const std::string kFile = "BUCHWANDLER.INI";

// Builds a write check that ignores its arguments and gives a fixed answer, so each test chooses
// the branch.
auto Writable(bool writable) {
  return [writable](const std::string&, const std::string&) { return writable; };
}

class SettingsLocationTest : public ::testing::Test {
protected:
  // The paths for the Windows folder, application data and virtual store, all under the test's
  // temporary directory, in the struct's field order.
  fw::SettingsFolders Folders() const {
    return {dir.File("windows"), dir.File("appdata"), dir.File("store")};
  }
  std::string AppDataFile() const { return dir.File("appdata\\" + kName + "\\" + kFile); }

  bw::testing::TempDir dir;
};

TEST_F(SettingsLocationTest, AWritableWindowsFolderKeepsTheFileThere) {
  dir.Write("windows\\" + kFile, "[MAIN]\r\nIN=1\r\n");
  EXPECT_EQ(fw::SettingsFileLocation(kName, Folders(), Writable(true)), kFile);
  // The writable branch returns before it creates the application data folder.
  EXPECT_FALSE(dir.Exists("appdata"));
}

TEST_F(SettingsLocationTest, WithoutApplicationDataTheWindowsFolderIsTheOnlyPlace) {
  fw::SettingsFolders folders = Folders();
  folders.appData.clear();
  // Even a read-only Windows folder is used when no application data folder is known.
  EXPECT_EQ(fw::SettingsFileLocation(kName, folders, Writable(false)), kFile);
}

struct TakeOverCase {
  const char* name;
  const char* inWindows;    // null: no file there
  const char* redirected;   // the copy Windows redirected writes to; null: none
  const char* inAppData;    // already there; null: none
  const char* expected;     // the application data file afterwards; null: still none
};
// Lets gtest print a case by its name in failure messages.
void PrintTo(const TakeOverCase& c, std::ostream* os) { *os << c.name; }

class SettingsTakeOver : public SettingsLocationTest, public ::testing::WithParamInterface<TakeOverCase> {};

TEST_P(SettingsTakeOver, AReadOnlyWindowsFolderMovesTheFileToApplicationData) {
  const TakeOverCase& c = GetParam();
  // Only non-null fields become files, so each case sets up exactly the sources it names.
  if (c.inWindows) dir.Write("windows\\" + kFile, c.inWindows);
  if (c.redirected) dir.Write("store\\" + kFile, c.redirected);
  if (c.inAppData) dir.Write("appdata\\" + kName + "\\" + kFile, c.inAppData);

  // Every case takes the read-only branch and gets the full application data path, even when no
  // file exists there.
  EXPECT_EQ(fw::SettingsFileLocation(kName, Folders(), Writable(false)), AppDataFile());
  // The folder is created even when there is nothing to copy into it.
  EXPECT_TRUE(dir.Exists("appdata\\" + kName));
  if (c.expected) {
    EXPECT_EQ(dir.Read("appdata\\" + kName + "\\" + kFile), c.expected);
  } else {
    EXPECT_FALSE(dir.Exists("appdata\\" + kName + "\\" + kFile));
  }
  // The sources stay as they were.
  if (c.inWindows) {
    EXPECT_EQ(dir.Read("windows\\" + kFile), c.inWindows);
  }
}

// The last argument turns case names into test names. In OnlyOnce an existing application data
// file is kept over the Windows folder's file; in TheRedirectedCopyIsNewer the store copy is used
// over the Windows folder's file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTakeOver,
    ::testing::Values(
        TakeOverCase{"FromTheWindowsFolder", "[MAIN]\r\nIN=1\r\n", nullptr, nullptr, "[MAIN]\r\nIN=1\r\n"},
        TakeOverCase{"TheRedirectedCopyIsNewer", "[MAIN]\r\nIN=1\r\n", "[MAIN]\r\nIN=0\r\nOUT=1\r\n", nullptr,
                     "[MAIN]\r\nIN=0\r\nOUT=1\r\n"},
        TakeOverCase{"OnlyOnce", "[MAIN]\r\nIN=1\r\n", nullptr, "[MAIN]\r\nIN=0\r\n", "[MAIN]\r\nIN=0\r\n"},
        TakeOverCase{"NothingToTakeOver", nullptr, nullptr, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<TakeOverCase>& info) { return std::string(info.param.name); });

// Checks that the system's profile functions can read and write through the full path that is
// returned.
TEST_F(SettingsLocationTest, TheProfileFunctionsReadAndWriteTheFileInApplicationData) {
  dir.Write("windows\\" + kFile, "[MAIN]\r\nIN=1\r\n");
  const std::string file = fw::SettingsFileLocation(kName, Folders(), Writable(false));
  EXPECT_EQ(GetPrivateProfileIntA("MAIN", "IN", 7, file.c_str()), 1);
  ASSERT_TRUE(WritePrivateProfileStringA("MAIN", "OUT", "1", file.c_str()));
  EXPECT_EQ(GetPrivateProfileIntA("MAIN", "OUT", 7, file.c_str()), 1);
  // The next start finds the values there, not the Windows folder's.
  EXPECT_EQ(fw::SettingsFileLocation(kName, Folders(), Writable(false)), file);
  EXPECT_EQ(GetPrivateProfileIntA("MAIN", "OUT", 7, file.c_str()), 1);
  // Writes went only to the application data file; the Windows folder's file is unchanged.
  EXPECT_EQ(dir.Read("windows\\" + kFile), "[MAIN]\r\nIN=1\r\n");
}

TEST_F(SettingsLocationTest, TheWriteProbeLeavesNothingBehind) {
  dir.Write("windows\\keep.txt", "");
  // With no settings file present the probe path runs; the listing shows the probe was removed
  // again.
  EXPECT_TRUE(fw::CanWriteSettingsFile(dir.File("windows"), kFile));
  EXPECT_THAT(dir.List("windows"), ElementsAre("keep.txt"));
  dir.Write("windows\\" + kFile, "[MAIN]\r\n");
  // Now the file exists, so it is opened for writing instead of probed.
  EXPECT_TRUE(fw::CanWriteSettingsFile(dir.File("windows"), kFile));
  // A folder that does not exist cannot take a probe file.
  EXPECT_FALSE(fw::CanWriteSettingsFile(dir.File("fehlt"), kFile));
}

TEST(SettingsFolders, TheSystemNamesTheWindowsFolderAndTheUsersApplicationData) {
  const fw::SettingsFolders folders = fw::SystemSettingsFolders();
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_EQ(folders.windows, windows);
  EXPECT_NE(GetFileAttributesA(folders.appData.c_str()), INVALID_FILE_ATTRIBUTES) << folders.appData;
  // windows + 2 skips the drive letter and colon, matching how SystemSettingsFolders builds the
  // store path.
  EXPECT_THAT(folders.virtualStore, ::testing::EndsWith(std::string("VirtualStore") + (windows + 2)));
}

}  // namespace
