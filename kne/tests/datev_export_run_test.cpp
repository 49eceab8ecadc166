/*
 * Runs the DATEV export against a scripted user, an in-memory profile, a temporary folder and a
 * fake or uniform database library, and compares the data file ED00001 and the control file EV01
 * byte by byte. Each test adds bookings and scripts what the export sheet, the folder picker and
 * any message must receive. It then calls RunDatevExport through a ConversionContext and checks
 * the outcome, the files, the profile writes and the library calls. DataHeader, ControlFile and
 * Padded rebuild the expected bytes: a 93-byte header, the booking records, a control sum and a
 * closing mark, padded with zero bytes to 256-byte blocks. Refused runs are checked to leave no
 * new files, and the earlier files where some exist; the library's list is checked to be released.
 * CleanExportText, which turns booking texts into what the files may carry, is tested on its own
 * at the end.
 */
#include "kne/datev_export_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/paths.h"
#include "db/database_library.h"
#include "pages/export_sheet.h"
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

// Title the folder picker must be shown with; ExpectSheetAndFolder and the library-free tests pass
// it to the scripted user.
const char* const kTitle = "Bitte wählen Sie das Zielverzeichnis aus...";
// Message expected when the selection yields no booking; the spelling is compared exactly, so it
// must match the run's text.
const char* const kNoBookings = "In dem augewählten Bereich existieren keine Buchungen.";

// One booking that the export accepts as it is; each test changes only the fields it is about, so
// the expected record differs from kFirstBooking in those fields alone.
struct Booking {
  std::string datum = "03.03.2006";
  std::string beleg = "R-17/06";
  std::string betrag = "100.00";
  std::string soll = "1200";
  std::string haben = "8400";
  std::string schluessel = "9";
  std::string text = "Büromaterial";
  std::string waehrung = "EUR";
};

// Maps a Booking onto the library's field numbers 0 to 8. Field 2 gets a text that appears in no
// expected output, so a test would fail if it reached the file.
FakeKartei::Fields FieldsOf(const Booking& b) {
  FakeKartei::Fields fields;
  fields[0] = b.datum;
  fields[1] = b.beleg;
  fields[2] = "ignored";
  fields[3] = b.betrag;
  fields[4] = b.soll;
  fields[5] = b.haben;
  fields[6] = b.schluessel;
  fields[7] = b.text;
  fields[8] = b.waehrung;
  return fields;
}

// The 93 bytes of data header and version record for the default settings.
std::string DataHeader(const std::string& year, const std::string& start, const std::string& end,
                       const std::string& carrier = "1  ") {
  // Byte counts: 2 lead bytes, "1", the 3-character carrier and then 20 bytes of fixed settings
  // bring the year to offset 26. Year, start and end take 14 bytes to offset 40, and "001" ends at
  // 43. This is why tests read data.substr(26, 14) for the header dates.
  std::string h = "\x1D\x18" "1" + carrier + "11" "XY" "0000001" "00001" "0001" + year + start + end + "001";
  // 36 spaces and "y" reach 80 bytes; the version record after it adds 13, giving the 93 bytes
  // that Block and substr(93, ...) rely on.
  h += std::string(36, ' ') + "y";
  h += "\xB5" "1,4,4,-TVK" "\x1C" "y";
  return h;
}

// The control file is exactly 256 bytes. The part before the "V" fills offsets 0 to 127. The year,
// "0000", start and end sit at 154 to 171, which tests read with substr(154, 18). The five-digit
// block count sits at 179, read with substr(179, 5).
std::string ControlFile(const std::string& year, const std::string& start, const std::string& end,
                        const std::string& blocks, const std::string& carrier = "1  ") {
  // Carrier, three spaces, advisor number and the name padded to nine characters make the 22 bytes
  // that the settings test compares.
  std::string c = carrier + "   " "0000001" "Berater  " " " "00001" "00001" + std::string(95, ' ');
  c += "V" "00001" "11" "XY" "0000001" "00001" "0001" + year + "0000" + start + end + "001" "    " + blocks +
       "001" " " "1" "1,4,4,-TVK    " + std::string(53, ' ');
  return c;
}

// Rounds up to whole 256-byte blocks with zero bytes. For example, 206 bytes become 256 and 257
// become 512; 0 stays 0.
std::string Padded(std::string bytes) {
  bytes.resize((bytes.size() + 255) / 256 * 256, '\0');
  return bytes;
}

class ExportRunTest : public ::testing::Test {
protected:
  void Add(const Booking& booking) { fake.Add(FieldsOf(booking)); }

  // The '.' and 2006 are passed to every run in this file. The year 2006 is what the undated
  // default tests expect in their headers.
  RunOutcome Run() {
    ConversionContext context{user, profile, state, '.', 2006};
    return RunDatevExport(context);
  }

  // The sheet confirmed on its first page, the folder chosen.
  void ExpectSheetAndFolder(ExportSheetAnswer answer = {}) {
    // Queues two answers: the sheet's, then the chosen folder with the expected title. The user
    // fails the test when the run asks in another order.
    user.ExpectExportSheet(std::move(answer)).ExpectFolder(dir.Folder(), std::string(kTitle));
  }

  // The folder's entries as names; tests compare it to the exact pair ED00001 and EV01, or expect
  // it empty, to show that no other file appeared.
  std::vector<std::string> Files() const { return dir.List(); }

  ProcessState state;
  // Shares state with the run, so the fake is the library the export reads from.
  FakeKartei fake{state};
  TempDir dir;
  MemoryProfile profile;
  ScriptedUser user;
};

// 53 bytes, as asserted below; the block arithmetic of BookingsFillBlocksByTheBlockRule depends on
// this length.
const std::string kFirstBooking =
    "+10000l9a8400\xBDR-17/06\x1C" "d0303e1200\x1E" "Bueromaterial\x1C\xB3" "EUR\x1Cy";
