/*
 * Tests RunDatevImport end to end. Each run goes through a ConversionContext over a ScriptedUser,
 * a MemoryProfile and a ProcessState, and a FakeKartei stands in for the database. The
 * expectations show the order of a run: the database is emptied first, then the user picks the
 * control file and the chosen path is stored in the profile. Next the control file's length and
 * file records are checked, and every named ED data file is located and checked. Only then are
 * bookings decoded and added, and messages and import summaries are reported to the user. Scripted
 * expectations must be queued before each run; VerifyDone then checks that all of them were
 * consumed.
 */
#include "kne/datev_import_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <string>

#include "db/booking_schema.h"
#include "kne/booking_decoder.h"
#include "kne/control_file.h"
#include "testing/fake_kartei.h"
#include "testing/kne_files.h"
#include "testing/memory_profile.h"
#include "testing/scripted_user.h"
#include "testing/temp_dir.h"

namespace bw {
namespace {

using testing::FakeKartei;
using testing::MemoryProfile;
using testing::ScriptedUser;
using testing::TempDir;

// The exact message texts the run is expected to show the user. Each test queues the ones it
// expects, so rewording a message in the run means changing it here too.
constexpr const char* kBadFormat = "Ungültiges Dateiformat.";
constexpr const char* kNoControlFile = "Die Verwaltungsdatei konnte nicht geöffnet werden.";
constexpr const char* kNoDataFile = "Die Buchungsdatendatei wurde nicht gefunden.";
constexpr const char* kDataFileNotOpened = "Die Datendatei konnte nicht geöffnet werden.";
constexpr const char* kNotRead = "Die Datei konnte nicht gelesen werden.";
constexpr const char* kNoBookings = "Es wurden keine Buchungen gefunden.";

// With the defaults the control file names ED00001, and the period start 010106 makes the booking
// year 2006.
std::string ControlFile(const std::string& number = "00001", const std::string& start = "010106") {
  return testing::KneControlFile(number, start);
}
std::string DataFile(const std::string& records, std::size_t blocks = 0) { return testing::KneDataFile(records, blocks); }

// Under the default period start this decodes into a single booking dated 03.03.2006 with amount
// "1234.50", fields "1200", "8400" and "9", and currency "EUR", as the first test asserts.
const std::string kOneBooking = "+123450l9a8400d0303e1200\xB3" "EUR\x1Cyx123450yz";

// Every test gets a fresh temporary folder, profile, scripted user and process state.
class ImportRunTest : public ::testing::Test {
protected:
  // True when the files were read.
  bool Run() { return Outcome() == ImportOutcome::Read; }
  // A new context is built on each call, so a test can run the import several times. Each run
  // empties the fake database first, so record counts stay per run.
  ImportOutcome Outcome() {
    ConversionContext context{user, profile, state};
    return RunDatevImport(context);
  }
  // The control file path the scripted user returns as their choice.
  std::string ControlPath() const { return dir.File("EV01"); }
  // One run on the files in dir that either reads the one booking of kOneBooking or stops
  // with "Ungültiges Dateiformat." and reads none.
  void ExpectOneBookingOrBadFormat(bool accepted) {
    user.ExpectControlFile(ControlPath());
    if (!accepted) user.ExpectMessage(kBadFormat);
    EXPECT_EQ(Run(), accepted);
    // The count is 1 or 0 and not cumulative because every run starts by emptying the database.
    EXPECT_EQ(fake.records.size(), accepted ? 1u : 0u);
    user.VerifyDone();
  }

