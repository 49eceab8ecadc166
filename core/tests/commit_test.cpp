// The one writer when its process dies at any moment, when two runs meet in one folder, and
// when a target is not what it seems.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/commit_seam.h"
#include "core/files.h"
#include "core/folder_lock.h"
#include "core/platform.h"
#include "testing/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using bw::FileErrorCause;
using bw::ReadFileBytes;
using bw::ReplaceFiles;
using bw::testing::TempDir;

// Sets the seam for one test and puts it back afterwards.
class SeamScope {
public:
  explicit SeamScope(std::function<bool(int)> stop = {}) {
    bw::commit_seam::SetStop(std::move(stop));
    bw::commit_seam::SetLockWait(std::chrono::milliseconds(200));
  }
  ~SeamScope() {
    bw::commit_seam::SetStop({});
    bw::commit_seam::SetLockWait(std::chrono::milliseconds(5000));
  }
};

// The file as it lies in the folder, read past the writer (which would finish a set first).
std::string RawRead(const TempDir& dir, const std::string& name) {
  std::ifstream in(dir.File(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::function<bool(int)> StopAt(int change) {
  return [change](int at) { return at == change; };
}

// What the next run in the folder may be: each must leave a whole set and no leftovers.
enum class NextRun { ReadControl, ReadData, WriteOtherFile };
const NextRun kNextRuns[] = {NextRun::ReadControl, NextRun::ReadData, NextRun::WriteOtherFile};

const char* Name(NextRun run) {
  switch (run) {
    case NextRun::ReadControl: return "read EV01";
    case NextRun::ReadData: return "read ED00001";
    case NextRun::WriteOtherFile: return "write another file";
  }
  return "";
}

// A read may find no file where the old set had none.
void ExpectReadOrAbsent(const std::string& path) {
  std::string bytes;
  const auto error = ReadFileBytes(path, bytes);
  if (error) {
    EXPECT_EQ(error->cause, FileErrorCause::FileNotFound) << bw::FileErrorMessage(*error).Shown();
  }
}

void TouchAsNextRun(const TempDir& dir, NextRun run) {
  switch (run) {
    case NextRun::ReadControl:
      ExpectReadOrAbsent(dir.File("EV01"));
      break;
    case NextRun::ReadData:
      ExpectReadOrAbsent(dir.File("ED00001"));
      break;
    case NextRun::WriteOtherFile:
      ASSERT_FALSE(ReplaceFiles({{dir.File("t.csv"), "Tabelle"}}));
      break;
  }
}

// The folder holds the whole old pair or the whole new pair, and nothing of the writer.
void ExpectWholeSet(const TempDir& dir, bool hadOld, NextRun run) {
  const std::string data = RawRead(dir, "ED00001");
  const std::string control = RawRead(dir, "EV01");
  std::vector<std::string> names = {"ED00001", "EV01"};
  if (data == "new data") {
    EXPECT_EQ(control, "new control");
  } else if (hadOld) {
    EXPECT_EQ(data, "old data");
    EXPECT_EQ(control, "old control");
  } else {
    EXPECT_FALSE(dir.Exists("ED00001"));
    EXPECT_FALSE(dir.Exists("EV01"));
    names.clear();
  }
  if (run == NextRun::WriteOtherFile) names.push_back("t.csv");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir.List(), names);
}

// Kills the export's commit before each change it makes in turn, then lets the next run
// touch the folder; once no change is left to stop at, the commit runs to its end.
TEST(KilledCommit, TheNextRunFindsAWholeSetAndRemovesTheLeftovers) {
  for (bool hadOld : {true, false}) {
    for (NextRun run : kNextRuns) {
      int stopAt = 0;
      for (;; ++stopAt) {
        SCOPED_TRACE(std::string(hadOld ? "over an old pair" : "into an empty folder") + ", next run: " +
                     Name(run) + ", stopped before change " + std::to_string(stopAt));
        TempDir dir;
        if (hadOld) {
          dir.Write("ED00001", "old data");
          dir.Write("EV01", "old control");
        }
        bool completed = false;
        {
          SeamScope seam(StopAt(stopAt));
          completed = !ReplaceFiles({{dir.File("ED00001"), "new data"}, {dir.File("EV01"), "new control"}});
        }
        if (completed) {
          EXPECT_EQ(RawRead(dir, "EV01"), "new control");
          EXPECT_EQ(dir.List(), (std::vector<std::string>{"ED00001", "EV01"}));
          break;
        }
        TouchAsNextRun(dir, run);
        ExpectWholeSet(dir, hadOld, run);
      }
      // Two temporary files (with the old permissions), two backups, the journal written and
      // renamed into place, two renames, the backups and the journal removed.
      EXPECT_EQ(stopAt, hadOld ? 13 : 7);
    }
  }
}

// The run after the killed one is killed as well, at every change of its own; the third run
// still finds a whole set.
TEST(KilledCommit, ARunKilledWhileFinishingIsFinishedByTheNext) {
  for (int first = 0;; ++first) {
    bool firstCompleted = false;
    for (int second = 0;; ++second) {
      SCOPED_TRACE("first stopped before change " + std::to_string(first) + ", second before " +
                   std::to_string(second));
      TempDir dir;
      dir.Write("ED00001", "old data");
      dir.Write("EV01", "old control");
      {
        SeamScope seam(StopAt(first));
        firstCompleted = !ReplaceFiles({{dir.File("ED00001"), "new data"}, {dir.File("EV01"), "new control"}});
      }
      if (firstCompleted) break;
      std::string bytes;
      bool secondCompleted = false;
      {
        SeamScope seam(StopAt(second));
        secondCompleted = !ReadFileBytes(dir.File("EV01"), bytes);
      }
      TouchAsNextRun(dir, NextRun::ReadData);
      ExpectWholeSet(dir, true, NextRun::ReadData);
      if (secondCompleted) break;
    }
    if (firstCompleted) break;
  }
}

// The second rename fails (its new file vanished): the first target is put back, or removed
// where it was new. Killed at any change once the journal has turned back, the next run
// finishes putting back. (Killed before, the journal still promises whole new files, which a
// run that only fails to rename still has: the next run renames them as in the tests above.)
TEST(KilledCommit, AFailedCommitIsTakenBackAlsoWhenKilledWhilePuttingBack) {
  for (bool hadOld : {true, false}) {
    const std::vector<std::string> names =
        hadOld ? std::vector<std::string>{"ED00001", "EV01"} : std::vector<std::string>{};
    for (int stopAt = 0;; ++stopAt) {
      SCOPED_TRACE(std::string(hadOld ? "over an old pair" : "into an empty folder") + ", stopped before change " +
                   std::to_string(stopAt) + " after the failure");
      TempDir dir;
      if (hadOld) {
        dir.Write("ED00001", "old data");
        dir.Write("EV01", "old control");
      }
      int failedAt = -1;
      std::optional<bw::FileError> error;
      {
        // Right before EV01 is renamed (ED00001 already new), its temporary file goes.
        SeamScope seam([&](int change) {
          if (failedAt < 0 && RawRead(dir, "ED00001") == "new data") {
            for (const std::string& name : dir.List()) {
              if (name.rfind("EV01.~", 0) == 0 && name.substr(name.size() - 4) == ".tmp") {
                bw::platform::RemoveFile(dir.File(name));
                failedAt = change;
              }
            }
          }
          // The changes after the failure: the journal written and renamed, then putting back.
          return failedAt >= 0 && change == failedAt + 3 + stopAt;
        });
        error = ReplaceFiles({{dir.File("ED00001"), "new data"}, {dir.File("EV01"), "new control"}});
      }
      ASSERT_GE(failedAt, 0);
      ASSERT_TRUE(error);
      if (error->reason == "angehalten") {
        TouchAsNextRun(dir, NextRun::ReadControl);
      } else {
        // Put back in one go: the failure names the second file in the system's words.
        EXPECT_EQ(error->path, dir.File("EV01"));
        EXPECT_EQ(error->step, bw::FileStep::Replace);
        EXPECT_FALSE(error->reason.empty());
      }
      EXPECT_EQ(RawRead(dir, "ED00001"), hadOld ? "old data" : "");
      EXPECT_EQ(RawRead(dir, "EV01"), hadOld ? "old control" : "");
      EXPECT_EQ(dir.List(), names);
      if (error->reason != "angehalten") {
        EXPECT_GE(stopAt, 2) << "putting back, removing the backup and the journal";
        break;
      }
    }
  }
}

// A table alone, as the database library writes it: killed at any change, the next read of it
// gives the whole old or the whole new table.
TEST(KilledCommit, ASingleTableIsWholeForTheNextRead) {
  for (int stopAt = 0;; ++stopAt) {
    SCOPED_TRACE("stopped before change " + std::to_string(stopAt));
    TempDir dir;
    dir.Write("t.csv", "alte Tabelle");
    bool completed = false;
    {
      SeamScope seam(StopAt(stopAt));
      completed = !ReplaceFiles({{dir.File("t.csv"), "neue Tabelle"}});
    }
    if (!completed) {
      const std::string lying = RawRead(dir, "t.csv");
      EXPECT_TRUE(lying == "alte Tabelle" || lying == "neue Tabelle") << "a single rename is whole by itself";
    }
    std::string bytes;
    ASSERT_FALSE(ReadFileBytes(dir.File("t.csv"), bytes));
    EXPECT_TRUE(bytes == "alte Tabelle" || bytes == "neue Tabelle") << bytes;
    EXPECT_EQ(dir.List(), std::vector<std::string>{"t.csv"});
    if (completed) break;
  }
}

TEST(FolderLock, AFolderHeldByAnotherRunIsRefusedAndLeftAsItWas) {
  SeamScope seam;
  TempDir dir;
  dir.Write("ED00001", "old data");
  dir.Write("EV01", "old control");
  // Another run holds the folder: its lock taken past this process's own bookkeeping.
  bw::platform::LockHandle other;
  ASSERT_EQ(bw::platform::TryLock(bw::LockFilePath(dir.Folder()), other), bw::platform::LockAttempt::Held);

  auto error = ReplaceFiles({{dir.File("ED00001"), "new data"}, {dir.File("EV01"), "new control"}});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->cause, FileErrorCause::Busy);
  EXPECT_EQ(error->path, dir.File("ED00001"));
  EXPECT_EQ(bw::FileErrorMessage(*error).text,
            "%1 wird gerade von einem anderen Lauf gelesen oder geschrieben; bitte später noch einmal versuchen.");
  std::string bytes = "unchanged";
  error = ReadFileBytes(dir.File("EV01"), bytes);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->cause, FileErrorCause::Busy);
  EXPECT_EQ(error->step, bw::FileStep::Open);
  EXPECT_EQ(bytes, "unchanged");

  bw::platform::Unlock(bw::LockFilePath(dir.Folder()), other);
  EXPECT_EQ(dir.Read("ED00001"), "old data");
  EXPECT_EQ(dir.Read("EV01"), "old control");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"ED00001", "EV01"}));
  // Let go, the folder is free again.
  EXPECT_FALSE(ReplaceFiles({{dir.File("ED00001"), "new data"}, {dir.File("EV01"), "new control"}}));
}