// The same booking with 50.00, so the amount is one digit shorter: 52 bytes.
const std::string kSecondBooking =
    "+5000l9a8400\xBDR-17/06\x1C" "d0303e1200\x1E" "Bueromaterial\x1C\xB3" "EUR\x1Cy";

TEST_F(ExportRunTest, TwoBookingsGiveByteExactFiles) {
  Add({});
  Booking second;
  second.betrag = "50.00";
  Add(second);
  ExpectSheetAndFolder();
  ASSERT_EQ(Run(), RunOutcome::Written);

  ASSERT_EQ(kFirstBooking.size(), 53u);
  const std::string data = dir.Read("ED00001");
  // 93 + 53 + 52 + 7 for the sum record + 1 for the closing mark = 206 bytes, padded to one block.
  // The sum 15000 is 10000 + 5000 cents.
  EXPECT_EQ(data, Padded(DataHeader("06", "010106", "311206") + kFirstBooking + kSecondBooking + "x15000y" + "z"));
  EXPECT_EQ(data.size(), 256u);
  // One block in the data file gives the count "00001" in the control file.
  EXPECT_EQ(dir.Read("EV01"), ControlFile("06", "010106", "311206", "00001"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"ED00001", "EV01"}));

  // The journal lists bookings without a calendar day last: the last booking's date is read to
  // see that there is none, then eight fields of each booking.
  std::vector<std::string> calls = {"Seek", "GetData", "SetListSortTopInfo", "Sort", "GetCategoryChildList"};
  // One GetData reads the last booking's date to find that it is dated. Then eight fields of each
  // of the two bookings are read: fields 0 to 8 without field 2.
  calls.insert(calls.end(), 1 + 2 * 8, "GetData");
  calls.push_back("GetCategoryDeleteChildList");
  EXPECT_EQ(fake.calls, calls);
  // Without the period page the run queries once, with an empty selection, which takes every
  // booking.
  EXPECT_EQ(fake.selections, std::vector<std::string>{""});  // the period page was never shown
  // Zero open lists means every list the fake handed out was released again.
  EXPECT_EQ(fake.openLists, 0);
  // The six settings are written in key order, then the chosen folder; tests below count these
  // seven writes.
  EXPECT_EQ(profile.writes,
            (std::vector<std::string>{"DATEV/ABRECHNUNGSNUMMER=1", "DATEV/BERATERNAME=Berater",
                                      "DATEV/BERATERNUMMER=1", "DATEV/DATENTRÄGERNUMMER=1",
                                      "DATEV/MANDANTENNUMMER=1", "DATEV/NAMENSKÜRZEL=XY",
                                      "MAIN/OUT_DATEV_PATH=" + dir.Folder()}));
  EXPECT_EQ(state.exportFolder, dir.Folder());
  EXPECT_EQ(user.sheetCaptions, std::vector<std::string>{"Einstellungen zum DATEV-Export"});
}

// The header fields take their width from the profile values: the carrier "7" padded to three, the
// initials "X" padded to two, then the seven-digit advisor number and five-digit client number.
// The settlement number 12 is padded to "0012", and the year follows.
TEST_F(ExportRunTest, SettingsComeFromTheProfileAndGoIntoBothHeaders) {
  profile.Set("DATEV", "BERATERNUMMER", "1234567");
  profile.Set("DATEV", "BERATERNAME", "Steuerbüro Meier");
  profile.Set("DATEV", "MANDANTENNUMMER", "54321");
  profile.Set("DATEV", "NAMENSKÜRZEL", "X");
  profile.Set("DATEV", "DATENTRÄGERNUMMER", "7");
  profile.Set("DATEV", "ABRECHNUNGSNUMMER", "12");
  Add({});
  ExportSheetAnswer answer;
  // The name from the profile is longer than the page allows: shown in full, the user shortens it.
  answer.editSettings = [](std::array<std::string, 6>& texts) { texts[1] = "Meier"; };
  ExpectSheetAndFolder(answer);
  ASSERT_EQ(Run(), RunOutcome::Written);
  // The page is shown the unshortened name from the profile; only the edited text reaches the
  // control file and the profile.
  EXPECT_EQ(user.settingsShown.at(0),
            (std::array<std::string, 6>{"1234567", "Steuerbüro Meier", "54321", "X", "7", "12"}));
  const std::string data = dir.Read("ED00001");
  EXPECT_EQ(data.substr(0, 28), "\x1D\x18" "17  11X 12345675432100120" "6");
  const std::string control = dir.Read("EV01");
  // The shortened name is padded to nine characters, here "Meier" plus four spaces.
  EXPECT_EQ(control.substr(0, 22), "7     1234567Meier    ");
  // The control file's second part repeats the settings, starting at offset 128 with "V".
  EXPECT_EQ(control.substr(128, 28), "V0000111X 123456754321001206");
  EXPECT_EQ(*profile.Find("DATEV", "BERATERNAME"), "Meier");
}

TEST_F(ExportRunTest, MonthOfMarchSelectsMarchButTheHeaderStartsWithTheYear) {
  Booking march;
  Add(march);
  // Stands in for the library's evaluation of a selection. The empty selection takes every
  // booking; the March expression takes only the March booking.
  fake.selects = [](const FakeKartei::Record& r, const std::string& selection) {
    return selection.empty() ||
           (selection == "\\eval{Datum|>=|1.3.2006} and \\eval{Datum|<=|31.3.2006}" && r.fields[0] == "03.03.2006");
  };
  Booking april;
  april.datum = "04.04.2006";
  Add(april);
  ExportSheetAnswer answer;
  answer.showPeriodPage = true;
  answer.editPeriod = [](PeriodControls& c) {
    c.radio = 0;
    // Month indexes count from 0, so 2 is March; the year stays as preset from the first booking,
    // 2006.
    c.monthIndex = 2;
  };
  ExpectSheetAndFolder(answer);
  ASSERT_EQ(Run(), RunOutcome::Written);
  // Every booking first, for their dates; then those of the period.
  EXPECT_EQ(fake.selections,
            (std::vector<std::string>{"", "\\eval{Datum|>=|1.3.2006} and \\eval{Datum|<=|31.3.2006}"}));
  // Only the March booking is written, and the header runs from 1 January to 31 March rather than
  // starting on 1 March.
  EXPECT_EQ(dir.Read("ED00001"), Padded(DataHeader("06", "010106", "310306") + kFirstBooking + "x10000yz"));
  EXPECT_EQ(dir.Read("EV01"), ControlFile("06", "010106", "310306", "00001"));
  // The period page stored its keys when it was left, before the settings.
  EXPECT_EQ(profile.writes.at(0), "DATESELECTION_xyz/SEL7000=0");
  // Eight entries precede the first settings key, so the period page's writes come before all the
  // settings.
  EXPECT_EQ(profile.writes.at(8), "DATEV/ABRECHNUNGSNUMMER=1");
}

