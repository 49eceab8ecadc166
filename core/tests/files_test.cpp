/*
 * Tests the all-or-nothing file replacement, its error messages, folder creation and bounded byte
 * reads, mostly against a fresh TempDir. ReplaceFiles takes a list of target paths with contents
 * that are either a fixed string or a maker writing into a FileSink. The tests check the bytes
 * written and, through List, that no temporary file stays behind. Errors come back as an optional
 * FileError whose cause, step and path are checked, and FileErrorMessage turns one into a Message
 * that keeps the path apart from its text.
 */
#include "core/files.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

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
  // B's new contents hold a NUL byte, with the length 5 given explicitly, so the test sees whether
  // contents are written as bytes and not cut at the first zero.
  auto error = ReplaceFiles({{dir.File("A"), "new A"}, {dir.File("B"), std::string("new\0B", 5)}});
  ASSERT_FALSE(error) << bw::FileErrorMessage(*error).Shown();
  EXPECT_EQ(dir.Read("A"), "new A");
  EXPECT_EQ(dir.Read("B"), std::string("new\0B", 5));
  // Only the two targets remain: the old B was replaced and no temporary file is left over.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"A", "B"}));
}

TEST(ReplaceFiles, AMissingFolderIsABadPathAndCreatesNothing) {
  TempDir dir;
  // The folder "missing" does not exist; ReplaceFiles must report this rather than create it.
  auto error = ReplaceFiles({{dir.File("missing/EV01"), "x"}});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->cause, FileErrorCause::BadPath);
  // The reported path is the target file, not its folder.
  EXPECT_EQ(error->path, dir.File("missing/EV01"));
  EXPECT_TRUE(dir.List().empty());
}

// Contents made while they are written: in pieces, in the order of the files, so that a later
// file can use what an earlier maker found out.
TEST(ReplaceFiles, MakersWriteTheirPiecesInTheOrderOfTheFiles) {
  TempDir dir;
  dir.Write("DATA", "old data");
  // Both makers share this counter. DATA's maker counts its four pieces, the empty one included,
  // and COUNT's maker writes the total, so COUNT holding "4" proves DATA's maker ran first.
  std::size_t pieces = 0;
  std::vector<bw::FileContents> files;
  // An empty fixed text plus a maker: the contents come only from what the maker writes into the
  // sink.
  files.push_back({dir.File("DATA"), "", [&pieces](bw::FileSink& sink) {
                     for (const char* piece : {"one ", "", "two ", "three"}) {
                       sink.Write(piece);
                       ++pieces;
                     }
                   }});
  files.push_back({dir.File("COUNT"), "", [&pieces](bw::FileSink& sink) { sink.Write(std::to_string(pieces)); }});
  auto error = ReplaceFiles(files);
  ASSERT_FALSE(error) << bw::FileErrorMessage(*error).Shown();
  // The empty piece adds nothing, and the pieces join with no separator.
  EXPECT_EQ(dir.Read("DATA"), "one two three");
  EXPECT_EQ(dir.Read("COUNT"), "4");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"COUNT", "DATA"}));
}

// A maker that gives up halfway (a booking the file cannot carry) leaves every target as it
// was and no temporary file; its exception reaches the caller.
TEST(ReplaceFiles, AMakerThatThrowsChangesNothing) {
  TempDir dir;
  dir.Write("A", "old A");
  dir.Write("B", "old B");
  std::vector<bw::FileContents> files;
  // A plain replacement listed before the failing one; it must not land either.
  files.push_back({dir.File("A"), "new A"});
  files.push_back({dir.File("B"), "", [](bw::FileSink& sink) {
                     sink.Write("half of B");
                     throw std::runtime_error("refused");
                   }});
  // The maker's exception is thrown through to the caller, not turned into a returned FileError.
  EXPECT_THROW(ReplaceFiles(files), std::runtime_error);
  EXPECT_EQ(dir.Read("A"), "old A");
  EXPECT_EQ(dir.Read("B"), "old B");
  // Neither the half-written B nor a temporary file remains.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"A", "B"}));
  // The folder is free again for the next run.
  EXPECT_FALSE(ReplaceFiles({{dir.File("A"), "newer A"}}));
  EXPECT_EQ(dir.Read("A"), "newer A");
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
    // Shown puts the path into the cause's sentence. The message's text itself must not hold the
    // path, which is carried apart in message.path.
    const bw::Message message = bw::FileErrorMessage(error);
    EXPECT_EQ(message.Shown(), c.text);
    EXPECT_EQ(message.path, "C:\\X\\EV01");
    EXPECT_EQ(message.text.find("EV01"), std::string::npos) << message.text;
  }
}

// CreateFolders returns no error on success, also when every level already exists; a plain file in
// the way of a folder gives an error.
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
  // The literal is split after the NUL because a following "01" would otherwise be read as part of
  // an octal escape; the explicit length 6 keeps the NUL and the bytes after it.
  const std::string bytes("EV\0" "01\xFF", 6);
  dir.Write("EV01", bytes);
  // Preset to other text to show that a read replaces the output instead of appending to it.
  std::string read = "old";
  ASSERT_FALSE(bw::ReadFileBytes(dir.File("EV01"), read));
  EXPECT_EQ(read, bytes);
  // A limit of 3 gives the first three bytes; a limit of 100, beyond the file's 6 bytes, gives the
  // whole file.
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
  // 512 bytes against a limit of 511 with LongerFile::Refused: the read fails with TooLarge and
  // leaves the output untouched. At a limit of 512 the same file is read whole.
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
  // A missing name and an existing folder both fail at the Open step, with different causes and a
  // non-empty reason.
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
