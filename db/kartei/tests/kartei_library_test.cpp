// The library as the program binds and calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/commit_seam.h"
#include "core/files.h"
#include "core/platform.h"
#include "db/booking_schema.h"
#include "db/database_library.h"
#include "testing/working_database.h"

namespace bw {
namespace {

using Library = testing::WorkingDatabaseTest;
using testing::kBookingHeader;

// A booking with all eleven fields in schema order, some of them empty; other tests expect its
// export line to be exactly these values joined by semicolons.
const std::vector<std::string> kMiete = {"03.03.2006", "R17", "", "1234.50", "1200", "8400",
                                         "9",          "Miete", "EUR", "", ""};

TEST_F(Library, NewDatabaseHasTheElevenFieldsAndNoRecords) {
  ASSERT_EQ(Export("leer.csv"), 1) << LastError();
  EXPECT_EQ(ReadFile("leer.csv"), kBookingHeader);
  EXPECT_EQ(List(""), std::vector<KARTEI_RECORD>{});
  // With these arguments Seek gives the journal's first record; in a database without records it
  // gives -1.
  EXPECT_EQ(library.Seek(db, -3, 0, 0, 1, 0, 0, 3), -1);
}

// The last error is the calling thread's: a failure in one thread does not show in another, and
// the next call of the thread that failed clears it.
TEST_F(Library, EachThreadHasItsOwnLastError) {
  // Field 99 is out of range, so the call fails and sets this thread's last error.
  ASSERT_NE(library.SetData(db, 99, "x", 1, 0, 0, 0), 1);
  const std::string mine = library.GetLastErrorString();
  EXPECT_FALSE(mine.empty());
  std::string otherBefore, otherAfterFailure, otherAfterSuccess;
  std::thread other([&] {
    // The main thread's error is already set here, yet this thread starts with none.
    otherBefore = library.GetLastErrorString();
    // "Journal" is no view name; the view is only reachable through KARTEI_JOURNAL_VIEW.
    library.Sort(db, "Journal");
    otherAfterFailure = library.GetLastErrorString();
    library.Sort(db, KARTEI_JOURNAL_VIEW);
    otherAfterSuccess = library.GetLastErrorString();
  });
  other.join();
  EXPECT_EQ(otherBefore, "");
  EXPECT_EQ(otherAfterFailure, "Die Ansicht „Journal“ gibt es nicht.");
  EXPECT_EQ(otherAfterSuccess, "");
  // Neither the other thread's failure nor its success has touched this thread's error.
  EXPECT_EQ(library.GetLastErrorString(), mine);
  EXPECT_EQ(library.Sort(db, KARTEI_JOURNAL_VIEW), 1);
  EXPECT_STREQ(library.GetLastErrorString(), "");
}

TEST_F(Library, ValuesReadBackAsStored) {
  // The second booking has a malformed date, padded blanks, quotes, a semicolon, CR LF and
  // non-ASCII letters; the third is all empty. Each must read back byte for byte, with nothing
  // trimmed or checked on the way in.
  const std::vector<std::vector<std::string>> bookings = {
      kMiete,
      {"12..2006", " R 18 ", "B\"2\"", "0.00", "", "0", "", "Text; mit \"allem\"\r\nund ÄÖÜß€", "DEM", "K1", "K2"},
      {"", "", "", "", "", "", "", "", "", "", ""},
  };
  std::vector<KARTEI_RECORD> records;
  for (const auto& booking : bookings) records.push_back(AddBooking(booking));
  for (size_t i = 0; i < bookings.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Booking(records[i]), bookings[i]);
  }
  // A value set again replaces the old one.
  EXPECT_EQ(library.SetData(db, kFieldBuchungstext, "Pacht", records[0], 0, 0, 0), 1);
  EXPECT_EQ(Value(kFieldBuchungstext, records[0]), "Pacht");
  // A null value stores the empty text.
  EXPECT_EQ(library.SetData(db, kFieldBuchungstext, nullptr, records[0], 0, 0, 0), 1);
  EXPECT_EQ(Value(kFieldBuchungstext, records[0]), "");
}

TEST_F(Library, BadHandlesRecordsAndFieldsFailHarmlessly) {
  const KARTEI_RECORD record = AddBooking(kMiete);
  // The address of a plain int stands in for a database handle; every call given it must fail
  // without touching memory behind it.
  int notADatabase = 0;
  EXPECT_EQ(library.GetData(&notADatabase, 0, record, 0, 0), nullptr);
  EXPECT_NE(LastError(), "");
  EXPECT_EQ(library.SetData(&notADatabase, 0, "x", record, 0, 0, 0), 0);
  EXPECT_EQ(library.AddRecord(&notADatabase, -2, 0, 0, 0, -1, 1, 0), -1);
  EXPECT_EQ(library.AddRecord(db, 5, 0, 0, 0, -1, 1, 0), -1);
  EXPECT_EQ(library.Seek(nullptr, -3, 0, 0, 1, 0, 0, 3), -1);
  EXPECT_EQ(library.EmptyData(&notADatabase, 1), 0);
  // kBookingFieldCount is one past the last field index, and -1 lies before the first; both give
  // null.
  EXPECT_EQ(library.GetData(db, kBookingFieldCount, record, 1, 0), nullptr);
  EXPECT_EQ(library.GetData(db, -1, record, 1, 0), nullptr);
  EXPECT_EQ(library.GetData(db, 0, record + 1000, 0, 0), nullptr);
  EXPECT_EQ(library.SetData(db, 11, "x", record, 0, 0, 0), 0);
  EXPECT_EQ(library.SetData(db, 0, "x", record + 1000, 0, 0, 0), 0);
  // The count starts at 5 and the list at null so the checks below show that a failed call resets
  // both outputs.
  int32_t count = 5;
  KARTEI_RECORD* list = nullptr;
  EXPECT_EQ(library.GetCategoryChildList(db, 7, 0, 0, 1, 0, &count, &list, 2, "", 0), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(library.GetCategoryChildList(db, -2, 0, 0, 1, 0, nullptr, &list, 2, "", 0), 0);
  // A null list is accepted and reported as success.
  EXPECT_EQ(library.GetCategoryDeleteChildList(nullptr), 1);
  // The database itself is untouched by all of it.
  EXPECT_EQ(AllBookings(), std::vector<std::vector<std::string>>{kMiete});
}

TEST_F(Library, OpensOnlyDatabasesInMemory) {
  // Only a null name opens a database, which then lives in memory; a file name is refused with an
  // error, and the success that follows clears it.
  EXPECT_EQ(library.OpenDB("buchungen.db", nullptr, 0, 0, 0, 1, 0, 1), nullptr);
  EXPECT_NE(LastError(), "");
  EXPECT_NE(library.OpenDB(nullptr, nullptr, 0, 0, 0, 1, 0, 1), nullptr);
  EXPECT_EQ(LastError(), "");
}

TEST_F(Library, FieldsAreAddedOnlyInOrder) {
  FieldDescriptor descriptor = MakeFieldDescriptor(kFieldBuchungstext);
  descriptor.name = descriptor.title = "Notiz";
  // The table has fields 0 to 10, so 12 skips a position and is refused with an error naming "Feld
  // 12".
  EXPECT_EQ(library.AddField(db, &descriptor, 12, 1), 0);
  EXPECT_NE(LastError().find("Feld 12"), std::string::npos) << LastError();
  const FieldDescriptor again = MakeFieldDescriptor(kFieldDatum);
  // Index 11 is the next free position, but a field named "Datum" exists already, so this is
  // refused too.
  EXPECT_EQ(library.AddField(db, &again, 11, 1), 0);  // the name is taken
  ASSERT_EQ(Export("felder.csv"), 1);
  // The unchanged header shows that neither refused call added a column.
  EXPECT_EQ(ReadFile("felder.csv"), kBookingHeader);
}

TEST_F(Library, EmptyDataRemovesRecordsAndKeepsFields) {
  AddBooking(kMiete);
  AddBooking(kMiete);
  EXPECT_EQ(library.EmptyData(db, 1), 1);
  EXPECT_EQ(List(""), std::vector<KARTEI_RECORD>{});
  // A record added after emptying reads back whole, so all eleven fields survived.
  const KARTEI_RECORD record = AddBooking(kMiete);
  EXPECT_EQ(Booking(record), kMiete);
}

TEST_F(Library, SeekGivesTheFirstRecordOfTheJournal) {
  const KARTEI_RECORD undated = AddBooking({""});
  // The journal orders by date, puts undated records last and keeps records of the same day in the
  // order added; with only the undated record, that record is first.
  EXPECT_EQ(library.Seek(db, -3, 0, 0, 1, 0, 0, 3), undated);  // undated records come last
  AddBooking({"15.3.2006"});
  const KARTEI_RECORD first = AddBooking({"9.3.2006"});
  AddBooking({"9.3.2006"});
  // The first of the two 9.3.2006 bookings wins over the second and over the later 15.3.2006.
  EXPECT_EQ(library.Seek(db, -3, 0, 0, 1, 0, 0, 3), first);
}

TEST_F(Library, ListsFollowTheSortAndTheSelection) {
  const KARTEI_RECORD mar = AddBooking({"15.3.2006"});
  const KARTEI_RECORD undated = AddBooking({""});
  const KARTEI_RECORD jan = AddBooking({"31.1.2006"});
  const KARTEI_RECORD feb = AddBooking({"28.02.2006"});
  const KARTEI_RECORD dec = AddBooking({"31.12.2005"});
  const KARTEI_RECORD mar2 = AddBooking({"15.3.2006"});
  // Before any sort is set, the list is in the order the records were added.
  EXPECT_EQ(List(""), (std::vector<KARTEI_RECORD>{mar, undated, jan, feb, dec, mar2}));
  EXPECT_EQ(library.SetListSortTopInfo(db, "BerichtJournal#1", 0, 1, 0), 1);
  // Setting the view's sort and then sorting by it switches the list to journal order.
  EXPECT_EQ(library.Sort(db, "BerichtJournal#1"), 1);
  EXPECT_EQ(List(""), (std::vector<KARTEI_RECORD>{dec, jan, feb, mar, mar2, undated}));
  // Two \eval terms joined by "and", with or without a closing semicolon; 31.2.2006 is no real day
  // yet is accepted as an upper bound, and only the February record falls in range.
  EXPECT_EQ(List("\\eval{Datum|>=|1.2.2006} and \\eval{Datum|<=|31.2.2006};"), (std::vector<KARTEI_RECORD>{feb}));
  EXPECT_EQ(List("\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.3.2006}"),
            (std::vector<KARTEI_RECORD>{jan, feb, mar, mar2}));
  // Slashes are accepted as date separators as well as points.
  EXPECT_EQ(List("\\eval{Datum|>=|01/01/2006} and \\eval{Datum|<=|28/2/2006}"), (std::vector<KARTEI_RECORD>{jan, feb}));
  EXPECT_EQ(List("\\eval{Datum|>=|1.1.2007} and \\eval{Datum|<=|31.12.2007};"), std::vector<KARTEI_RECORD>{});
  // "or" is not accepted: the list gives nothing and the error says the expression is invalid.
  EXPECT_EQ(List("\\eval{Datum|>=|1.1.2006} or \\eval{Datum|<=|31.3.2006}"), std::nullopt);
  EXPECT_NE(LastError().find("ist ungültig"), std::string::npos) << LastError();
  // A bound whose year is missing is refused the same way.
  EXPECT_EQ(List("\\eval{Datum|>=|1.1.} and \\eval{Datum|<=|31.3.2006}"), std::nullopt);
  // Unknown views change nothing.
  EXPECT_EQ(library.SetListSortTopInfo(db, "Journal", 0, 1, 0), 0);
  EXPECT_EQ(library.Sort(db, "Journal"), 0);
  EXPECT_EQ(library.Sort(db, nullptr), 0);
  EXPECT_EQ(List(""), (std::vector<KARTEI_RECORD>{dec, jan, feb, mar, mar2, undated}));
}

TEST_F(Library, ExportAndImportRoundTripAwkwardValues) {
  const std::vector<std::vector<std::string>> bookings = {
      kMiete,
      {"31.12.2006", "\"R\"", "a;b", "0.05", "0", "1", "", " blanks ", "Währung", "ÄÖÜäöüß€", "zwei\r\nZeilen"},
      {"", "", "", "", "", "", "", "", "", "nur K1", ""},
      {"1.1.2006", ";", "\"", "-3.50", "12345678", "99", "1", "LF\nonly", "CR\ronly", "\t", "trailing;"},
  };
  for (const auto& booking : bookings) AddBooking(booking);
  ASSERT_EQ(Export("buchungen.csv"), 1) << LastError();
  // host.asked records which kinds of path the library requested from the host; export asks once,
  // for an export path.
  EXPECT_EQ(host.asked, std::vector<int32_t>{KARTEI_PATH_EXPORT});
  const std::string file = ReadFile("buchungen.csv");
  // rfind at position 0 tests that the file begins with the header.
  EXPECT_EQ(file.rfind(kBookingHeader, 0), 0u);
  // Plain values are written unquoted, separated by semicolons, each line ending in CR LF.
  EXPECT_NE(file.find("03.03.2006;R17;;1234.50;1200;8400;9;Miete;EUR;;\r\n"), std::string::npos);

  library.EmptyData(db, 1);
  std::vector<KARTEI_RECORD> ids;
  ASSERT_EQ(Import("buchungen.csv", &ids), 1) << LastError();
  EXPECT_EQ(host.asked, (std::vector<int32_t>{KARTEI_PATH_EXPORT, KARTEI_PATH_IMPORT}));
  EXPECT_EQ(AllBookings(), bookings);
  // The ids given back by the import are the new records, in the order of their lines.
  EXPECT_EQ(List(""), ids);

  // A second import replaces the records instead of adding them again.
  std::vector<KARTEI_RECORD> again;
  ASSERT_EQ(Import("buchungen.csv", &again), 1) << LastError();
  EXPECT_EQ(AllBookings(), bookings);
  EXPECT_EQ(List(""), again);
  // The second import creates fresh records; the ids of the first no longer resolve.
  for (KARTEI_RECORD old : ids) EXPECT_EQ(library.GetData(db, 0, old, 0, 0), nullptr);

  // And the file written again is the same file.
  ASSERT_EQ(Export("wieder.csv"), 1);
  // Exporting the re-imported records gives the same bytes as the first export.
  EXPECT_EQ(ReadFile("wieder.csv"), file);
}

TEST_F(Library, ImportStoresAmountsInTheSchemasForm) {
  // Columns come in any order and may be a subset; amounts use the German form with grouping point
  // and decimal comma.
  WriteFile("deutsch.csv", "Betrag;Datum;Soll-Konto\r\n1.234,50;3.3.2006;1200\r\n-7,5;4.3.2006;\r\n");
  ASSERT_EQ(Import("deutsch.csv"), 1) << LastError();
  const auto all = AllBookings();
  ASSERT_EQ(all.size(), 2u);
  // "1.234,50" is stored as "1234.50" and "-7,5" as "-7.50": point and two decimals.
  EXPECT_EQ(all[0][kFieldBetrag], "1234.50");
  EXPECT_EQ(all[0][kFieldSollKonto], "1200");
  EXPECT_EQ(all[1][kFieldBetrag], "-7.50");
  // Buchungstext has no column in the file and is left empty.
  EXPECT_EQ(all[1][kFieldBuchungstext], "");
}

// A refused file: its name, its bytes, and the row and column its error must name.
struct BadFile {
  const char* name;
  const char* bytes;
  const char* where;
};

TEST_F(Library, RefusedImportChangesNothingAndSaysWhere) {
  AddBooking(kMiete);
  AddBooking({"1.1.2006", "R1"});
  const auto before = AllBookings();
  const BadFile files[] = {
      {"spalte.csv", "Datum;Konto\r\n1.1.2006;1\r\n", "Zeile 1, Spalte 2"},
      {"werte.csv", "Datum;Betrag\r\n1.1.2006;1;2\r\n", "Zeile 2, Spalte 3"},
      {"quote.csv", "Datum;Buchungstext\r\n1.1.2006;\"offen\r\n", "Zeile 2, Spalte 2"},
      {"betrag.csv", "Datum;Betrag\r\n1.1.2006;1,00\r\n2.1.2006;1,0,0\r\n", "Zeile 3, Spalte 2"},
      {"konto.csv", "Haben-Konto;Datum\r\n8400;1.1.2006\r\n84x0;2.1.2006\r\n", "Zeile 3, Spalte 1"},
      {"datum.csv", "Betrag;Datum\r\n1;1.1.2006\r\n2;29.2.2006\r\n", "Zeile 3, Spalte 2"},
  };
  for (const BadFile& bad : files) {
    SCOPED_TRACE(bad.name);
    WriteFile(bad.name, bad.bytes);
    EXPECT_EQ(Import(bad.name), 0);
    EXPECT_NE(LastError().find(bad.where), std::string::npos) << LastError();
    EXPECT_NE(LastError().find(bad.name), std::string::npos) << LastError();
    // Each refusal leaves the two bookings exactly as they were.
    EXPECT_EQ(AllBookings(), before);
  }
}

TEST_F(Library, MissingFileAndCancelChangeNothing) {
  AddBooking(kMiete);
  EXPECT_EQ(Import("fehlt.csv"), 0);
  EXPECT_NE(LastError().find("fehlt.csv"), std::string::npos) << LastError();
  // With cancel set the host's dialog is cancelled; import says so, and export writes no file.
  host.cancel = true;
  EXPECT_EQ(Import("fehlt.csv"), 0);
  EXPECT_NE(LastError().find("abgebrochen"), std::string::npos) << LastError();
  EXPECT_EQ(Export("nie.csv"), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "nie.csv"));
  EXPECT_EQ(AllBookings(), std::vector<std::vector<std::string>>{kMiete});
}

TEST_F(Library, ExportReplacesAnOlderFileWholeAndLeavesNoScratchFile) {
  // The old file is far longer than the new table, so overwriting in place would leave its tail
  // behind.
  WriteFile("alt.csv", std::string(10000, 'x'));
  AddBooking(kMiete);
  ASSERT_EQ(Export("alt.csv"), 1) << LastError();
  EXPECT_EQ(ReadFile("alt.csv"), kBookingHeader + "03.03.2006;R17;;1234.50;1200;8400;9;Miete;EUR;;\r\n");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  // The folder then holds only alt.csv, with no scratch file left over.
  EXPECT_EQ(files, 1);
}

// A table whose writing was killed halfway (stopped before each change in turn): the
// library's next import of it reads the whole old or the whole new table, and its next export
// into the folder leaves only its own; either removes what the killed run left.
TEST_F(Library, ATableLeftHalfwayByAKilledRunIsWholeForTheNextImportOrExport) {
  const std::string oldTable = kBookingHeader + "03.03.2006;R17;;1234.50;1200;8400;9;Miete;EUR;;\r\n";
  const std::string newTable = kBookingHeader + "04.03.2006;R18;;5.00;1200;8400;;Porto;EUR;;\r\n";
  auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  };
  for (bool exportNext : {false, true}) {
    for (int stopAt = 0;; ++stopAt) {
      SCOPED_TRACE(std::string(exportNext ? "export" : "import") + " after a write stopped before change " +
                   std::to_string(stopAt));
      // Each round starts from an empty folder so that nothing left by the previous round is
      // counted.
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      WriteFile("t.csv", oldTable);
      // ReplaceFiles stops before its change number stopAt, leaving the files as a killed run
      // would.
      commit_seam::SetStop([stopAt](int change) { return change == stopAt; });
      // A false return from ReplaceFiles means no stop point was hit, so the write completed.
      const bool completed = !ReplaceFiles({{PathOf("t.csv"), newTable}});
      // The stop is cleared so that the library's own import or export runs to the end.
      commit_seam::SetStop({});
      if (exportNext) {
        library.EmptyData(db, 1);
        AddBooking(kMiete);
        ASSERT_EQ(Export("t.csv"), 1) << LastError();
        // Export writes kMiete's table, which is exactly oldTable.
        EXPECT_EQ(ReadFile("t.csv"), oldTable);
      } else {
        ASSERT_EQ(Import("t.csv"), 1) << LastError();
        const auto read = AllBookings();
        ASSERT_EQ(read.size(), 1u);
        // Field 1 is R17 from the old table or R18 from the new; a mix of the two would not yield
        // one record with either.
        EXPECT_TRUE(read[0][1] == "R17" || read[0][1] == "R18") << read[0][1];
      }
      EXPECT_EQ(names(), std::vector<std::string>{"t.csv"});
      if (completed) {
        // The loop ends at the first stop point past the last change, which must be at least 5:
        // the table, its permissions, its backup, the journal and the rename.
        EXPECT_GE(stopAt, 5) << "the table, its permissions, its backup, the journal, the rename";
        break;
      }
    }
  }
}

