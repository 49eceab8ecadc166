/*
 * Drives RunConversion through a fixture that builds the context for each run from a scripted
 * user, an in-memory profile and a process state. FakeKartei, where a test creates one, records
 * the library calls. The tests check that the IN and OUT choices are stored and which side runs
 * for each list index. They also check that refusals and cancellations stop the output side, and
 * that an exception ends in its message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conversion.h"
#include "db/booking_schema.h"
#include "testing/fake_kartei.h"
#include "testing/kne_files.h"
#include "testing/memory_profile.h"
#include "testing/scripted_user.h"
#include "testing/temp_dir.h"

namespace bw {
namespace {

using testing::ExportSheetAnswer;
using testing::FakeKartei;
using testing::MemoryProfile;
using testing::ScriptedUser;
using testing::TempDir;

// The text of the refused import, as the user script expects it.
constexpr const char* kImportFailed = "Fehler beim Import.";

// An export sheet answered with ok false, which ends the output side as Cancelled.
ExportSheetAnswer Cancelled() {
  ExportSheetAnswer answer;
  answer.ok = false;
  return answer;
}

class DispatchTest : public ::testing::Test {
protected:
  RunOutcome Run(int input, int output) { return RunWhole(input, output).outcome; }
  // Each call makes a new context over the same members, so profile and user state carry over
  // between runs in one test.
  ConversionResult RunWhole(int input, int output) {
    ConversionContext context{user, profile, state};
    return RunConversion(context, input, output);
  }
  void WriteDatevFiles() {
    dir.Write("EV01", testing::KneControlFile());
    // Control and data files that read as two bookings, as later tests count.
    dir.Write("ED00001", testing::KneDataFile("+100e1200a8400d0303y-250e1000a1200d0404yx150yz"));
  }

  TempDir dir;
  MemoryProfile profile;
  ProcessState state;
  ScriptedUser user;
};

TEST_F(DispatchTest, ChoicesAreStoredFirstWhateverFollows) {
  struct Case {
    int input, output;
  };
  // Indexes outside the lists, such as -1, 5 and 7, must be stored as well.
  for (const Case& c : {Case{0, 0}, Case{0, 1}, Case{1, 0}, Case{1, 1}, Case{-1, -1}, Case{5, 7}}) {
    SCOPED_TRACE(::testing::Message() << c.input << "/" << c.output);
    profile.writes.clear();
    // Unbound: the DATEV side is cancelled, the library side refused; either way nothing runs.
    if (c.input == 0) {
      user.ExpectControlFileCancel();
    } else {
      user.ExpectMessage(kImportFailed);
    }
    EXPECT_NE(Run(c.input, c.output), RunOutcome::Written);
    user.VerifyDone();
    // The choices must be the first two writes.
    ASSERT_GE(profile.writes.size(), 2u);
    EXPECT_EQ(profile.writes[0], "MAIN/IN=" + std::to_string(c.input));
    EXPECT_EQ(profile.writes[1], "MAIN/OUT=" + std::to_string(c.output));
  }
}

TEST_F(DispatchTest, UnboundLibraryRefusesTheDatabaseInput) {
  // No FakeKartei is created, so the library is unbound.
  ASSERT_EQ(state.databaseLibrary.loaded(), 0);
  user.ExpectMessage(kImportFailed);
  const ConversionResult result = RunWhole(1, 1);  // no export sheet follows
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(result.libraryRefusal, LibraryRefusal::None);  // the library never saw the import
}

TEST_F(DispatchTest, NoSelectionTakesLibraryImportAndDatevExport) {
  FakeKartei fake(state);
  user.ExpectExportSheet(Cancelled());
  // Index -1 takes the library input and the DATEV-file output. The cancelled sheet stops the run
  // before any library Export.
  EXPECT_EQ(Run(-1, -1), RunOutcome::Cancelled);
  EXPECT_EQ(fake.CallCount("Import"), 1);
  EXPECT_EQ(fake.CallCount("Export"), 0);
  EXPECT_EQ(*profile.Find("MAIN", "IN"), "-1");
  EXPECT_EQ(*profile.Find("MAIN", "OUT"), "-1");
}

TEST_F(DispatchTest, LibraryImportGetsTheFieldNamesAndItsListIsGivenBack) {
  FakeKartei fake(state);
  fake.onImport = [](FakeKartei& f) {
    f.Add({"01.02.2006", "", "", "5.00", "1200", "8400"});
    return 1;
  };
  EXPECT_EQ(Run(1, 0), RunOutcome::Written);
  // Names and titles are both the booking field names.
  const std::vector<std::string> names(kBookingFieldNames, kBookingFieldNames + kBookingFieldCount);
  EXPECT_EQ(fake.importNames, names);
  EXPECT_EQ(fake.importTitles, names);
  EXPECT_EQ(names[8], "Währung");
  // No list is left open, and calls holds the exact order of the library calls.
  EXPECT_EQ(fake.openLists, 0);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"Import", "GetCategoryDeleteChildList", "Export"}));
  EXPECT_EQ(fake.foreignHandleCalls, 0);
}

TEST_F(DispatchTest, RefusedLibraryImportStopsBeforeTheOutput) {
  for (int output : {0, 1}) {
    SCOPED_TRACE(output);
    FakeKartei fake(state);
    // An import that returns 0 is a refusal by a loaded library, so LibraryRefusal::Import is
    // reported.
    fake.onImport = [](FakeKartei&) { return 0; };
    user.ExpectMessage(kImportFailed);
    const ConversionResult result = RunWhole(1, output);
    EXPECT_EQ(result.outcome, RunOutcome::Failed);
    EXPECT_EQ(result.libraryRefusal, LibraryRefusal::Import);
    EXPECT_EQ(fake.CallCount("Export"), 0);
    EXPECT_EQ(fake.openLists, 0);
    user.VerifyDone();
  }
}

TEST_F(DispatchTest, CancelledDatevImportRunsNoOutputSide) {
  for (int output : {0, 1}) {
    SCOPED_TRACE(output);
    FakeKartei fake(state);
    user.ExpectControlFileCancel();
    EXPECT_EQ(Run(0, output), RunOutcome::Cancelled);
    // The cancelled DATEV import leaves only the EmptyData call on the fake.
    EXPECT_EQ(fake.calls, std::vector<std::string>{"EmptyData"});
    user.VerifyDone();
  }
}

TEST_F(DispatchTest, FailedDatevImportRunsNoOutputSide) {
  FakeKartei fake(state);
  // The control file is chosen but cannot be opened, which is a failure rather than a cancel.
  user.ExpectControlFile(dir.File("EV01")).ExpectMessage("Die Verwaltungsdatei konnte nicht geöffnet werden.");
  EXPECT_EQ(Run(0, 0), RunOutcome::Failed);
  EXPECT_EQ(fake.CallCount("Export"), 0);
}

TEST_F(DispatchTest, DatevFilesIntoTheLibraryExport) {
  FakeKartei fake(state);
  WriteDatevFiles();
  std::size_t recordsSeenByExport = 0;
  fake.onExport = [&](FakeKartei& f) {
    recordsSeenByExport = f.records.size();
    return 1;
  };
  user.ExpectControlFile(dir.File("EV01"));
  EXPECT_EQ(Run(0, 0), RunOutcome::Written);
  // Export sees both KNE bookings in the working database.
  EXPECT_EQ(recordsSeenByExport, 2u);
  EXPECT_EQ(fake.records[1].fields[kFieldSollKonto], "1200");
  EXPECT_EQ(fake.records[1].fields[kFieldHabenKonto], "1000");
}

TEST_F(DispatchTest, LibraryExportRefusalIsNoWrite) {
  FakeKartei fake(state);
  fake.onExport = [](FakeKartei&) { return 0; };
  const ConversionResult result = RunWhole(1, 0);
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(result.libraryRefusal, LibraryRefusal::Export);
  // Export ran once and returned 0, which counts as nothing written.
  EXPECT_EQ(fake.CallCount("Export"), 1);
}

TEST_F(DispatchTest, DatevImportWithoutLibraryOffersNoDatabaseExport) {
  ASSERT_EQ(state.databaseLibrary.loaded(), 0);
  WriteDatevFiles();
  user.ExpectControlFile(dir.File("EV01"));
  // Without a library the database output cannot run and counts as Cancelled, yet the imported
  // records stay in state.
  EXPECT_EQ(Run(0, 0), RunOutcome::Cancelled);
  EXPECT_EQ(state.importedRecords.size(), 2u);
}

TEST_F(DispatchTest, BoundLibraryWithoutDatabaseStopsEveryConversion) {
  for (int input : {0, 1}) {
    for (int output : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << input << "/" << output);
      // A bound fake without a working database stops before any library call.
      FakeKartei fake(state, false);
      profile.writes.clear();
      user.ExpectMessage("Die Datenbank kann nicht initialisert werden!");
      EXPECT_EQ(Run(input, output), RunOutcome::Failed);
      EXPECT_TRUE(fake.calls.empty());
      // Exactly the two choices are written, because they are stored before the check.
      EXPECT_EQ(profile.writes.size(), 2u);
      user.VerifyDone();
    }
  }
}

TEST_F(DispatchTest, AnythingUnexpectedEndsTheConversionWithItsReason) {
  FakeKartei fake(state);
  // The profile write fails at the very first store, before any library call. RunConversion
  // catches the failure and shows its reason.
  profile.writeFailure = "settings file gone";
  user.ExpectMessage("Unerwarteter Fehler: settings file gone");
  const ConversionResult result = RunWhole(1, 0);
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(result.libraryRefusal, LibraryRefusal::None);
  EXPECT_TRUE(fake.calls.empty());
}

// Index 2 of both lists is the DATEV-Format; every other index keeps its meaning.
TEST_F(DispatchTest, EachItemRunsItsSide) {
  for (int input : {0, 1, 2}) {
    for (int output : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << input << "/" << output);
      FakeKartei fake(state);
      fake.onImport = [](FakeKartei& f) {
        f.Add({"01.02.2006", "", "", "5.00", "1200", "8400"});
        return 1;
      };
      WriteDatevFiles();
      // An EXTF batch file for input 2.
      dir.Write("EXTF_a.csv", "\"EXTF\";700;21;\"Buchungsstapel\";13;;;;;;1001;1;20060101;4;20060101;20061231\r\n"
                              "Umsatz\r\n5,00;S;;;;;1200;8400;;0102\r\n");
      // Each file input asks for its own file. Input 1 uses the library and asks for none.
      if (input == 0) user.ExpectControlFile(dir.File("EV01"));
      if (input == 2) user.ExpectBatchFile(dir.File("EXTF_a.csv"));
      if (output != 0) user.ExpectExportSheet(Cancelled());
      const RunOutcome outcome = Run(input, output);
      // Output 0 writes through the library Export. Outputs 1 and 2 open their export sheet, which
      // is cancelled.
      EXPECT_EQ(outcome, output == 0 ? RunOutcome::Written : RunOutcome::Cancelled);
      EXPECT_EQ(fake.CallCount("Import"), input == 1 ? 1 : 0);
      EXPECT_EQ(fake.CallCount("Export"), output == 0 ? 1 : 0);
      // The last sheet caption shows which export was offered: DATEV-Datei for 1, DATEV-Format for
      // 2, none for 0.
      EXPECT_EQ(user.sheetCaptions.empty() ? std::string() : user.sheetCaptions.back(),
                output == 1 ? "Einstellungen zum DATEV-Export"
                            : output == 2 ? "Einstellungen zum Export im DATEV-Format" : "");
      user.VerifyDone();
      // Captions are cleared so the next pair starts with none.
      user.sheetCaptions.clear();
    }
  }
}

TEST_F(DispatchTest, KneFilesIntoABatchInOneStep) {
  FakeKartei fake(state);
  WriteDatevFiles();
  // The Beraternummer 1001 from the profile appears in the batch file name.
  profile.Set("DATEV", "BERATERNUMMER", "1001");
  testing::TempDir out;
  user.ExpectControlFile(dir.File("EV01")).ExpectExportSheet().ExpectFolder(out.Folder());
  ASSERT_EQ(Run(0, 2), RunOutcome::Written);
  const std::vector<std::string> files = out.List();
  // Exactly one EXTF file is written into the chosen folder.
  ASSERT_EQ(files, std::vector<std::string>{"EXTF_Buchungsstapel_1001_1_20060101-20061231.csv"});
  const std::string batch = out.Read(files[0]);
  // Both bookings of the KNE delivery, the negative one as an "S" row of its exchanged accounts.
  EXPECT_NE(batch.find("\r\n1,00;\"S\";\"\";;;\"\";1200;8400;\"\";0303;"), std::string::npos);
  EXPECT_NE(batch.find("\r\n2,50;\"S\";\"\";;;\"\";1200;1000;\"\";0404;"), std::string::npos);
}

}  // namespace
}  // namespace bw
