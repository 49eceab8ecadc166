// The import and the export in the DATEV-Format as whole runs on a stand-in library: what they
// ask, what they store, what they write and what they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extf/batch_export_run.h"
#include "extf/batch_import_run.h"
#include "extf/batch_layout.h"
#include "extf/batch_reader.h"
#include "testing/fake_kartei.h"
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

// The title the folder picker is expected with, checked by ExpectFolder and ExpectFolderCancel.
const char* const kTitle = "Bitte w\xE4hlen Sie das Zielverzeichnis aus...";
const char* const kNoBookings = "In dem augew\xE4hlten Bereich existieren keine Buchungen.";

std::string BatchText(const std::vector<std::string>& rows) {
  std::string file =
      "\"EXTF\";700;21;\"Buchungsstapel\";13;20240130140440439;;\"RE\";\"\";\"\";29098;55003;20240101;4;20240101;"
      "20240331;\"Buchungsstapel\";\"WD\";1;0;0;\"EUR\";;\"\";;;\"03\";;;\"\";\"\"\r\n" +
      std::string(extf::ColumnLine()) + "\r\n";
  for (const std::string& row : rows) file += row + "\r\n";
  return file;
}

// Each run gets a fresh ConversionContext over the same fixture members, so records, profile
// writes, files and scripted answers carry over between runs in one test.
class BatchRunTest : public ::testing::Test {
protected:
  ImportOutcome Import() {
    ConversionContext context{user, profile, state, '.', 2024};
    return RunExtfImport(context);
  }
  RunOutcome Export() {
    ConversionContext context{user, profile, state, '.', 2024};
    return RunExtfExport(context);
  }
  // The header values a batch needs, as the settings file holds them after a first export.
  void StoreSettings() {
    // The advisor and client numbers reappear in the file name and header, and the short name is
    // written in upper case as "MU".
    profile.Set("DATEV", "BERATERNUMMER", "1234567");
    profile.Set("DATEV", "MANDANTENNUMMER", "42");
    profile.Set("DATEV", "NAMENSK\xDCRZEL", "mu");
  }
  // The sheet confirmed with the period page on the given quarter of 2024.
  static ExportSheetAnswer Quarter(int index) {
    // Opens the period page with year 2024, radio 1 and the given quarter; index 0 is January to
    // March.
    ExportSheetAnswer answer;
    answer.showPeriodPage = true;
    answer.editPeriod = [index](PeriodControls& controls) {
      controls.yearEdit = "2024";
      controls.radio = 1;
      controls.quarterIndex = index;
    };
    return answer;
  }
  std::string FileName(const std::string& period = "20240101-20240331") const {
    // Advisor number, client number and period, as StoreSettings and Quarter(0) give them.
    return "EXTF_Buchungsstapel_1234567_42_" + period + ".csv";
  }
  extf::BatchContents ReadWritten(const std::string& name) {
    extf::BatchContents contents;
    // Reads the written file back with extf::ReadBatch, so export checks compare bookings, not
    // bytes.
    const auto refusal = extf::ReadBatch(dir.Read(name), contents);
    EXPECT_FALSE(refusal) << *refusal;
    return contents;
  }

  // state is declared before fake because fake is built on it, and members are initialised in
  // declaration order.
  ProcessState state;
  FakeKartei fake{state};
  TempDir dir;
  MemoryProfile profile;
  ScriptedUser user;
};

TEST_F(BatchRunTest, ImportReadsTheChosenBatchIntoTheEmptiedDatabase) {
  // The old record must disappear, because the run empties the data first, as the first recorded
  // call shows.
  fake.Add({"old"});
  // The second row is a credit (H) in USD. It is stored with its accounts swapped (Soll 10001,
  // Haben 1200), the amount 12,5 as 12.50 and day 3103 as 31.03.2024.
  dir.Write("EXTF_a.csv", BatchText({"1234,50;\"S\";\"\";;;\"\";1200;8400;\"9\";0303;\"R17\";\"B2\";;\"Miete\"",
                                     "12,5;\"H\";\"USD\";;;\"\";1200;10001;\"\";3103;\"\";\"\";;\"\""}));
  // No path is stored yet, so the dialog is expected with an empty one. The next test expects the
  // stored path instead.
  user.ExpectBatchFile(dir.File("EXTF_a.csv"), "");
  EXPECT_EQ(Import(), ImportOutcome::Read);
  EXPECT_EQ(fake.calls.front(), "EmptyData");
  const std::vector<FakeKartei::Fields> expected = {
      {"03.03.2024", "R17", "B2", "1234.50", "1200", "8400", "9", "Miete", "EUR", "", ""},
      {"31.03.2024", "", "", "12.50", "10001", "1200", "", "", "USD", "", ""},
  };
  EXPECT_EQ(fake.Bookings(), expected);
  // importedRecords lists the new record ids in file order.
  EXPECT_EQ(state.importedRecords, (std::vector<KARTEI_RECORD>{fake.records[0].id, fake.records[1].id}));
  // The chosen path is the only profile write, and state keeps it too.
  EXPECT_EQ(profile.writes, std::vector<std::string>{"MAIN/IN_EXTF_PATH=" + dir.File("EXTF_a.csv")});
  EXPECT_EQ(state.storedBatchPath, dir.File("EXTF_a.csv"));
}