TEST_F(Library, ExportIntoAMissingFolderFails) {
  AddBooking(kMiete);
  // Export into a folder that does not exist fails, names the file and creates no folder.
  EXPECT_EQ(Export("fehlt/buchungen.csv"), 0);
  EXPECT_NE(LastError().find("buchungen.csv"), std::string::npos) << LastError();
  EXPECT_FALSE(std::filesystem::exists(folder / "fehlt"));
}

#if !defined(_WIN32)
TEST_F(Library, WithoutAHostFileNameThereIsNoDialogHere) {
  // On this platform, without a path mapper there is no host file name, so import and export fail
  // without asking the host.
  library.SetPathMapper(nullptr, nullptr);
  AddBooking(kMiete);
  EXPECT_EQ(Import("egal.csv"), 0);
  EXPECT_NE(LastError(), "");
  EXPECT_EQ(Export("egal.csv"), 0);
  EXPECT_NE(LastError(), "");
  EXPECT_TRUE(host.asked.empty());
  EXPECT_EQ(AllBookings(), std::vector<std::vector<std::string>>{kMiete});
}
#endif

// Six functions are looked up by name in the loaded module and called through the type of
// KARTEI_CloseDB with no arguments; each must return 0 and leave the database unchanged.
TEST_F(Library, FunctionsTheProgramNeverCallsDoNothing) {
  AddBooking(kMiete);
  // The binding offers no call of these; they are called here by their declared type.
  for (const char* name : {"KARTEI_CloseDB", "KARTEI_CloseAllDBs", "KARTEI_DeleteRecord", "KARTEI_Save",
                           "KARTEI_GetLastError", "KARTEI_GetDBCount"}) {
    SCOPED_TRACE(name);
    void* address = platform::FindFunction(library.module(), name);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(reinterpret_cast<decltype(&KARTEI_CloseDB)>(address)(), 0);
  }
  EXPECT_EQ(AllBookings(), std::vector<std::vector<std::string>>{kMiete});
}

}  // namespace
}  // namespace bw