TEST_F(ExportRunTest, PeriodKindsGiveTheirHeaderDates) {
  struct Case {
    const char* name;
    std::function<void(PeriodControls&)> edit;
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {"second quarter", [](PeriodControls& c) { c.radio = 1; c.quarterIndex = 1; }, "010406", "300606"},
      {"February of a leap year",
       [](PeriodControls& c) { c.radio = 0; c.monthIndex = 1; c.yearEdit = "2008"; }, "010108", "290208"},
      {"year", [](PeriodControls& c) { c.radio = 2; c.yearEdit = "2006"; }, "010106", "311206"},
      {"date range", [](PeriodControls& c) { c.radio = 3; c.fromEdit = "2.2.2006"; c.toEdit = " 15.3.2006 "; },
       "020206", "150306"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fake.records.clear();
    Booking booking;
    // Takes the two-digit year from the end date, for example "290208" gives "03.03.2008", so the
    // booking lies in the case's year, which the run requires.
    booking.datum = std::string("03.03.20") + (std::string(c.end).substr(4) );
    Add(booking);
    ExportSheetAnswer answer;
    answer.showPeriodPage = true;
    answer.editPeriod = c.edit;
    ExpectSheetAndFolder(answer);
    ASSERT_EQ(Run(), RunOutcome::Written);
    const std::string data = dir.Read("ED00001");
    // The header's 14 date bytes are the two-digit year followed by start and end, each as day,
    // month and two-digit year.
    EXPECT_EQ(data.substr(26, 14), std::string(c.end).substr(4) + c.start + c.end);
    // In the control file the same dates are separated from the year by "0000".
    EXPECT_EQ(dir.Read("EV01").substr(154, 18), std::string(c.end).substr(4) + "0000" + c.start + c.end);
    user.VerifyDone();
  }
}

TEST_F(ExportRunTest, DateRangeAcrossTheTurnOfAYearIsRefused) {
  Add({});
  ExportSheetAnswer answer;
  answer.showPeriodPage = true;
  answer.editPeriod = [](PeriodControls& c) {
    c.radio = 3;
    c.fromEdit = "15.11.2006";
    c.toEdit = "15.02.2007";
  };
  ExpectSheetAndFolder(answer);
  user.ExpectMessage("Der Datumsbereich vom 15.11.2006 bis zum 15.02.2007 reicht über einen Jahreswechsel. Eine "
                     "DATEV-Datei nimmt nur Buchungen eines Jahres auf; bitte exportieren Sie jedes Jahr für sich.");
  // The range 15.11.2006 to 15.02.2007 is refused before any query, so no list is opened and no
  // file appears.
  EXPECT_EQ(Run(), RunOutcome::Failed);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(fake.openLists, 0);
  // Settings and folder were stored before the period was looked at.
  EXPECT_NE(profile.Find("MAIN", "OUT_DATEV_PATH"), nullptr);
}

TEST_F(ExportRunTest, BookingsOfSeveralYearsWithoutThePeriodPageAreRefused) {
  Add({});  // the first booking presets the year 2006
  Booking later;
  later.datum = "02.01.2007";
  later.beleg = "R 99";
  Add(later);
  ExpectSheetAndFolder();
  // The second booking is named by its place in the journal, with its date and document number.
  // The year 2006 came from the first booking.
  user.ExpectMessage("Die Buchung Nr. 2 (Datum „02.01.2007“, Beleg „R 99“) kann nicht exportiert werden: Sie liegt "
                     "nicht im Jahr 2006 des Auswertungszeitraums. Eine DATEV-Datei nimmt nur Buchungen eines Jahres "
                     "auf; bitte wählen Sie auf der Seite „Auswertungszeitraum festlegen“ einen Zeitraum innerhalb "
                     "eines Jahres.");
  EXPECT_EQ(Run(), RunOutcome::Failed);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(fake.openLists, 0);
}

// "5.6.05" is read as 2005, which presets the year shown on the period page and reaches the
// control file as "05". The header spans the whole of 2005.
TEST_F(ExportRunTest, YearPresetComesFromTheFirstBookingUnlessTheProfileHasOne) {
  Booking booking;
  booking.datum = "5.6.05";
  Add(booking);
  ExportSheetAnswer answer;
  answer.showPeriodPage = true;
  ExpectSheetAndFolder(answer);
  ASSERT_EQ(Run(), RunOutcome::Written);
  ASSERT_EQ(user.periodShown.size(), 1u);
  EXPECT_EQ(user.periodShown[0].yearEdit, "2005");
  EXPECT_EQ(dir.Read("EV01").substr(154, 18), "050000010105311205");

  // A year stored by the page replaces the preset.
  profile.Set("DATESELECTION_xyz", "YEAR7000", "2004");
  ExpectSheetAndFolder(answer);
  user.ExpectMessage("Die Buchung Nr. 1 (Datum „5.6.05“, Beleg „R-17/06“) kann nicht exportiert werden: Sie liegt "
                     "nicht im Jahr 2004 des Auswertungszeitraums. Eine DATEV-Datei nimmt nur Buchungen eines Jahres "
                     "auf; bitte wählen Sie auf der Seite „Auswertungszeitraum festlegen“ einen Zeitraum innerhalb "
                     "eines Jahres.");
  EXPECT_EQ(Run(), RunOutcome::Failed);
  EXPECT_EQ(user.periodShown.at(1).yearEdit, "2004");
  // The files of the first export are untouched.
  EXPECT_EQ(dir.Read("EV01").substr(154, 18), "050000010105311205");
}

TEST_F(ExportRunTest, AnUnreadableFirstDateLeavesTheYearAsItWas) {
  Booking booking;
  booking.datum = "kein Datum";
  Add(booking);
  // "kein Datum" gives no year, so the year set here must survive the run even though the sheet is
  // cancelled.
  state.evaluationPeriod.yearText = "2003";
  ExportSheetAnswer answer;
  answer.ok = false;
  user.ExpectExportSheet(answer);
  EXPECT_EQ(Run(), RunOutcome::Cancelled);
  EXPECT_EQ(state.evaluationPeriod.yearText, "2003");
}

TEST_F(ExportRunTest, PeriodsTheFilesCannotCarryAreRefused) {
  struct Case {
    const char* name;
    std::function<void(PeriodControls&)> edit;
    const char* message;
  };
  const Case cases[] = {
      {"year before 2000", [](PeriodControls& c) { c.radio = 2; c.yearEdit = "1999"; },
       "Das Jahr 1999 des Auswertungszeitraums kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur "
       "die Jahre 2000 bis 2099 auf. Bitte wählen Sie auf der Seite „Auswertungszeitraum festlegen“ einen "
       "Zeitraum in diesen Jahren."},
      {"empty year", [](PeriodControls& c) { c.radio = 0; c.yearEdit = ""; },
       "Das Jahr 0 des Auswertungszeitraums kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur die "
       "Jahre 2000 bis 2099 auf. Bitte wählen Sie auf der Seite „Auswertungszeitraum festlegen“ einen Zeitraum "
       "in diesen Jahren."},
      {"month the list does not have", [](PeriodControls& c) { c.radio = 0; c.monthIndex = -1; },
       "Der gewählte Auswertungszeitraum ist ungültig. Bitte wählen Sie ihn auf der Seite „Auswertungszeitraum "
       "festlegen“ neu."},
      {"date the calendar cannot hold", [](PeriodControls& c) { c.radio = 3; c.fromEdit = "1.1.2040"; c.toEdit = "2.1.2040"; },
       "Der Datumsbereich „1.1.2040“ bis „2.1.2040“ liegt außerhalb der Jahre 1970 bis 2037, die das Programm "
       "als Datum führen kann."},
      {"date range in the 1990s", [](PeriodControls& c) { c.radio = 3; c.fromEdit = "1.1.1990"; c.toEdit = "2.1.1990"; },
       "Das Jahr 1990 des Auswertungszeitraums kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur "
       "die Jahre 2000 bis 2099 auf. Bitte wählen Sie auf der Seite „Auswertungszeitraum festlegen“ einen "
       "Zeitraum in diesen Jahren."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fake.records.clear();
    Add({});
    ExportSheetAnswer answer;
    answer.showPeriodPage = true;
    answer.editPeriod = c.edit;
    ExpectSheetAndFolder(answer);
    user.ExpectMessage(c.message);
    EXPECT_EQ(Run(), RunOutcome::Failed);
    EXPECT_TRUE(Files().empty());
    user.VerifyDone();
  }
}

// Every booking the files cannot carry as it is refuses the whole export by name, with the
// limit; a booking without a calendar day does so whatever the period, since no period takes it.
TEST_F(ExportRunTest, BookingsTheFilesCannotCarryAreRefusedByName) {
  struct Case {
    const char* name;
    std::function<void(Booking&)> edit;
    std::string message;
    // Only the "day zero" case sets this; its period, the second quarter, holds none of the
    // bookings, so the refusal can only come from the date itself.
    bool showPeriodPage = false;  // the second quarter chosen, which holds no booking
  };
  const std::string prefix = "Die Buchung Nr. 2 (Datum „";
  // The bad booking sits between two good ones, so a dated bad booking is number 2 in the journal.
  const std::string plain = prefix + "03.03.2006“, Beleg „R-17/06“) kann nicht exportiert werden: ";
  // The journal lists a booking without a calendar day after the dated ones.
  const std::string last = "Die Buchung Nr. 3 (Datum „";
  const std::string noDay = "“) kann nicht exportiert werden: Das Datum ist kein gültiges Datum der Form Tag.Monat.Jahr.";
  const Case cases[] = {
      {"date that does not parse", [](Booking& b) { b.datum = "3.3.2006 12:00"; },
       last + "3.3.2006 12:00“, Beleg „R-17/06" + noDay},
      {"empty date", [](Booking& b) { b.datum = ""; b.beleg = ""; }, last + noDay},
      {"day not in the calendar", [](Booking& b) { b.datum = "31.04.2006"; b.beleg = ""; },
       last + "31.04.2006" + noDay},
      {"day zero, another period chosen", [](Booking& b) { b.datum = "00.05.2006"; b.beleg = ""; },
       last + "00.05.2006" + noDay, true},
      {"amount of eleven digits", [](Booking& b) { b.betrag = "100000000.00"; },
       plain + "Der Betrag 100.000.000,00 kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt Beträge bis "
               "99.999.999,99 auf."},
      {"negative amount of eleven digits", [](Booking& b) { b.betrag = "-99999999.995"; },
       plain + "Der Betrag -100.000.000,00 kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt Beträge bis "
               "99.999.999,99 auf."},
      {"amount beyond exact cents", [](Booking& b) { b.betrag = "99999999999999.99"; },
       plain + "Der Betrag kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt Beträge bis 99.999.999,99 "
               "auf."},
      {"posting key of three digits", [](Booking& b) { b.schluessel = "100"; },
       plain + "Der DATEV-Schlüssel „100“ kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur "
               "Schlüssel aus einer oder zwei Ziffern auf."},
      {"account of 23 digits", [](Booking& b) { b.soll = "12345678901234567890123"; },
       plain + "Das Konto hat mehr als neun Stellen und kann nicht in eine DATEV-Datei geschrieben werden: sie "
               "nimmt Konten bis 999999999 auf."},
      {"contra account of ten digits", [](Booking& b) { b.haben = "1000000000"; },
       plain + "Das Gegenkonto hat mehr als neun Stellen und kann nicht in eine DATEV-Datei geschrieben werden: sie "
               "nimmt Konten bis 999999999 auf."},
      {"currency that is no code", [](Booking& b) { b.waehrung = "Euro"; },
       plain + "Die Währung „Euro“ kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur Währungen aus "
               "drei Buchstaben auf, wie EUR oder USD."},
      {"currency sign", [](Booking& b) { b.waehrung = "\x80"; },
       plain + "Die Währung „\x80“ kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur Währungen aus "
               "drei Buchstaben auf, wie EUR oder USD."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fake.records.clear();
    Add({});
    Booking bad;
    c.edit(bad);
    Add(bad);
    Add({});
    // Files of an earlier export, which a refused run must leave as they are.
    dir.Write("EV01", "old control");
    dir.Write("ED00001", "old data");
    ExportSheetAnswer answer;
    if (c.showPeriodPage) {
      answer.showPeriodPage = true;
      answer.editPeriod = [](PeriodControls& p) {
        p.radio = 1;
        p.quarterIndex = 1;
      };
    }
    ExpectSheetAndFolder(answer);
    user.ExpectMessage(c.message);
    EXPECT_EQ(Run(), RunOutcome::Failed);
    // The files of an earlier export stay as they were; nothing else appears.
    EXPECT_EQ(dir.Read("EV01"), "old control");
    EXPECT_EQ(dir.Read("ED00001"), "old data");
    EXPECT_EQ(Files(), (std::vector<std::string>{"ED00001", "EV01"}));
    EXPECT_EQ(fake.openLists, 0);
    user.VerifyDone();
  }
}

// The booking's own currency is written when it is three letters, in capitals; none is the euro.
TEST_F(ExportRunTest, TheCurrencyOfEachBookingIsWritten) {
  const struct {
    const char* waehrung;
    const char* written;
  } cases[] = {{"USD", "USD"}, {"chf", "CHF"}, {" gbp ", "GBP"}, {"", "EUR"}, {"EUR", "EUR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.waehrung);
    SetUp();
    fake.records.clear();
    Booking booking;
    booking.waehrung = c.waehrung;
    Add(booking);
    ExpectSheetAndFolder();
    ASSERT_EQ(Run(), RunOutcome::Written);
    const std::string record =
        "+10000l9a8400\xBDR-17/06\x1C" "d0303e1200\x1E" "Bueromaterial\x1C\xB3" + std::string(c.written) + "\x1Cy";
    // Only the record after the 93 header bytes is compared; the currency is the only part that
    // changes.
    EXPECT_EQ(dir.Read("ED00001").substr(93, record.size()), record);
    user.VerifyDone();
  }
}

// A library whose every record is the same booking, for exports of any size.
class UniformLibrary {
public:
  UniformLibrary(ProcessState& state, int32_t count, const Booking& booking)
      : state_(state), fields_(FieldsOf(booking)), count_(count) {
    // The bound functions capture nothing, so they reach this object through the static pointer. A
    // second live instance would take over the first one's functions.
    active_ = this;
    KarteiFunctions functions = testing::NeutralKarteiFunctions();
    functions.Seek = [](KARTEI_DB, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) -> KARTEI_RECORD {
      return 1;
    };
    functions.GetData = [](KARTEI_DB, int32_t field, KARTEI_RECORD, int32_t, int32_t) -> const char* {
      return active_->fields_[field].c_str();
    };
    functions.SetListSortTopInfo = [](KARTEI_DB, const char*, int32_t, int32_t, int32_t) -> int32_t { return 1; };
    functions.Sort = [](KARTEI_DB, const char*) -> int32_t { return 1; };
    functions.GetCategoryChildList = [](KARTEI_DB, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* count,
                                        KARTEI_RECORD** list, int32_t, const char*, int32_t) -> int32_t {
      // Rebuilt on each query; the list handed out is this vector's buffer, which its release
      // check compares against.
      active_->ids_.assign(static_cast<std::size_t>(active_->count_), 1);
      *count = active_->count_;
      *list = active_->ids_.data();
      return 1;
    };
    functions.GetCategoryDeleteChildList = [](KARTEI_RECORD* list) -> int32_t {
      // Counts only releases of its own list, so the test can require exactly one release on both
      // success and refusal.
      if (list == active_->ids_.data()) ++active_->released;
      return 1;
    };
    state_.databaseLibrary.Bind(functions);
    state_.workingDatabase = this;
  }
  // Binds an empty function set and clears the database pointer, so nothing is left pointing at
  // this object once it is gone.
  ~UniformLibrary() {
    state_.databaseLibrary.Bind(KarteiFunctions{});
    state_.workingDatabase = nullptr;
    active_ = nullptr;
  }
  int released = 0;

private:
  static inline UniformLibrary* active_ = nullptr;
  ProcessState& state_;
  FakeKartei::Fields fields_;
  int32_t count_;
  std::vector<KARTEI_RECORD> ids_;
};

TEST(ExportRunLimits, TheLargestDataFileIsWrittenAndOneBlockMoreIsRefused) {
  // Every field at its widest makes a booking of 91 bytes: the header's block holds one, every
  // further block two.
  Booking big;
  big.betrag = "99999999.99";
  big.soll = "999999999";
  big.haben = "999999999";
  big.schluessel = "99";
  big.beleg = std::string(12, 'B');
  big.text = std::string(30, 'T');
  struct Case {
    int32_t bookings;
    bool written;
  };
  // 199997 bookings take 1 block plus 199996 / 2 = 99998 blocks, 99999 in all, the most the
  // five-digit count holds. Booking 199998 would need block 100000, so it is named in the refusal.
  for (const Case c : {Case{199997, true}, Case{199998, false}}) {
    SCOPED_TRACE(c.bookings);
    ProcessState state;
    TempDir dir;
    MemoryProfile profile;
    ScriptedUser user;
    UniformLibrary library(state, c.bookings, big);
    user.ExpectExportSheet().ExpectFolder(dir.Folder(), std::string(kTitle));
    if (!c.written) {
      user.ExpectMessage("Die Buchung Nr. 199998 (Datum „03.03.2006“, Beleg „BBBBBBBBBBBB“) kann nicht exportiert "
                         "werden: "
                         "Die Datendatei würde mehr als 99999 Blöcke umfassen; bitte wählen Sie einen kürzeren "
                         "Zeitraum.");
    }
    ConversionContext context{user, profile, state, '.', 2006};
    EXPECT_EQ(RunDatevExport(context), c.written ? RunOutcome::Written : RunOutcome::Failed);
    EXPECT_EQ(library.released, 1);
    if (c.written) {
      // 99999 blocks of 256 bytes; the sum and closing mark still fit into the last block.
      EXPECT_EQ(std::filesystem::file_size(dir.Path() / "ED00001"), 99999u * 256);
      EXPECT_EQ(dir.Read("EV01").substr(179, 5), "99999");
    } else {
      EXPECT_TRUE(dir.List().empty());
    }
  }
}

TEST_F(ExportRunTest, DocumentNumberZeroIsLeftOutButDoubleZeroIsKept) {
  struct Case {
    const char* beleg;
    const char* text;
    std::string record;
  };
  const Case cases[] = {
      {"0", "", "+10000l9a8400d0303e1200\xB3" "EUR\x1Cy"},
      {"00", "", "+10000l9a8400\xBD" "00\x1C" "d0303e1200\xB3" "EUR\x1Cy"},
      {".,;", "Ä", "+10000l9a8400d0303e1200\x1E" "Ae\x1C\xB3" "EUR\x1Cy"},
      {"Rechnung Nr. 4711", "Miete für März 2006, Büro",
       "+10000l9a8400\xBDRechnung Nr \x1C" "d0303e1200\x1EMiete fuer Maerz 2006 Buero\x1C\xB3" "EUR\x1Cy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beleg);
    SetUp();
    fake.records.clear();
    Booking booking;
    booking.beleg = c.beleg;
    booking.text = c.text;
    Add(booking);
    ExpectSheetAndFolder();
    ASSERT_EQ(Run(), RunOutcome::Written);
    // The comparison runs eight bytes further, through "x10000y" and "z", so nothing may follow
    // the record.
    EXPECT_EQ(dir.Read("ED00001").substr(93, c.record.size() + 8), c.record + "x10000yz");
    user.VerifyDone();
  }
}

TEST_F(ExportRunTest, AmountsAccountsAndKeysAreWrittenAsRead) {
  struct Case {
    const char* betrag;
    const char* soll;
    const char* haben;
    const char* schluessel;
    std::string record;
  };
  const Case cases[] = {
      {"-12.50", "1200", "8400", "", "-1250a8400d0303e1200"},
      {"0", " +0042", "0", "", "+0a0d0303e42"},
      {"19.99", "1200x", "abc", "40", "+1999l40a0d0303e1200"},
      {"0.005", "1", "2", "", "+1a2d0303e1"},
      {"Betrag", "1", "2", "", "+0a2d0303e1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.betrag);
    SetUp();
    fake.records.clear();
    Booking booking;
    booking.betrag = c.betrag;
    booking.soll = c.soll;
    booking.haben = c.haben;
    booking.schluessel = c.schluessel;
    booking.beleg = "";
    booking.text = "";
    Add(booking);
    ExpectSheetAndFolder();
    ASSERT_EQ(Run(), RunOutcome::Written);
    EXPECT_EQ(dir.Read("ED00001").substr(93, c.record.size()), c.record);
    user.VerifyDone();
  }
}

TEST_F(ExportRunTest, TheControlSumIsTheSumOfTheWrittenCents) {
  struct Case {
    std::vector<const char*> amounts;
    const char* sum;
  };
  const Case cases[] = {
      {{"10.00", "-25.00"}, "w1500y"},
      {{"10.00", "-10.00"}, "x0y"},
      // Each half cent is written as a whole cent, so the sum counts three, not one and a half.
      {{"0.005", "0.005", "0.005"}, "x3y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sum);
    SetUp();
    fake.records.clear();
    for (const char* amount : c.amounts) {
      Booking booking;
      booking.betrag = amount;
      Add(booking);
    }
    ExpectSheetAndFolder();
    ASSERT_EQ(Run(), RunOutcome::Written);
    const std::string data = dir.Read("ED00001");
    const std::string tail = std::string(c.sum) + "z";
    // The last non-zero byte ends the content; the padding after it is skipped, so the sum and
    // closing mark are compared however full the block is.
    const std::size_t end = data.find_last_not_of('\0') + 1;
    EXPECT_EQ(data.substr(end - tail.size(), tail.size()), tail);
    user.VerifyDone();
  }
}

TEST_F(ExportRunTest, BookingsFillBlocksByTheBlockRule) {
  for (int i = 0; i < 9; ++i) Add({});
  ExpectSheetAndFolder();
  ASSERT_EQ(Run(), RunOutcome::Written);
  const std::string data = dir.Read("ED00001");
  // 93 + 3 * 53 = 252 > 250: the third booking opens the second block, which holds four.
  ASSERT_EQ(data.size(), 3u * 256);
  EXPECT_EQ(data.substr(93 + 2 * 53, 256 - 93 - 2 * 53), std::string(256 - 93 - 2 * 53, '\0'));
  EXPECT_EQ(data.substr(256, 53), kFirstBooking);
  // The third block starts with the seventh booking's sign.
  EXPECT_EQ(data[512], '+');
  EXPECT_EQ(dir.Read("EV01").substr(179, 5), "00003");
}

TEST_F(ExportRunTest, CancellingTheSheetStoresNothing) {
  Add({});
  ExportSheetAnswer answer;
  answer.ok = false;
  user.ExpectExportSheet(answer);
  EXPECT_EQ(Run(), RunOutcome::Cancelled);
  // The sheet was refused before anything was stored or queried.
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(fake.CallCount("GetCategoryChildList"), 0);
}

TEST_F(ExportRunTest, ARefusedSettingsPageEndsTheRunWithoutStoring) {
  profile.Set("DATEV", "DATENTRÄGERNUMMER", "1500");
  Add({});
  // 1500 is outside the range the settings page accepts, so the page refuses it; the run then ends
  // cancelled with nothing stored.
  user.ExpectExportSheet().ExpectMessage("Geben Sie bitte eine ganze Zahl zwischen 1 und 999 ein.");
  EXPECT_EQ(Run(), RunOutcome::Cancelled);
  EXPECT_TRUE(profile.writes.empty());
}

// A front end that confirms the sheet without running its pages' logic.
class ConfirmingUser : public ExportSheetUser {
public:
  explicit ConfirmingUser(std::string folder) : folder_(std::move(folder)) {}
  void ShowMessage(const Message& message, MessageIcon, const std::string&) override {
    messages.push_back(message.Shown());
  }
  // Return false: these pickers are not used by the export.
  bool ChooseControlFile(std::string&) override { return false; }
  bool ChooseBatchFile(std::string&) override { return false; }
  bool ChooseFolder(std::string& folder, const std::string&) override {
    folder = folder_;
    return true;
  }
  bool RunExportSheet(ExportSheet&) override { return true; }
  std::vector<std::string> messages;

private:
  std::string folder_;
};

TEST_F(ExportRunTest, DataCarrierNumbersAbove999AreWrittenAs999) {
  profile.Set("DATEV", "DATENTRÄGERNUMMER", "1500");
  Add({});
  ConfirmingUser confirming(dir.Folder());
  ConversionContext context{confirming, profile, state, '.', 2006};
  ASSERT_EQ(RunDatevExport(context), RunOutcome::Written);
  EXPECT_TRUE(confirming.messages.empty());
  // The control file starts with the carrier field, and the data file has it at offset 3 after the
  // lead bytes and "1"; both hold 999 instead of 1500.
  EXPECT_EQ(dir.Read("EV01").substr(0, 3), "999");
  EXPECT_EQ(dir.Read("ED00001").substr(3, 3), "999");
  EXPECT_EQ(*profile.Find("DATEV", "DATENTRÄGERNUMMER"), "1500");  // the setting itself is kept
}

TEST_F(ExportRunTest, CancellingTheFolderPickerStoresOnlyTheSettings) {
  Add({});
  profile.Set("MAIN", "OUT_DATEV_PATH", "C:\\Alt");
  user.ExpectExportSheet().ExpectFolderCancel(std::string(kTitle));
  EXPECT_EQ(Run(), RunOutcome::Cancelled);
  // With no folder in the state, the picker opens at the folder stored in the profile.
  EXPECT_EQ(user.folderInitials, std::vector<std::string>{"C:\\Alt"});
  // Six writes, the settings in key order ending with NAMENSKÜRZEL; the folder is not stored.
  EXPECT_EQ(profile.writes.size(), 6u);
  EXPECT_EQ(profile.writes.back(), "DATEV/NAMENSKÜRZEL=XY");
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(fake.CallCount("GetCategoryChildList"), 0);
}

TEST_F(ExportRunTest, ASecondExportStartsFromTheFolderAndPeriodOfTheFirst) {
  Add({});
  Booking june;
  june.datum = "15.06.2006";
  Add(june);
  // Only the March booking meets the selection; the empty selection still takes both for their
  // dates.
  fake.selects = [](const FakeKartei::Record& r, const std::string& selection) {
    return selection.empty() || r.fields[0] == "03.03.2006";
  };
  ExportSheetAnswer answer;
  answer.showPeriodPage = true;
  answer.editPeriod = [](PeriodControls& c) {
    c.radio = 1;
    // Quarter index 0 is the first quarter, 1 January to 31 March.
    c.quarterIndex = 0;
  };
  ExpectSheetAndFolder(answer);
  ASSERT_EQ(Run(), RunOutcome::Written);
  MemoryProfile emptyProfile;
  // An empty profile shows that the second run takes its folder and period from the state the
  // first run left, not from stored keys.
  ConversionContext context{user, emptyProfile, state, '.', 2006};
  // The third argument is the folder the picker must open with: the one chosen in the first run.
  user.ExpectExportSheet().ExpectFolder(dir.Folder(), std::string(kTitle), dir.Folder());
  ASSERT_EQ(RunDatevExport(context), RunOutcome::Written);
  // The period page was not shown the second time: the quarter of the first run still counts,
  // for the header and for the bookings taken alike; June stays out.
  EXPECT_EQ(fake.selections.back(), "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.3.2006}");
  EXPECT_EQ(dir.Read("EV01").substr(154, 18), "060000010106310306");
  EXPECT_EQ(dir.Read("ED00001"), Padded(DataHeader("06", "010106", "310306") + kFirstBooking + "x10000yz"));
}

TEST_F(ExportRunTest, TheSelectionIsTheExpressionWithoutItsSemicolon) {
  Add({});
  // The stored filter is not used; the selection is built from the period controls.
  profile.Set("DATESELECTION_xyz", "FILTER7000", "ignored: the page builds its own");
  ExportSheetAnswer answer;
  answer.showPeriodPage = true;
  answer.editPeriod = [](PeriodControls& c) {
    c.radio = 3;
    c.fromEdit = "1.1.2006";
    c.toEdit = "31.12.2006";
  };
  ExpectSheetAndFolder(answer);
  ASSERT_EQ(Run(), RunOutcome::Written);
  EXPECT_EQ(fake.selections.back(), "\\eval{Datum|>=|1.1.2006} and \\eval{Datum|<=|31.12.2006}");
}

TEST_F(ExportRunTest, NoBookingInThePeriodGivesTheMessageAndNoFile) {
  Add({});
  // Refuses every booking, even for the empty selection, so the run finds none.
  fake.selects = [](const FakeKartei::Record&, const std::string&) { return false; };
  ExpectSheetAndFolder();
  user.ExpectMessage(kNoBookings);
  EXPECT_EQ(Run(), RunOutcome::Failed);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(fake.openLists, 0);
  // The empty list is still released, as the last library call.
  EXPECT_EQ(fake.calls.back(), "GetCategoryDeleteChildList");
}

TEST_F(ExportRunTest, AFailedQueryShowsTheLibrarysReason) {
  Add({});
  // A result of 0 makes the query fail; the library's error text is appended to the message.
  fake.childListResult = 0;
  fake.lastError = "Zeile 1: Ausdruck unlesbar.";
  ExpectSheetAndFolder();
  user.ExpectMessage("Die Buchungen konnten nicht aus der Datenbank gelesen werden. Zeile 1: Ausdruck unlesbar.");
  EXPECT_EQ(Run(), RunOutcome::Failed);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(fake.openLists, 0);
  // The six settings and the folder were stored before the query failed.
  EXPECT_EQ(profile.writes.size(), 7u);  // settings and folder
}

TEST_F(ExportRunTest, FileErrorsNameTheFileAndKeepTheEarlierExport) {
  Add({});
  // Writing inside "EV01" makes it a folder, so the control file cannot be written. The existing
  // data file must not be replaced then either.
  dir.Write("EV01/blocks-the-name", "");
  dir.Write("ED00001", "old data");
  ExpectSheetAndFolder();
  user.ExpectMessage(dir.File("EV01") + " ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt.",
                     MessageIcon::Error);
  EXPECT_EQ(Run(), RunOutcome::Failed);
  EXPECT_EQ(dir.Read("ED00001"), "old data");
  EXPECT_EQ(Files(), (std::vector<std::string>{"ED00001", "EV01"}));
}

TEST_F(ExportRunTest, AMissingFolderIsReportedAsABadPath) {
  Add({});
  user.ExpectExportSheet().ExpectFolder(dir.File("fehlt"), std::string(kTitle));
  // The path of the data file in the missing folder is named, as built by PathInFolder.
  user.ExpectMessage(PathInFolder(dir.File("fehlt"), "ED00001") + " enthält einen ungültigen Pfad.",
                     MessageIcon::Error);
  EXPECT_EQ(Run(), RunOutcome::Failed);
  EXPECT_TRUE(Files().empty());
}

TEST_F(ExportRunTest, OverwritesAnEarlierExportCompletely) {
  // Both earlier files are longer than the new ones; their sizes after the run show that the files
  // are replaced whole, not overwritten in place.
  dir.Write("EV01", std::string(300, 'a'));
  dir.Write("ED00001", std::string(5000, 'b'));
  Add({});
  ExpectSheetAndFolder();
  ASSERT_EQ(Run(), RunOutcome::Written);
  EXPECT_EQ(dir.Read("EV01").size(), 256u);
  EXPECT_EQ(dir.Read("ED00001").size(), 256u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"ED00001", "EV01"}));
}

TEST_F(ExportRunTest, AnythingUnexpectedEndsTheRunWithItsReasonAndWritesNothing) {
  Add({});
  // The profile fails on its first write, which happens right after the sheet; the reason is shown
  // with the "Unerwarteter Fehler" prefix.
  profile.writeFailure = "settings file gone";
  user.ExpectExportSheet().ExpectMessage("Unerwarteter Fehler: settings file gone");
  EXPECT_EQ(Run(), RunOutcome::Failed);
  EXPECT_TRUE(Files().empty());
}

TEST(ExportRunUnbound, WithoutTheLibraryNothingIsSelectedOrWritten) {
  ProcessState state;
  // No library is bound, so the run fails after storing the settings and folder, and shows no
  // message.
  ASSERT_EQ(state.databaseLibrary.loaded(), 0);
  TempDir dir;
  MemoryProfile profile;
  ScriptedUser user;
  user.ExpectExportSheet().ExpectFolder(dir.Folder(), std::string(kTitle));
  ConversionContext context{user, profile, state, '.', 2006};
  EXPECT_EQ(RunDatevExport(context), RunOutcome::Failed);
  EXPECT_TRUE(user.shownMessages.empty());
  // No booking could be read, so no year was preset.
  EXPECT_EQ(state.evaluationPeriod.yearText, "");
  EXPECT_EQ(profile.writes.size(), 7u);
  EXPECT_TRUE(dir.List().empty());
}

TEST(CleanExportText, KeepsOnlyWhatTheFilesMayCarry) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {"Miete für März 2006, Büro", 30, "Miete fuer Maerz 2006 Buero"},
      {"Rechnung Nr. 4711", 12, "Rechnung Nr "},
      {"R-17/06", 12, "R-17/06"},
      {"ÄÖÜäöüß", 30, "AeOeUeaeoeuess"},
      {"$%&*+-/ x", 30, "$%&*+-/ x"},
      {"a.b,c:d;e_f(g)h!i?j#k\"l'm", 30, "abcdefghijklm"},
      {"é\x1C\x1E\xB3\xBD\x18\x1D\ty\x7F", 30, "y"},
      {"1234567890123456789012345678901234567890", 30, "123456789012345678901234567890"},
      {"12345678901ä", 12, "12345678901a"},  // a written-out umlaut counts as two characters
      {"", 12, ""},
  };
  for (const auto& c : cases) {
    // Printable makes the non-ASCII case texts readable in failure traces.
    SCOPED_TRACE(testing::Printable(c.text));
    EXPECT_EQ(CleanExportText(c.text, c.max), c.expected);
  }
}

}  // namespace
}  // namespace bw
