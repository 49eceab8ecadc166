/*
 * Checks that ReplaceFiles writes all targets or none and leaves no temporary or backup names. It
 * also checks that FileErrorText puts the path into each cause's sentence and that CreateFolders
 * builds every level.
 */
#include "app/atomic_file.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace {

using bw::FileError;
using bw::FileErrorCause;
using bw::ReplaceFiles;
using bw::testing::TempDir;

TEST(ReplaceFiles, WritesAllFilesAndLeavesNothingElse) {
  TempDir dir;
  dir.Write("B", "old B");
  // The second contents hold a NUL byte, so the bytes must come through whole rather than as a C
  // string.
  auto error = ReplaceFiles({{dir.File("A"), "new A"}, {dir.File("B"), std::string("new\0B", 5)}});
  ASSERT_FALSE(error) << bw::FileErrorText(*error);
  EXPECT_EQ(dir.Read("A"), "new A");
  EXPECT_EQ(dir.Read("B"), std::string("new\0B", 5));
  // Only the targets remain, and no tmp or bak name survives.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"A", "B"}));
}

TEST(ReplaceFiles, AFailingSecondFilePutsTheFirstBack) {
  // The second target is a folder, so its rename fails after the first file was replaced.
  for (bool firstExisted : {true, false}) {
    SCOPED_TRACE(firstExisted ? "first file existed" : "first file was new");
    TempDir dir;
    // With an old first file, the backup must restore it. Without one, rolling back deletes the
    // new file.
    if (firstExisted) dir.Write("ED00001", "old data");
    dir.Write("EV01/inside", "x");
    auto error = ReplaceFiles({{dir.File("ED00001"), "new data"}, {dir.File("EV01"), "new control"}});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, dir.File("EV01"));
    EXPECT_EQ(error->cause, FileErrorCause::AccessDenied);
    if (firstExisted) {
      EXPECT_EQ(dir.Read("ED00001"), "old data");
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"ED00001", "EV01"}));
    } else {
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"EV01"}));
    }
    // The folder that blocked the rename keeps its contents.
    EXPECT_EQ(dir.List("EV01"), std::vector<std::string>{"inside"});
  }
}

TEST(ReplaceFiles, AMissingFolderIsABadPathAndCreatesNothing) {
  TempDir dir;
  auto error = ReplaceFiles({{dir.File("missing/EV01"), "x"}});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->cause, FileErrorCause::BadPath);
  EXPECT_EQ(error->path, dir.File("missing/EV01"));
  // Nothing is created, not even the missing folder.
  EXPECT_TRUE(dir.List().empty());
}

TEST(FileErrorText, NamesThePathInTheCausesSentence) {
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
    // Each sentence is compared whole, with the path in place of "%1".
    EXPECT_EQ(bw::FileErrorText(FileError{c.cause, "C:\\X\\EV01"}), c.text);
  }
}

TEST(CreateFolders, MakesEveryMissingLevel) {
  TempDir dir;
  ASSERT_FALSE(bw::CreateFolders(dir.File("a/b/c")));
  EXPECT_TRUE(bw::file_system::IsFolder(dir.File("a/b/c")));
  EXPECT_FALSE(bw::CreateFolders(dir.File("a/b/c")));  // existing: fine
  dir.Write("f", "");
  // A file standing in the way of a level makes the creation fail.
  EXPECT_TRUE(bw::CreateFolders(dir.File("f/g")));
}

}  // namespace
