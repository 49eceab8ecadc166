#include "core/files.h"

#include <gtest/gtest.h>

#include "core/platform.h"
#include "testing/temp_dir.h"

namespace {

using bw::FileError;
using bw::FileErrorCause;
using bw::ReplaceFiles;
using bw::testing::TempDir;

TEST(ReplaceFiles, WritesAllFilesAndLeavesNothingElse) {
  TempDir dir;
  dir.Write("B", "old B");
  auto error = ReplaceFiles({{dir.File("A"), "new A"}, {dir.File("B"), std::string("new\0B", 5)}});
  ASSERT_FALSE(error) << bw::FileErrorMessage(*error).Shown();
  EXPECT_EQ(dir.Read("A"), "new A");
  EXPECT_EQ(dir.Read("B"), std::string("new\0B", 5));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"A", "B"}));
}

TEST(ReplaceFiles, AMissingFolderIsABadPathAndCreatesNothing) {
  TempDir dir;
  auto error = ReplaceFiles({{dir.File("missing/EV01"), "x"}});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->cause, FileErrorCause::BadPath);
  EXPECT_EQ(error->path, dir.File("missing/EV01"));
  EXPECT_TRUE(dir.List().empty());
}

TEST(FileErrorMessage, NamesThePathBesideTheCausesSentence) {
  struct Case {
    FileErrorCause cause;
    const char* text;
  };
  const Case cases[] = {
      {FileErrorCause::AccessDenied, "Zugriff auf C:\\X\\EV01 wurde verwehrt."},
      {FileErrorCause::FileNotFound, "C:\\X\\EV01 wurde nicht gefunden."},
      {FileErrorCause::BadPath, "C:\\X\\EV01 enthält einen ungültigen Pfad."},
      {FileErrorCause::DiskFull, "Der Datenträger für C:\\X\\EV01 ist voll."},
      {FileErrorCause::Generic, "Beim Zugriff auf C:\\X\\EV01 ist ein unbekannter Fehler aufgetreten."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FileError error;
    error.cause = c.cause;
    error.path = "C:\\X\\EV01";
    const bw::Message message = bw::FileErrorMessage(error);
    EXPECT_EQ(message.Shown(), c.text);
    EXPECT_EQ(message.path, "C:\\X\\EV01");
    EXPECT_EQ(message.text.find("EV01"), std::string::npos) << message.text;
  }
}

TEST(CreateFolders, MakesEveryMissingLevel) {
  TempDir dir;
  ASSERT_FALSE(bw::CreateFolders(dir.File("a/b/c")));
  EXPECT_TRUE(bw::platform::IsFolder(dir.File("a/b/c")));
  EXPECT_FALSE(bw::CreateFolders(dir.File("a/b/c")));  // existing: fine
  dir.Write("f", "");
  EXPECT_TRUE(bw::CreateFolders(dir.File("f/g")));
}

TEST(ReadFileBytes, TheWholeFileOrItsFirstBytes) {
  TempDir dir;
  const std::string bytes("EV\0" "01\xFF", 6);
  dir.Write("EV01", bytes);
  std::string read = "old";
  ASSERT_FALSE(bw::ReadFileBytes(dir.File("EV01"), read));
  EXPECT_EQ(read, bytes);
  ASSERT_FALSE(bw::ReadFileBytes(dir.File("EV01"), read, 3));
  EXPECT_EQ(read, bytes.substr(0, 3));
  ASSERT_FALSE(bw::ReadFileBytes(dir.File("EV01"), read, 100));
  EXPECT_EQ(read, bytes);
  dir.Write("leer", "");
  ASSERT_FALSE(bw::ReadFileBytes(dir.File("leer"), read));
  EXPECT_EQ(read, "");
}

TEST(ReadFileBytes, ALongerFileIsRefusedWhenAskedTo) {
  TempDir dir;
  dir.Write("ED00001", std::string(512, 'x'));
  std::string read = "unchanged";
  auto error = bw::ReadFileBytes(dir.File("ED00001"), read, 511, bw::LongerFile::Refused);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->cause, FileErrorCause::TooLarge);
  EXPECT_EQ(read, "unchanged");
  ASSERT_FALSE(bw::ReadFileBytes(dir.File("ED00001"), read, 512, bw::LongerFile::Refused));
  EXPECT_EQ(read.size(), 512u);
}

TEST(ReadFileBytes, MissingFilesAndFoldersCannotBeOpened) {
  TempDir dir;
  dir.Write("sub/inside", "x");
  struct Case {
    std::string path;
    FileErrorCause cause;
  };
  for (const Case& c : {Case{dir.File("fehlt"), FileErrorCause::FileNotFound},
                        Case{dir.File("sub"), FileErrorCause::NotAFile}}) {
    SCOPED_TRACE(c.path);
    std::string read = "unchanged";
    const auto error = bw::ReadFileBytes(c.path, read);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause, c.cause);
    EXPECT_EQ(error->step, bw::FileStep::Open);
    EXPECT_EQ(error->path, c.path);
    EXPECT_FALSE(error->reason.empty());
    EXPECT_EQ(read, "unchanged");
  }
}

}  // namespace
