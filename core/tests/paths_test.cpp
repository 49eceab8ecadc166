/*
 * Tests the path helpers: appending a backslash, cutting a program's folder from its file name,
 * checking that a name exists, and joining a folder with a file name. EnsureTrailingBackslash runs
 * both on a std::string and on a char buffer, and both forms must give the same text. The
 * FileExists tests run in a folder of their own under the system's temporary directory, named
 * after the test and removed before and after it.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(EnsureTrailingBackslash, BothForms) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"C:\\Daten", "C:\\Daten\\"},
      {"C:\\Daten\\", "C:\\Daten\\"},
      {"C:\\Daten\\\\\\", "C:\\Daten\\"},
      {"C:", "C:\\"},
      {"\\", "\\"},
      {"\\\\\\", "\\"},
      {"\\\\server\\share", "\\\\server\\share\\"},
      {"Ordner/", "Ordner/\\"},
      {"Währung", "Währung\\"},
  };
  // Runs of trailing backslashes collapse to one, an empty text stays empty, and a trailing slash
  // does not count as a backslash.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EnsureTrailingBackslash(text);
    EXPECT_EQ(text, c.expected);

    // The buffer has room for the text, its terminator and one added backslash. The X fill makes a
    // missing terminator show up in the comparison.
    std::vector<char> buffer(std::string(c.text).size() + 2, 'X');
    std::copy(c.text, c.text + std::string(c.text).size() + 1, buffer.begin());
    EnsureTrailingBackslash(buffer.data());
    EXPECT_STREQ(buffer.data(), c.expected);
  }
}

TEST(EnsureTrailingBackslash, NullBufferIgnored) {
  char* nothing = nullptr;
  // The char* form must return without touching memory when given null.
  EnsureTrailingBackslash(nothing);
  SUCCEED();
}

// The folder ends at the last backslash or slash, with that separator kept. A drive with no
// separator keeps only "C:", and a name with no separator gives an empty folder.
TEST(ProgramFolderOf, SplitsDriveAndFolder) {
  const struct {
    const char* file;
    const char* folder;
  } cases[] = {
      {"C:\\Programme\\Buchwandler\\BUCHWANDLER.EXE", "C:\\Programme\\Buchwandler\\"},
      {"C:\\BUCHWANDLER.EXE", "C:\\"},
      {"\\\\server\\freigabe\\bw\\BUCHWANDLER.EXE", "\\\\server\\freigabe\\bw\\"},
      {"\\\\server\\BUCHWANDLER.EXE", "\\\\server\\"},
      {"C:BUCHWANDLER.EXE", "C:"},
      {"BUCHWANDLER.EXE", ""},
      {"", ""},
      {"Z:\\tmp/build\\prog.exe", "Z:\\tmp/build\\"},
      {"/usr/local/bin/buchwandler", "/usr/local/bin/"},
      {"D:\\Ordner.mit.Punkt\\prog", "D:\\Ordner.mit.Punkt\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ProgramFolderOf(c.file), c.folder);
  }
}

class FileExistsTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("bw_paths_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes whatever an earlier failed run of the same test may have left.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Touch(const std::string& name) {
    const std::filesystem::path file = folder_ / name;
    // Opening for writing and closing at once creates an empty file.
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) std::fclose(f);
    return file.string();
  }

  std::filesystem::path folder_;
};

TEST_F(FileExistsTest, FilesAndFoldersExistMissingOnesDoNot) {
  const std::string file = Touch("banner1.txt");
  EXPECT_TRUE(FileExists(file.c_str()));
  // A folder counts as existing, just as a file does.
  EXPECT_TRUE(FileExists(folder_.string().c_str()));
  EXPECT_FALSE(FileExists((folder_ / "anleitung.txt").string().c_str()));
  EXPECT_FALSE(FileExists((folder_ / "nirgends" / "banner1.txt").string().c_str()));
  // Null and empty names are answered false.
  EXPECT_FALSE(FileExists(nullptr));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FileExistsTest, NamesOf260CharactersOrMoreAreRefused) {
  // A real file whose name is just below the limit is found; the same file named with a few
  // more characters that point to it as well (a "./" chain) is refused unasked.
  const std::string file = Touch("f");
  std::string padded = folder_.string();
  while (padded.size() + 2 + 2 < 259) padded += "/.";
  padded += "/f";
  ASSERT_LT(padded.size(), 260u);
  // Extra slashes right after the folder fill the name up to exactly 259 characters, still naming
  // the same file.
  padded.insert(folder_.string().size(), std::string(259 - padded.size(), '/'));
  ASSERT_EQ(padded.size(), 259u);
  EXPECT_TRUE(FileExists(padded.c_str()));
  // One more slash makes 260 characters for the same file, and that name must be refused.
  const std::string tooLong = folder_.string() + "/" + padded.substr(folder_.string().size());
  ASSERT_EQ(tooLong.size(), 260u);
  EXPECT_FALSE(FileExists(tooLong.c_str()));
  EXPECT_FALSE(FileExists((tooLong + "/./.").c_str()));
}

TEST(PathInFolder, JoinsWithExactlyOneSeparator) {
#ifdef _WIN32
  EXPECT_EQ(bw::PathInFolder("C:\\Export", "EV01"), "C:\\Export\\EV01");
  EXPECT_EQ(bw::PathInFolder("C:\\Export\\\\", "EV01"), "C:\\Export\\EV01");
  EXPECT_EQ(bw::PathInFolder("C:\\", "ED00001"), "C:\\ED00001");
#else
  EXPECT_EQ(bw::PathInFolder("/tmp/export", "EV01"), "/tmp/export/EV01");
  EXPECT_EQ(bw::PathInFolder("/tmp/export/", "EV01"), "/tmp/export/EV01");
  EXPECT_EQ(bw::PathInFolder("/", "ED00001"), "/ED00001");
#endif
  // An empty folder gives the bare file name, with no separator in front.
  EXPECT_EQ(bw::PathInFolder("", "EV01"), "EV01");
}

}  // namespace