TEST_F(BatchRunTest, ImportOffersTheBatchChosenLastAndACancelLeavesTheDatabaseEmpty) {
  fake.Add({"old"});
  // The last chosen path is offered again. After the cancel the old record is gone and no path is
  // written.
  profile.Set("MAIN", "IN_EXTF_PATH", "C:\\Export\\EXTF_alt.csv");
  user.ExpectBatchFileCancel("C:\\Export\\EXTF_alt.csv");
  EXPECT_EQ(Import(), ImportOutcome::Cancelled);
  EXPECT_TRUE(fake.records.empty());
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(BatchRunTest, ImportOfABatchWithOneBadRowAddsNothing) {
  // Row 3 is valid, but row 4 has 31 February, which is no day of the period. The whole file is
  // refused, so not even the valid row is stored. The message puts the path before the reader's
  // own sentence.
  dir.Write("EXTF_a.csv", BatchText({"1,00;\"S\";\"\";;;\"\";1200;8400;\"\";0303",
                                     "2,00;\"S\";\"\";;;\"\";1200;8400;\"\";3102"}));
  const std::string path = dir.File("EXTF_a.csv");
  user.ExpectBatchFile(path).ExpectMessage("Der Buchungsstapel " + path +
                                           " wurde nicht eingelesen. Zeile 4, Spalte 10 (\x84" "Belegdatum\x93): "
                                           "\x84" "3102\x93 ist kein Tag im Zeitraum des Stapels vom 01.01.2024 bis "
                                           "zum 31.03.2024.");
  EXPECT_EQ(Import(), ImportOutcome::Failed);
  EXPECT_TRUE(fake.records.empty());
  EXPECT_TRUE(state.importedRecords.empty());
}

TEST_F(BatchRunTest, ImportOfAMissingFileSaysSo) {
  const std::string path = dir.File("fehlt.csv");
  // A missing file is reported with the error icon and fails the run.
  user.ExpectBatchFile(path).ExpectMessage(path + " wurde nicht gefunden.", MessageIcon::Error);
  EXPECT_EQ(Import(), ImportOutcome::Failed);
}

TEST_F(BatchRunTest, ImportOfABatchWithoutBookingsGoesOnWithAnEmptyDatabase) {
  // A batch with only the header and column line still counts as read, after a message, and the
  // database stays empty.
  dir.Write("EXTF_leer.csv", BatchText({}));
  user.ExpectBatchFile(dir.File("EXTF_leer.csv")).ExpectMessage("Es wurden keine Buchungen gefunden.");
  EXPECT_EQ(Import(), ImportOutcome::Read);
  EXPECT_TRUE(fake.records.empty());
}

TEST_F(BatchRunTest, ExportWritesTheBookingsOfThePeriodUnderTheNameOfTheRule) {
  StoreSettings();
  // The April booking lies outside Q1 and is skipped without a refusal.
  fake.Add({"02.01.2024", "R-1/06", "", "1190.00", "1200", "8400", "3", "Beratung Januar", "EUR", "", ""});
  fake.Add({"15.04.2024", "B18", "", "10.00", "4930", "1000", "", "April", "", "", ""});  // outside Q1
  // The negative amount is written as a credit. Reading the file back gives 45.80 with Soll and
  // Haben swapped, and the empty currency as EUR.
  fake.Add({"31.03.2024", "B17", "X", "-45.80", "4930", "1000", "", "B\xFCromaterial", "", "K1", ""});
  user.ExpectExportSheet(Quarter(0)).ExpectFolder(dir.Folder(), std::string(kTitle));
  ASSERT_EQ(Export(), RunOutcome::Written);

  EXPECT_EQ(dir.List(), std::vector<std::string>{FileName()});
  const std::string file = dir.Read(FileName());
  EXPECT_EQ(file.substr(0, 7), "\"EXTF\";");
  // Advisor 1234567, client 42, period start and end, a description built from the period, and the
  // short name in upper case.
  EXPECT_NE(file.find(";\"RE\";\"BUCHWANDLER\";\"\";1234567;42;20240101;4;20240101;20240331;"
                      "\"Buchungen 01.01.-31.03.2024\";\"MU\";1;0;0;\"EUR\";"),
            std::string::npos);
  const extf::BatchContents contents = ReadWritten(FileName());
  const std::vector<BookingFields> expected = {
      {"02.01.2024", "R-1/06", "", "1190.00", "1200", "8400", "3", "Beratung Januar", "EUR", "", ""},
      {"31.03.2024", "B17", "X", "45.80", "1000", "4930", "", "B\xFCromaterial", "EUR", "K1", ""},
  };
  EXPECT_EQ(contents.bookings, expected);
  EXPECT_EQ(fake.selections, std::vector<std::string>{""});
  EXPECT_EQ(user.sheetCaptions, std::vector<std::string>{"Einstellungen zum Export im DATEV-Format"});
  // Settings missing from the profile are written with their defaults (WJ_BEGINN 01.01.,
  // Sachkontenlänge 4, FESTSCHREIBUNG 0), along with the chosen folder.
  for (const std::string& entry : {std::string("DATEV/BERATERNUMMER=1234567"), std::string("DATEV/WJ_BEGINN=01.01."),
                                   std::string("DATEV/SACHKONTENL\xC4NGE=4"), std::string("DATEV/FESTSCHREIBUNG=0"),
                                   "MAIN/OUT_EXTF_PATH=" + dir.Folder()}) {
    EXPECT_NE(std::find(profile.writes.begin(), profile.writes.end(), entry), profile.writes.end()) << entry;
  }
  EXPECT_EQ(state.batchExportFolder, dir.Folder());
}

TEST_F(BatchRunTest, ExportWithoutThePeriodPageTakesTheYearAndRefusesABookingOutsideIt) {
  StoreSettings();
  // Without the period page the batch spans 2024. The 2025 booking, number 2 in record order, is
  // refused after the folder was asked for, and nothing is written.
  fake.Add({"02.01.2024", "R1", "", "1.00", "1200", "8400", "", "", "", "", ""});
  fake.Add({"02.01.2025", "R2", "", "1.00", "1200", "8400", "", "", "", "", ""});
  user.ExpectExportSheet()
      .ExpectFolder(dir.Folder())
      .ExpectMessage("Die Buchung Nr. 2 (Datum \x84" "02.01.2025\x93, Beleg \x84R2\x93) kann nicht in den "
                     "Buchungsstapel geschrieben werden: Sie liegt nicht im Zeitraum des Buchungsstapels vom "
                     "01.01.2024 bis zum 31.12.2024.");
  EXPECT_EQ(Export(), RunOutcome::Failed);
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(BatchRunTest, ExportRefusesABookingItCannotCarryAndWritesNothing) {
  const struct {
    const char* name;
    FakeKartei::Fields booking;
    std::string reason;
  } cases[] = {
      {"zero", {"02.01.2024", "", "", "0.00", "1200", "8400"},
       "Der Betrag ist 0,00; DATEV nimmt keine Buchung ohne Betrag an."},
      {"foreign_currency", {"02.01.2024", "", "", "1.00", "1200", "8400", "", "", "USD"},
       "Ihre W\xE4hrung ist \x84USD\x93. Ein Buchungsstapel nimmt hier nur Euro auf: ein Betrag in fremder "
       "W\xE4hrung braucht einen Kurs und den Betrag in Euro, die eine Buchung nicht enth\xE4lt."},
      {"long_account", {"02.01.2024", "", "", "1.00", "123456", "8400"},
       "Das Soll-Konto 123456 hat 6 Stellen; bei der Sachkontenl\xE4nge 4 hat ein Konto h\xF6" "chstens 5 Stellen."},
      // Whatever the period: a booking without a calendar day would silently be left out.
      {"no_calendar_day", {"31.04.2023", "", "", "1.00", "1200", "8400"},
       "Das Datum ist kein g\xFCltiges Datum der Form Tag.Monat.Jahr."},
  };
  // Each round rebuilds the records and settings, so the faulty booking is always number 2, behind
  // a valid one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.records.clear();
    StoreSettings();
    // The valid first booking shows that a later refusal still writes nothing. no_calendar_day is
    // refused although 2023 lies outside the chosen quarter.
    fake.Add({"01.01.2024", "", "", "1.00", "1200", "8400"});
    fake.Add(c.booking);
    user.ExpectExportSheet(Quarter(0))
        .ExpectFolder(dir.Folder())
        .ExpectMessage("Die Buchung Nr. 2 (Datum \x84" + c.booking[0] +
                       "\x93) kann nicht in den Buchungsstapel geschrieben werden: " + c.reason);
    EXPECT_EQ(Export(), RunOutcome::Failed);
    user.VerifyDone();
    EXPECT_TRUE(dir.List().empty());
  }
}

TEST_F(BatchRunTest, ExportRefusesAPeriodAcrossTheEndOfTheBusinessYearBeforeAskingForTheFolder) {
  StoreSettings();
  profile.Set("DATEV", "WJ_BEGINN", "01.07.");
  // With the business year starting in July and no period page, the year 2024 crosses 30.06.2024.
  // No folder is scripted, so the refusal comes before the picker.
  fake.Add({"02.01.2024", "", "", "1.00", "1200", "8400"});
  user.ExpectExportSheet().ExpectMessage(
      "Der Zeitraum vom 01.01.2024 bis zum 31.12.2024 reicht \xFC" "ber das Ende des Wirtschaftsjahres am 30.06.2024 "
      "hinaus. Ein Buchungsstapel nimmt nur Buchungen eines Wirtschaftsjahres auf; bitte w\xE4hlen Sie auf der Seite "
      "\x84" "Auswertungszeitraum festlegen\x93 einen Zeitraum innerhalb des Wirtschaftsjahres.");
  EXPECT_EQ(Export(), RunOutcome::Failed);
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(BatchRunTest, ExportOfAPeriodWithoutBookingsSaysSo) {
  StoreSettings();
  fake.Add({"02.05.2024", "", "", "1.00", "1200", "8400"});
  // The only booking is in May, outside the chosen first quarter.
  user.ExpectExportSheet(Quarter(0)).ExpectFolder(dir.Folder()).ExpectMessage(kNoBookings);
  EXPECT_EQ(Export(), RunOutcome::Failed);
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(BatchRunTest, AnAdvisorNumberBelow1001KeepsTheSheetAndStoresNothing) {
  // No advisor number is stored, so the sheet asks for one between 1001 and 9999999. The run ends
  // as cancelled without any profile write.
  fake.Add({"02.01.2024", "", "", "1.00", "1200", "8400"});
  user.ExpectExportSheet().ExpectMessage("Geben Sie bitte eine ganze Zahl zwischen 1001 und 9999999 ein.");
  EXPECT_EQ(Export(), RunOutcome::Cancelled);
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(BatchRunTest, ACancelledFolderPickerKeepsTheSettingsAndWritesNothing) {
  StoreSettings();
  fake.Add({"02.01.2024", "", "", "1.00", "1200", "8400"});
  ExportSheetAnswer answer;
  // The first-page texts are edited on the sheet. They are stored even though the folder picker is
  // cancelled, and "1.1" is stored normalised as "01.01.".
  answer.editSettings = [](FirstPageTexts& texts) {
    texts[kBatchWjBeginnField] = "1.1";
    texts[kBatchSachkontenlaengeField] = "6";
    texts[kBatchFestschreibungField] = "1";
  };
  user.ExpectExportSheet(answer).ExpectFolderCancel(std::string(kTitle));
  EXPECT_EQ(Export(), RunOutcome::Cancelled);
  EXPECT_EQ(*profile.Find("DATEV", "SACHKONTENL\xC4NGE"), "6");
  EXPECT_EQ(*profile.Find("DATEV", "FESTSCHREIBUNG"), "1");
  EXPECT_EQ(*profile.Find("DATEV", "WJ_BEGINN"), "01.01.");
  EXPECT_TRUE(dir.List().empty());
}

}  // namespace
}  // namespace bw