TEST(FolderLock, TheLockFileOfAKilledRunIsTakenOverAndRemoved) {
  SeamScope seam;
  TempDir dir;
  bw::platform::LockHandle killed;
  ASSERT_EQ(bw::platform::TryLock(bw::LockFilePath(dir.Folder()), killed), bw::platform::LockAttempt::Held);
  bw::platform::AbandonLock(killed);
  EXPECT_FALSE(ReplaceFiles({{dir.File("EV01"), "x"}}));
  EXPECT_EQ(dir.List(), std::vector<std::string>{"EV01"});
}

TEST(FolderLock, AFolderWithoutALockFileIsStillRead) {
  // Where no lock file can be made (here: its name is taken by a folder), reading goes on.
  SeamScope seam;
  TempDir dir;
  dir.Write("EV01", "control");
  dir.Write("~BUCHWANDLER.LCK/inside", "");
  std::string bytes;
  EXPECT_FALSE(ReadFileBytes(dir.File("EV01"), bytes));
  EXPECT_EQ(bytes, "control");
}

#ifndef _WIN32
TEST(ReplaceFiles, ALinkIsFollowedAndTheFileItNamesKeepsItsPermissions) {
  TempDir dir;
  dir.Write("real/t.csv", "old");
  ASSERT_EQ(::chmod(dir.File("real/t.csv").c_str(), 0440), 0);
  ASSERT_EQ(::symlink("real/t.csv", dir.File("t.csv").c_str()), 0);
  ASSERT_FALSE(ReplaceFiles({{dir.File("t.csv"), "new"}}));
  struct stat link {};
  ASSERT_EQ(::lstat(dir.File("t.csv").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays a link";
  EXPECT_EQ(dir.Read("real/t.csv"), "new");
  struct stat real {};
  ASSERT_EQ(::stat(dir.File("real/t.csv").c_str(), &real), 0);
  EXPECT_EQ(real.st_mode & 07777, 0440u);
  EXPECT_EQ(dir.List("real"), std::vector<std::string>{"t.csv"});
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"real", "t.csv"}));
}

TEST(ReadFileBytes, APipeIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("EV01").c_str(), 0666), 0);
  std::string bytes = "unchanged";
  const auto error = ReadFileBytes(dir.File("EV01"), bytes);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->cause, FileErrorCause::NotAFile);
  EXPECT_EQ(error->step, bw::FileStep::Open);
  EXPECT_EQ(bytes, "unchanged");
}
#endif

TEST(ReplaceFiles, ATargetThatIsNoFileIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  dir.Write("ED00001", "old data");
  dir.Write("EV01/inside", "x");
#ifndef _WIN32
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0666), 0);
#endif
  std::vector<std::string> targets = {"EV01"};
#ifndef _WIN32
  targets.push_back("pipe");
#endif
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    const auto before = dir.List();
    auto error = ReplaceFiles({{dir.File("ED00001"), "new data"}, {dir.File(target), "new"}});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause, FileErrorCause::NotAFile);
    EXPECT_EQ(error->path, dir.File(target));
    EXPECT_EQ(bw::FileErrorMessage(*error).text, "%1 ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt.");
    EXPECT_EQ(dir.Read("ED00001"), "old data");
    EXPECT_EQ(dir.List(), before);
  }
}

}  // namespace