  // state is declared before fake because members are initialised in declaration order and fake is
  // built from state.
  TempDir dir;
  MemoryProfile profile;
  ScriptedUser user;
  ProcessState state;
  FakeKartei fake{state};
};

TEST_F(ImportRunTest, ReadsTheNamedDataFileIntoTheEmptiedDatabase) {
  // This record must be gone after the run, which proves the database is emptied before reading.
  fake.Add({"old"});
  dir.Write("EV01", ControlFile());
  dir.Write("ED00001", DataFile(kOneBooking));
  user.ExpectControlFile(ControlPath(), "EV01");
  EXPECT_TRUE(Run());
  ASSERT_EQ(fake.records.size(), 1u);
  const FakeKartei::Fields expected{"03.03.2006", "", "", "1234.50", "1200", "8400", "9", "", "EUR", "", ""};
  EXPECT_EQ(fake.records[0].fields, expected);
  // importedRecords lists the ids the database handed back for the added bookings.
  EXPECT_EQ(state.importedRecords, std::vector<KARTEI_RECORD>{fake.records[0].id});
  EXPECT_EQ(fake.calls.front(), "EmptyData");
  // Exactly one profile write happens: the chosen control file path under MAIN/IN_DATEV_PATH.
  EXPECT_EQ(profile.writes, std::vector<std::string>{"MAIN/IN_DATEV_PATH=" + ControlPath()});
  // Both files are closed: they can be removed at once (Windows refuses to remove open files).
  EXPECT_TRUE(std::filesystem::remove(dir.Path() / "EV01"));
  EXPECT_TRUE(std::filesystem::remove(dir.Path() / "ED00001"));
}

// Emptying happens before the user is asked, so a cancelled choice still leaves an empty database
// and cleared importedRecords. The stored path is left unwritten.
TEST_F(ImportRunTest, CancelLeavesEmptyDatabaseAndStoredPath) {
  fake.Add({"old"});
  state.importedRecords = {5, 6};
  profile.Set("MAIN", "IN_DATEV_PATH", "C:\\alt\\EV01");
  // The stored path is what the user is offered as the starting choice.
  user.ExpectControlFileCancel("C:\\alt\\EV01");
  EXPECT_EQ(Outcome(), ImportOutcome::Cancelled);
  EXPECT_TRUE(fake.records.empty());
  EXPECT_EQ(fake.calls, std::vector<std::string>{"EmptyData"});
  EXPECT_TRUE(state.importedRecords.empty());
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_EQ(*profile.Find("MAIN", "IN_DATEV_PATH"), "C:\\alt\\EV01");
}

// A stored 300-character path is offered as its first 259 characters.
TEST_F(ImportRunTest, StoredPathIsOfferedCutTo259Characters) {
  const std::string longPath(300, 'a');
  profile.Set("MAIN", "IN_DATEV_PATH", longPath);
  user.ExpectControlFileCancel(longPath.substr(0, 259));
  EXPECT_FALSE(Run());
}

// The path is written to the profile and to state before the control file is opened, so it stays
// stored even when opening fails.
TEST_F(ImportRunTest, ChosenPathIsStoredWhateverFollows) {
  user.ExpectControlFile(dir.File("missing/EV01")).ExpectMessage(kNoControlFile);
  EXPECT_EQ(Outcome(), ImportOutcome::Failed);
  EXPECT_EQ(*profile.Find("MAIN", "IN_DATEV_PATH"), dir.File("missing/EV01"));
  EXPECT_EQ(state.storedImportPath, dir.File("missing/EV01"));
}

TEST_F(ImportRunTest, ControlFileThatIsAFolderCannotBeOpened) {
  std::filesystem::create_directory(dir.Path() / "EV01");
  user.ExpectControlFile(ControlPath()).ExpectMessage(kNoControlFile);
  EXPECT_FALSE(Run());
}

// 256 is the only length here that passes. 512 is a valid length for three file records, but the
// two appended records are spaces and do not start with V.
TEST_F(ImportRunTest, ControlFileMustHoldExactly256Bytes) {
  dir.Write("ED00001", DataFile(kOneBooking));
  for (std::size_t length : {0u, 1u, 255u, 257u, 512u}) {
    SCOPED_TRACE(length);
    std::string control = ControlFile();
    control.resize(length, ' ');
    dir.Write("EV01", control);
    user.ExpectControlFile(ControlPath()).ExpectMessage(kBadFormat);
    EXPECT_FALSE(Run());
    user.VerifyDone();
    EXPECT_TRUE(fake.records.empty());
  }
}

// A blank number field reads as 0, so the run looks for ED00000.
TEST_F(ImportRunTest, BlankControlFileLooksForED00000) {
  dir.Write("EV01", std::string(256, ' '));
  user.ExpectControlFile(ControlPath()).ExpectMessage(kNoDataFile);
  EXPECT_FALSE(Run());
  user.VerifyDone();

  // Nothing else of the control file is checked: with an ED00000 beside it the run goes on,
  // and the blank period start (day and month 0 of 2000) gives the booking year 1999.
  dir.Write("ED00000", DataFile(kOneBooking));
  user.ExpectControlFile(ControlPath());
  EXPECT_TRUE(Run());
  ASSERT_EQ(fake.records.size(), 1u);
  EXPECT_EQ(fake.records[0].fields[kFieldDatum], "03.03.1999");
}

// The number is parsed like a lenient integer: leading blanks and a plus sign are allowed and
// digits stop at the first non-digit. No digits at all gives 0, and the result is zero-padded to
// five digits, so "4x999" names ED00004.
TEST_F(ImportRunTest, DataFileNumberIsReadLeniently) {
  struct Case {
    const char* name;
    std::string field;
    const char* file;
  };
  const std::vector<Case> cases = {
      {"seven", "00007", "ED00007"},       {"blanks_around", " 12  ", "ED00012"},
      {"plus_sign", "+0003", "ED00003"},   {"letters", "abcde", "ED00000"},
      {"digits_then_text", "4x999", "ED00004"}, {"large", "99999", "ED99999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder so that a data file left from an earlier case cannot be found.
    TempDir folder;
    folder.Write("EV01", ControlFile(c.field));
    folder.Write(c.file, DataFile(kOneBooking));
    user.ExpectControlFile(folder.File("EV01"));
    EXPECT_TRUE(Run());
    EXPECT_EQ(fake.records.size(), 1u);
    user.VerifyDone();
  }
}

// The start is DDMMYY on base year 2000, and out-of-range days and months carry over. For example,
// 000006 is day 0 of month 0 of 2006, which rolls back into 2005. 011305 is month 13 of 2005,
// which becomes 2006. 321299 is 32 December 2099, which becomes 2100. The day and month in the
// result come from the booking itself.
TEST_F(ImportRunTest, PeriodStartGivesTheBookingYearWithCarry) {
  struct Case {
    const char* name;
    std::string start;
    const char* datum;
  };
  const std::vector<Case> cases = {
      {"first_of_2006", "010106", "03.03.2006"},   {"end_of_2005", "311205", "03.03.2005"},
      {"day_and_month_zero", "000006", "03.03.2005"}, {"month_13", "011305", "03.03.2006"},
      {"day_32_of_december", "321299", "03.03.2100"}, {"blank_year", "0101  ", "03.03.2000"},
  };
  dir.Write("ED00001", DataFile(kOneBooking));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("EV01", ControlFile("00001", c.start));
    user.ExpectControlFile(ControlPath());
    EXPECT_TRUE(Run());
    ASSERT_EQ(fake.records.size(), 1u);
    EXPECT_EQ(fake.records[0].fields[kFieldDatum], c.datum);
    user.VerifyDone();
  }
}

// The control file names ED00002 while only ED00001 exists.
TEST_F(ImportRunTest, MissingDataFileIsReported) {
  dir.Write("EV01", ControlFile("00002"));
  dir.Write("ED00001", DataFile(kOneBooking));
  user.ExpectControlFile(ControlPath()).ExpectMessage(kNoDataFile);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(fake.records.empty());
}

#ifndef _WIN32
// Windows itself refuses such long names; elsewhere the control file can be read and only
// the run's own limit stops the data file name.
TEST_F(ImportRunTest, DataFileNameOfMoreThan259CharactersIsNotLookedFor) {
  for (std::size_t nameLength : {259u, 260u}) {
    SCOPED_TRACE(nameLength);
    // The full file name is the temp folder, a separator, the padding folder, "/" and the
    // seven-character name. So the padding is the target length minus 7, minus the folder length,
    // minus those 2 separators.
    const std::size_t folderLength = nameLength - 7;  // "ED00001"
    const std::size_t padding = folderLength - dir.Folder().size() - 2;
    const std::string sub = std::string(padding, 'f');
    dir.Write(sub + "/EV01", ControlFile());
    dir.Write(sub + "/ED00001", DataFile(kOneBooking));
    // Guards the arithmetic: the data file path really has the length under test.
    ASSERT_EQ(dir.File(sub + "/ED00001").size(), nameLength);
    user.ExpectControlFile(dir.File(sub + "/EV01"));
    if (nameLength > 259) user.ExpectMessage(kNoDataFile);
    EXPECT_EQ(Run(), nameLength <= 259);
    user.VerifyDone();
    // Removed so the next length is built in a clean folder.
    std::filesystem::remove_all(dir.Path() / sub);
  }
}
#endif

TEST_F(ImportRunTest, DataFileThatIsAFolderCannotBeOpened) {
  dir.Write("EV01", ControlFile());
  std::filesystem::create_directory(dir.Path() / "ED00001");
  user.ExpectControlFile(ControlPath()).ExpectMessage(kDataFileNotOpened);
  EXPECT_FALSE(Run());
}

// NUL padding keeps the booking at the front. Only 256 and 512 pass the length check; every other
// length is rejected before any booking is read.
TEST_F(ImportRunTest, DataFileLengthMustBeANonZeroMultipleOf256) {
  dir.Write("EV01", ControlFile());
  struct Case {
    std::size_t length;
    bool accepted;
  };
  for (const Case& c : {Case{0, false}, Case{255, false}, Case{257, false}, Case{300, false}, Case{256, true},
                        Case{512, true}}) {
    SCOPED_TRACE(c.length);
    std::string data = DataFile(kOneBooking);
    data.resize(c.length, '\0');
    dir.Write("ED00001", data);
    ExpectOneBookingOrBadFormat(c.accepted);
  }
}

// The block count in the control file is set to 1 while the data file is built with a blocks value
// of 3, and all 20 bookings are still read.
TEST_F(ImportRunTest, BlockCountOfTheControlFileIsNotCompared) {
  std::string control = ControlFile();
  control.replace(179, 5, "00001");
  dir.Write("EV01", control);
  std::string records;
  for (int i = 0; i < 20; ++i) records += "+100e1200a8400d0101y";
  records += "x2000yz";
  dir.Write("ED00001", DataFile(records, 3));
  user.ExpectControlFile(ControlPath());
  EXPECT_TRUE(Run());
  EXPECT_EQ(fake.records.size(), 20u);
  EXPECT_EQ(state.importedRecords.size(), 20u);
}

// A data file without bookings shows a message but still counts as a successful read.
TEST_F(ImportRunTest, DataFileWithoutBookingsStillSucceeds) {
  dir.Write("EV01", ControlFile());
  dir.Write("ED00001", DataFile(""));
  user.ExpectControlFile(ControlPath()).ExpectMessage(kNoBookings);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(fake.records.empty());
}

// Stands in for the platform's add function: it adds two records, then throws std::bad_alloc on
// the third.
KARTEI_RECORD ThrowingAddRecord(KARTEI_DB, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  FakeKartei& fake = *FakeKartei::Active();
  if (fake.records.size() >= 2) throw std::bad_alloc();
  fake.records.push_back({fake.nextId++, {}});
  return fake.records.back().id;
}

TEST_F(ImportRunTest, PlatformFailureWhileDecodingIsReportedAndKeepsEarlierBookings) {
  dir.Write("EV01", ControlFile());
  dir.Write("ED00001", DataFile("+1e1y+2e2y+3e3y+4e4yx10yz"));
  // Swapping the function and rebinding makes the run call the throwing version.
  fake.functions.AddRecord = ThrowingAddRecord;
  fake.Rebind();
  user.ExpectControlFile(ControlPath()).ExpectMessage(kNotRead);
  EXPECT_FALSE(Run());
  EXPECT_EQ(fake.records.size(), 2u);
  EXPECT_EQ(state.importedRecords.size(), 2u);
  // Removal succeeding shows the data file was closed even though decoding ended with an
  // exception.
  EXPECT_TRUE(std::filesystem::remove(dir.Path() / "ED00001")) << "the data file was closed";
}

// A failing profile write surfaces as "Unerwarteter Fehler: " plus the reason. No booking is
// added, because the path is stored before any file is read.
TEST_F(ImportRunTest, AnythingUnexpectedEndsTheRunWithItsReason) {
  dir.Write("EV01", ControlFile());
  dir.Write("ED00001", DataFile(kOneBooking));
  profile.writeFailure = "settings file gone";
  user.ExpectControlFile(ControlPath()).ExpectMessage("Unerwarteter Fehler: settings file gone");
  EXPECT_EQ(Outcome(), ImportOutcome::Failed);
  EXPECT_TRUE(fake.records.empty());
}

using testing::KneControlFileOf;
using testing::KneFileRecord;

// A data file that decodes into bookings if anything reads it as bookings: the label lines
// of a master-data file ("t1200", 0x1E, "Bank", 0x1C, "y") are of that shape.
const std::string kMasterData = DataFile("t1200\x1E" "Bank\x1Cyt1400\x1E" "Forderungen\x1Cyz");

// Application number 13 marks master data, which is neither decoded nor looked for. The booking
// files take their years from their own periods: 010107 gives 2007 and 010108 gives 2008.
TEST_F(ImportRunTest, SeveralFileRecordsReadEveryBookingFileAndPassOverMasterData) {
  dir.Write("EV01", KneControlFileOf({KneFileRecord("00001", "11", "010107", "310107"),
                                      KneFileRecord("00002", "13", "010189", "310107"),
                                      KneFileRecord("00003", "13", "010199", "310107"),
                                      KneFileRecord("00004", "11", "010108", "311208")}));
  dir.Write("ED00001", DataFile("+100e1200a8400d0201y+200e1200a8400d0301yx300yz"));
  dir.Write("ED00002", kMasterData);
  // ED00003 is missing: a master-data file is never looked for.
  dir.Write("ED00004", DataFile("+300e1000a4930d0402yx300yz"));
  user.ExpectControlFile(ControlPath());
  EXPECT_TRUE(Run());
  ASSERT_EQ(fake.records.size(), 3u);
  // In the order of the file records, each with the year of its own period.
  EXPECT_EQ(fake.records[0].fields[kFieldDatum], "02.01.2007");
  EXPECT_EQ(fake.records[1].fields[kFieldDatum], "03.01.2007");
  EXPECT_EQ(fake.records[2].fields[kFieldDatum], "04.02.2008");
  // Amount digits are read as hundredths, so +300 becomes "3.00", just as +123450 became
  // "1234.50".
  EXPECT_EQ(fake.records[2].fields[kFieldBetrag], "3.00");
  EXPECT_EQ(state.importedRecords.size(), 3u);
  // The counts agree with two booking files read, two master-data records passed over and three
  // bookings added.
  EXPECT_EQ(user.importSummaries, (std::vector<ImportSummary>{{2, 2, 3, std::nullopt}}));
}

// Each case builds a control file from a number of file records and then pads or cuts it. Only
// lengths that match the records exactly pass, and zero records fail.
TEST_F(ImportRunTest, ControlFileLengthMustFitItsFileRecords) {
  dir.Write("ED00001", DataFile(kOneBooking));
  const std::string record = KneFileRecord("00001");
  struct Case {
    std::size_t records;
    int extra;  // bytes more or fewer than the records take
    bool accepted;
  };
  const std::vector<Case> cases = {
      {0, 0, false}, {1, -1, false}, {1, 1, false}, {2, -1, false}, {2, 0, true},
      {2, 1, false}, {3, -64, false}, {3, 0, true}, {5, 0, true},   {5, 127, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.records << " records " << c.extra << " bytes");
    std::string control = KneControlFileOf(std::vector<std::string>(c.records, record));
    control.resize(control.size() + c.extra, ' ');
    dir.Write("EV01", control);
    // The same data file named several times is read once.
    ExpectOneBookingOrBadFormat(c.accepted);
  }
}

// With several file records each must begin with an upper-case V; a lower-case v in either
// position rejects the whole control file.
TEST_F(ImportRunTest, EachOfSeveralFileRecordsMustBeginWithV) {
  dir.Write("ED00001", DataFile(kOneBooking));
  dir.Write("ED00002", DataFile(kOneBooking));
  for (std::size_t spoiled : {0u, 1u}) {
    SCOPED_TRACE(spoiled);
    std::vector<std::string> records = {KneFileRecord("00001"), KneFileRecord("00002")};
    records[spoiled][0] = 'v';
    dir.Write("EV01", KneControlFileOf(records));
    user.ExpectControlFile(ControlPath()).ExpectMessage(kBadFormat);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(fake.records.empty());
    user.VerifyDone();
  }
  // One file record alone is read as leniently as ever.
  std::string record = KneFileRecord("00001");
  // A single file record starting with a blank is still accepted.
  record[0] = ' ';
  dir.Write("EV01", KneControlFileOf({record}));
  user.ExpectControlFile(ControlPath());
  EXPECT_TRUE(Run());
  EXPECT_EQ(fake.records.size(), 1u);
}

// Master data alone gives the no-bookings message but still counts as a successful read.
TEST_F(ImportRunTest, MasterDataAloneGivesNoBookings) {
  dir.Write("EV01", KneControlFileOf({KneFileRecord("00001", "13")}));
  dir.Write("ED00001", kMasterData);
  user.ExpectControlFile(ControlPath()).ExpectMessage(kNoBookings);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(fake.records.empty());
  EXPECT_EQ(user.importSummaries, (std::vector<ImportSummary>{{0, 1, 0, std::nullopt}}));
  user.VerifyDone();

  // Only "13" is master data: under any other application number the same file is decoded,
  // and its label lines come out as two bookings.
  for (const char* application : {"11", "  ", "31", "1 ", " 3"}) {
    SCOPED_TRACE(application);
    dir.Write("EV01", KneControlFileOf({KneFileRecord("00001", application)}));
    user.ExpectControlFile(ControlPath());
    EXPECT_TRUE(Run());
    EXPECT_EQ(fake.records.size(), 2u);
    // Master data has no control sum: read as bookings, the file runs out before one.
    EXPECT_EQ(user.importSummaries.back(), (ImportSummary{1, 0, 2, PartlyReadFile{"ED00001", 2, 124, 256, 256}}));
    user.VerifyDone();
  }
}

// Three files without bookings produce the no-bookings message only once.
TEST_F(ImportRunTest, NoBookingInAnyOfSeveralFilesIsSaidOnce) {
  dir.Write("EV01", KneControlFileOf({KneFileRecord("00001"), KneFileRecord("00002", "13"), KneFileRecord("00003")}));
  dir.Write("ED00001", DataFile("x0yz"));
  dir.Write("ED00002", kMasterData);
  dir.Write("ED00003", DataFile(""));
  user.ExpectControlFile(ControlPath()).ExpectMessage(kNoBookings);
  EXPECT_TRUE(Run());
  user.VerifyDone();
  EXPECT_EQ(user.shownMessages, std::vector<std::string>{kNoBookings});
  // ED00003 ends without a control sum; the first data file read in part is the one named.
  EXPECT_EQ(user.importSummaries,
            (std::vector<ImportSummary>{{2, 1, 0, PartlyReadFile{"ED00003", 0, 93, 256, 256}}}));
}

// One file with a booking is enough to avoid the no-bookings message.
TEST_F(ImportRunTest, BookingsFromAnyOfSeveralFilesAreEnough) {
  dir.Write("EV01", KneControlFileOf({KneFileRecord("00001"), KneFileRecord("00002")}));
  dir.Write("ED00001", DataFile("x0yz"));
  dir.Write("ED00002", DataFile(kOneBooking));
  user.ExpectControlFile(ControlPath());
  EXPECT_TRUE(Run());
  EXPECT_EQ(fake.records.size(), 1u);
  EXPECT_TRUE(user.shownMessages.empty());
}

// Every booking file is found and checked before the first is decoded: a delivery with a
// missing or damaged file adds nothing at all.
TEST_F(ImportRunTest, FaultyLaterBookingFileStopsBeforeAnyBookingIsAdded) {
  struct Case {
    const char* name;
    // Damages the third file record's data file after a valid delivery has been written.
    std::function<void(TempDir&)> spoil;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"missing", [](TempDir& d) { std::filesystem::remove(d.Path() / "ED00003"); }, kNoDataFile},
      {"folder", [](TempDir& d) {
         std::filesystem::remove(d.Path() / "ED00003");
         std::filesystem::create_directory(d.Path() / "ED00003");
       }, kDataFileNotOpened},
      {"length_300", [](TempDir& d) { d.Write("ED00003", std::string(300, '\0')); }, kBadFormat},
      {"empty", [](TempDir& d) { d.Write("ED00003", ""); }, kBadFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    folder.Write("EV01", KneControlFileOf({KneFileRecord("00001"), KneFileRecord("00002", "13"),
                                           KneFileRecord("00003")}));
    folder.Write("ED00001", DataFile(kOneBooking));
    folder.Write("ED00003", DataFile(kOneBooking));
    // The spoiling runs after ED00003 is written, so the damage is the only difference from a
    // valid delivery.
    c.spoil(folder);
    user.ExpectControlFile(folder.File("EV01")).ExpectMessage(c.message);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(fake.records.empty());
    EXPECT_TRUE(state.importedRecords.empty());
    // No summary means nothing was decoded; all checks fail before the first file is read.
    EXPECT_TRUE(user.importSummaries.empty());
    user.VerifyDone();
  }
}

// When the period end falls in a later year than the start, months before the start month take the
// end year. With 010706 to 300607, January gives 2007 and July gives 2006. An end before the
// start, a blank end or an end carried back into the start year keep every month in the start
// year.
TEST_F(ImportRunTest, BusinessYearIntoTheNextCalendarYear) {
  struct Case {
    const char* name;
    std::string start, end;
    const char* january;
    const char* july;
  };
  const std::vector<Case> cases = {
      {"july_to_june", "010706", "300607", "15.01.2007", "15.07.2006"},
      {"within_one_year", "010106", "311206", "15.01.2006", "15.07.2006"},
      {"end_before_start", "010706", "300605", "15.01.2006", "15.07.2006"},
      {"blank_end", "010706", "", "15.01.2006", "15.07.2006"},
      // Carried over like the start: day 0 of January 2007 is the last of December 2006.
      {"end_carried_back", "010706", "000107", "15.01.2006", "15.07.2006"},
  };
  // Two bookings dated 15 January and 15 July.
  dir.Write("ED00001", DataFile("+1d1501y+2d1507yx3yz"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("EV01", KneControlFileOf({KneFileRecord("00001", "11", c.start, c.end)}));
    user.ExpectControlFile(ControlPath());
    EXPECT_TRUE(Run());
    ASSERT_EQ(fake.records.size(), 2u);
    EXPECT_EQ(fake.records[0].fields[kFieldDatum], c.january);
    EXPECT_EQ(fake.records[1].fields[kFieldDatum], c.july);
    user.VerifyDone();
  }
}

// A longer record before the first booking does not throw off where that booking is read.
TEST_F(ImportRunTest, FirstBookingIsReadAfterALongerVersionRecord) {
  std::string data = std::string(80, 'H') + "\xB5" "1,4,4,KAREWE\x1Cy" + kOneBooking;
  data.resize(256, '\0');
  dir.Write("EV01", ControlFile());
  dir.Write("ED00001", data);
  user.ExpectControlFile(ControlPath());
  EXPECT_TRUE(Run());
  ASSERT_EQ(fake.records.size(), 1u);
  EXPECT_EQ(fake.records[0].fields[kFieldBetrag], "1234.50");
}

// Valid lengths are 128 bytes plus 128 per file record. So 256 is one record and 128 × 100000 is
// 99999 records; 128 alone, 100001 blocks and any length that is not a multiple of 128 fail.
TEST(ControlFileLengthTest, UpTo99999FileRecords) {
  EXPECT_FALSE(IsControlFileLength(128));
  EXPECT_TRUE(IsControlFileLength(256));
  EXPECT_TRUE(IsControlFileLength(128 * 100000));
  EXPECT_FALSE(IsControlFileLength(128 * 100001));
  EXPECT_FALSE(IsControlFileLength(128 * 100000 + 1));
}

// No database library is loaded and no FakeKartei is bound, yet decoding still runs and each
// booking is recorded with id -1.
TEST(ImportRunUnboundTest, WithoutTheLibraryDecodingStillRuns) {
  ProcessState state;
  ASSERT_EQ(state.databaseLibrary.loaded(), 0);
  TempDir dir;
  MemoryProfile profile;
  ScriptedUser user;
  dir.Write("EV01", ControlFile());
  dir.Write("ED00001", DataFile("+1e1y+2e2yx3yz"));
  user.ExpectControlFile(dir.File("EV01"));
  ConversionContext context{user, profile, state};
  EXPECT_EQ(RunDatevImport(context), ImportOutcome::Read);
  EXPECT_EQ(state.importedRecords, (std::vector<KARTEI_RECORD>{-1, -1}));
}

// With a drive (any character followed by a colon) the folder ends in one backslash: trailing
// backslashes are collapsed and a backslash is added even after a forward slash. Without a drive,
// the text up to the last separator is kept as it is, and a bare name gives an empty folder.
TEST(ControlFileFolderTest, DriveDirectoryAndNoDrive) {
  struct Case {
    const char* path;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\Daten\\DATEV\\EV01", "C:\\Daten\\DATEV\\"},
      {"c:/daten/EV01", "c:/daten/\\"},
      {"C:EV01", "C:\\"},
      {"C:\\EV01", "C:\\"},
      {"D:\\a\\\\EV01", "D:\\a\\"},
      {"\\\\server\\share\\EV01", "\\\\server\\share\\"},
      {"/home/buch/kne/EV01", "/home/buch/kne/"},
      {"kne/EV01", "kne/"},
      {"EV01", ""},
      {"", ""},
      {"1:\\EV01", "1:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ControlFileFolder(c.path), c.folder);
  }
}

}  // namespace
}  // namespace bw
