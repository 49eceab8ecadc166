/*
 * Drives bw::cli::Run in-process against a temporary folder that holds copies of the sample
 * booking table and KNE files. Each test checks the exit status, the exact stderr lines and the
 * bytes of each file written or left alone. The fixture keeps one ProcessState across all commands
 * of a test, and it appends --profil with the test's own settings file unless told otherwise.
 * Texts are compared in the terminal's encoding through platform::SystemToTerminal, while file
 * names pass through as typed. Table-driven cases cover wrong command lines (exit 2), stopped runs
 * (exit 1) on a fresh copy of the folder, and round trips between db:, datev: and extf:.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bw_version.h"
#include "core/commit_seam.h"
#include "core/folder_lock.h"
#include "core/platform.h"
#include "testing/kne_files.h"
#include "testing/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bw::cli {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Texts as the terminal shows them: UTF-8 elsewhere, the system's Windows-1252 on Windows.
std::string Terminal(const std::string& systemText) { return platform::SystemToTerminal(systemText); }

// Reads the file as raw bytes. A file that cannot be opened yields an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies every file and folder below from into the existing folder to.
void CopyTree(const fs::path& from, const fs::path& to) {
  // recursive_directory_iterator yields a folder before the entries below it, so each folder is
  // created before its files are copied in. Files already in to are overwritten.
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
  }
}

// What the command says after reading the sample delivery.
const std::string kSampleRead = "Gelesen: 1 Datendatei mit 5 Buchungen; 0 Stammdatendateien übergangen.";

// The exit status and what the command printed to out and to err.
struct Result {
  int status;
  std::string out;
  std::string err;
};

class CommandLineTest : public ::testing::Test {
protected:
  // Every test starts from five entries: buchungen.csv, kne/, kne/EV01, kne/ED00001 and an empty
  // out/. The help test counts on exactly these five.
  void SetUp() override {
    fs::copy_file(fs::path(BW_SAMPLES_FOLDER) / "buchungen.csv", dir.Path() / "buchungen.csv");
    fs::create_directories(dir.Path() / "kne");
    for (const char* name : {"EV01", "ED00001"}) {
      fs::copy_file(fs::path(BW_SAMPLES_FOLDER) / "kne" / name, dir.Path() / "kne" / name);
    }
    fs::create_directories(dir.Path() / "out");
  }

  // Runs the command with the test's own settings file unless the arguments name one.
  Result Run(std::vector<std::string> args, bool ownProfile = true) {
    // With ownProfile false the caller decides about --profil: a test passes its own path, or none
    // to reach the default settings file.
    if (ownProfile) {
      args.push_back("--profil");
      args.push_back(Profile());
    }
    std::ostringstream out, err;
    // The same state object is passed to every command of the test, so the library binding and the
    // working database carry over from one command to the next.
    const int status = bw::cli::Run(state, args, out, err);
    return {status, out.str(), err.str()};
  }
  std::string Profile() const { return dir.File("BUCHWANDLER.INI"); }
  // The program's state, kept from one command of a test to the next as one process keeps it.
  ProcessState state;
  std::string Path(const std::string& name) const { return dir.File(name); }
  // Everything in the test folder, sub-folders included, with the contents.
  std::vector<std::pair<std::string, std::string>> Snapshot() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
      files.emplace_back(entry.path().string(), entry.is_regular_file() ? ReadFile(entry.path()) : "<dir>");
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // The settings the samples were written with.
  static std::vector<std::string> SampleSettings() {
    // These values, together with --jahr 2006, reproduce the sample EV01 and ED00001 byte for
    // byte.
    return {"--beraternummer", "1234567",     "--beratername",        "Muster", "--mandantennummer", "42",
            "--dfv-kennzeichen", "MU",        "--datentraegernummer", "1",      "--abrechnungsnummer", "7"};
  }

  TempDir dir;
};

TEST_F(CommandLineTest, HelpExplainsEverythingInGerman) {
  // Without --profil, --help still runs. That the help leaves the folder unchanged is checked
  // below.
  const Result result = Run({"--help"}, false);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (const char* part : {"Aufruf: buchwandler QUELLE ZIEL [Optionen]", "datev:PFAD", "db:DATEI", "datev:ORDNER",
                           "--beraternummer", "--beratername", "--mandantennummer", "--dfv-kennzeichen",
                           "--datentraegernummer", "--abrechnungsnummer", "--jahr", "--monat", "--quartal",
                           "extf:DATEI", "extf:ORDNER", "--wj-beginn", "--sachkontenlaenge", "--festschreibung",
                           "--von", "--bis", "--profil", "Rückgabewert"}) {
    EXPECT_NE(result.out.find(Terminal(part)), std::string::npos) << part;
  }
  // The help names the default settings path that DefaultProfilePath returns on this platform.
  EXPECT_NE(result.out.find(DefaultProfilePath()), std::string::npos);
  // Five entries are the SetUp layout. A settings file written by --help would make six.
  EXPECT_TRUE(Snapshot().size() == 5u) << "help writes nothing";
}

TEST_F(CommandLineTest, VersionIsTheProjectsVersion) {
  // --version prints to out, writes nothing to err and needs no settings file.
  const Result result = Run({"--version"}, false);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, std::string("buchwandler ") + BW_VERSION + "\n");
  EXPECT_EQ(result.err, "");
  // The help also lists --version.
  EXPECT_NE(Run({"--help"}, false).out.find("--version"), std::string::npos);
}

// One wrong command line and the single line it must print.
struct WrongCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // system text, as printed on one line
};

TEST_F(CommandLineTest, WrongCommandLinesExitWithTwoAndWriteNothing) {
  // The sides are absolute paths in the test folder. "out" exists, so only the fault under test is
  // reported.
  const std::string csv = "db:" + Path("buchungen.csv");
  const std::string out = "datev:" + Path("out");
  const std::string batch = "extf:" + Path("out");
  // Only the first fault is reported. In first_wrong_field_only, --abrechnungsnummer 0 is typed
  // first, yet the message for --beraternummer x is printed. In
  // batch_advisor_from_the_settings_file no --beraternummer is given, so the value the run falls
  // back to is checked against the batch range 1001 to 9999999. Date cases show that --von and
  // --bis must be real calendar days such as 28.02.2006, with no extra dots or letters.
  const std::vector<WrongCase> cases = {
      {"nothing", {}, "Es fehlen QUELLE und ZIEL (Hilfe mit --help)."},
      {"source_only", {csv}, "Es fehlen QUELLE und ZIEL (Hilfe mit --help)."},
      {"three", {csv, out, "drei"}, "Zu viele Argumente: drei"},
      {"bad_source", {"csv:x", out}, "Die Quelle muss mit \"datev:\", \"extf:\" oder \"db:\" beginnen: csv:x"},
      {"bad_target", {csv, "ordner"}, "Das Ziel muss mit \"datev:\", \"extf:\" oder \"db:\" beginnen: ordner"},
      {"empty_source", {"datev:", out}, "Die Quelle nennt keinen Pfad: datev:"},
      {"empty_target", {csv, "db:"}, "Das Ziel nennt keinen Pfad: db:"},
      {"unknown_option", {csv, out, "--jahre", "2006"}, "Unbekannte Option: --jahre"},
      {"missing_value", {csv, out, "--jahr"}, "Der Option fehlt ihr Wert: --jahr"},
      {"twice", {csv, out, "--jahr", "2006", "--jahr=2007"}, "Die Option ist mehrfach angegeben: --jahr"},
      {"month_13", {csv, out, "--monat", "13"}, "--monat erwartet eine Zahl von 1 bis 12."},
      {"month_text", {csv, out, "--monat", "März"}, "--monat erwartet eine Zahl von 1 bis 12."},
      {"quarter_0", {csv, out, "--quartal", "0"}, "--quartal erwartet eine Zahl von 1 bis 4."},
      {"month_and_quarter", {csv, out, "--monat", "1", "--quartal", "1"}, "--monat und --quartal schließen einander aus."},
      {"from_alone", {csv, out, "--von", "1.1.2006"}, "--von und --bis gehören zusammen."},
      {"range_and_year", {csv, out, "--von", "1.1.2006", "--bis", "2.1.2006", "--jahr", "2006"},
       "--von und --bis schließen --jahr, --monat und --quartal aus."},
      {"from_two_parts", {csv, out, "--von", "1.2", "--bis", "1.3.2006"}, "Ungültiges Jahr von...!"},
      {"to_empty", {csv, out, "--von", "1.2.2006", "--bis", ""}, "Ungültiges Jahr bis...!"},
      // Dates the library would not read as calendar days: refused as the page refuses them.
      {"from_31_february", {csv, out, "--von", "31.02.2006", "--bis", "31.03.2006"}, "Ungültiges Jahr von...!"},
      {"from_29_february", {csv, out, "--von", "29.02.2006", "--bis", "31.03.2006"}, "Ungültiges Jahr von...!"},
      {"from_zero", {csv, out, "--von", "00.00.0000", "--bis", "31.03.2006"}, "Ungültiges Jahr von...!"},
      {"to_zero", {csv, out, "--von", "1.1.2006", "--bis", "00.00.0000"}, "Ungültiges Jahr bis...!"},
      {"to_trailing_dot", {csv, out, "--von", "1.1.2006", "--bis", "1.2.2006."}, "Ungültiges Jahr bis...!"},
      {"from_leading_dots", {csv, out, "--von", "..1.2.2006", "--bis", "1.3.2006"}, "Ungültiges Jahr von...!"},
      {"from_month_name", {csv, out, "--von", "1.Feb.2006", "--bis", "1.3.2006"}, "Ungültiges Jahr von...!"},
      {"to_trailing_letter", {csv, out, "--von", "1.1.2006", "--bis", "1.2.2006x"}, "Ungültiges Jahr bis...!"},
      {"year_text", {csv, out, "--jahr", "abc"}, "--jahr erwartet eine Jahreszahl wie 2006."},
      {"year_ten_digits", {csv, out, "--jahr", "1000000000"}, "Ungültiges Jahr!"},
      {"month_with_long_year", {csv, out, "--jahr", "1000000000", "--monat", "3"}, "Ungültiges Jahr!"},
      {"advisor_0", {csv, out, "--beraternummer", "0"}, "Geben Sie bitte eine ganze Zahl zwischen 1 und 9999999 ein."},
      {"advisor_negative", {csv, out, "--beraternummer", "-5"}, "Geben Sie bitte eine positive ganze Zahl ein."},
      {"client_text", {csv, out, "--mandantennummer", "42a"}, "Geben Sie bitte eine positive ganze Zahl ein."},
      {"client_large", {csv, out, "--mandantennummer=100000"}, "Geben Sie bitte eine ganze Zahl zwischen 1 und 99999 ein."},
      {"name_10", {csv, out, "--beratername", "Zehnzeichn"}, "Geben Sie bitte nicht mehr als 9 Zeichen ein."},
      {"dfv_3", {csv, out, "--dfv-kennzeichen", "ABC"}, "Geben Sie bitte nicht mehr als 2 Zeichen ein."},
      {"carrier_1000", {csv, out, "--datentraegernummer", "1000"}, "Geben Sie bitte eine ganze Zahl zwischen 1 und 999 ein."},
      {"accounting_10000", {csv, out, "--abrechnungsnummer", "10000"},
       "Geben Sie bitte eine ganze Zahl zwischen 1 und 9999 ein."},
      {"first_wrong_field_only", {csv, out, "--abrechnungsnummer", "0", "--beraternummer", "x"},
       "Geben Sie bitte eine positive ganze Zahl ein."},
      {"options_for_db_target", {csv, "db:" + Path("x.csv"), "--jahr", "2006"},
       "DATEV-Einstellungen und Auswertungszeitraum gelten nur für ein DATEV-Ziel (datev:ORDNER oder extf:ORDNER)."},
      {"batch_options_for_db_target", {csv, "db:" + Path("x.csv"), "--sachkontenlaenge", "5"},
       "DATEV-Einstellungen und Auswertungszeitraum gelten nur für ein DATEV-Ziel (datev:ORDNER oder extf:ORDNER)."},
      {"missing_target_folder", {csv, "datev:" + Path("fehlt")}, "Der Zielordner existiert nicht: " + Path("fehlt")},
      {"batch_option_for_kne_target", {csv, out, "--wj-beginn", "01.07."},
       "Die Option --wj-beginn gilt nur für einen Buchungsstapel im DATEV-Format (extf:ORDNER)."},
      {"kne_option_for_batch_target", {csv, batch, "--beraternummer", "1001", "--abrechnungsnummer", "3"},
       "Die Option --abrechnungsnummer gilt nur für DATEV-KNE-Dateien (datev:ORDNER)."},
      {"lock_2", {csv, batch, "--festschreibung", "2"}, "--festschreibung erwartet 0 oder 1."},
      {"batch_advisor_from_the_settings_file", {csv, batch},
       "--beraternummer: Geben Sie bitte eine ganze Zahl zwischen 1001 und 9999999 ein."},
      {"batch_advisor_1000", {csv, batch, "--beraternummer", "1000"},
       "--beraternummer: Geben Sie bitte eine ganze Zahl zwischen 1001 und 9999999 ein."},
      {"business_year_29_february", {csv, batch, "--beraternummer", "1001", "--wj-beginn", "29.02."},
       "--wj-beginn: Geben Sie bitte den Beginn des Wirtschaftsjahres als Tag und Monat ein, zum Beispiel 01.01. "
       "oder 01.07."},
      {"account_length_9", {csv, batch, "--beraternummer", "1001", "--sachkontenlaenge", "9"},
       "--sachkontenlaenge: Geben Sie bitte eine ganze Zahl zwischen 4 und 8 ein."},
      {"dictation_mark_digits", {csv, batch, "--beraternummer", "1001", "--dfv-kennzeichen", "M1"},
       "--dfv-kennzeichen: Geben Sie bitte als Diktatkürzel höchstens zwei Buchstaben (A bis Z) ein."},
      {"missing_batch_folder", {csv, "extf:" + Path("fehlt")}, "Der Zielordner existiert nicht: " + Path("fehlt")},
      {"missing_folder_of_the_batch_file", {csv, "extf:" + Path("fehlt/EXTF_x.csv")},
       "Der Ordner der Zieldatei existiert nicht: " + Path("fehlt/EXTF_x.csv")},
  };
  // Taken once before all cases. Each case must leave the folder exactly like this, settings file
  // included, because wrong command lines store nothing.
  const auto before = Snapshot();
  for (const WrongCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    // Arguments are converted as the terminal would send them, so umlauts such as in "März" reach
    // Run in the terminal's encoding.
    for (const std::string& arg : c.args) args.push_back(Terminal(arg));  // typed in the terminal's encoding
    const Result result = Run(args);
    EXPECT_EQ(result.status, 2);
    // The message is compared in the terminal's encoding and ends with one newline.
    EXPECT_EQ(result.err, Terminal(c.message) + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Snapshot(), before);
  }
}

#ifndef _WIN32
// Only on non-Windows systems: the Windows TerminalToSystem accepts any text, so there this input
// would not be refused.
TEST_F(CommandLineTest, TextThatWindows1252CannotHoldIsRefused) {
  // The name is raw UTF-8 that has no Windows-1252 form, so the run must stop with 2 before
  // anything is written.
  const Result result =
      Run({"db:" + Path("buchungen.csv"), "datev:" + Path("out"), "--beratername", "\xE6\x97\xA5\xE6\x9C\xAC"});
  EXPECT_EQ(result.status, 2);
  // The message names the option and repeats the value exactly as typed, without converting it.
  EXPECT_EQ(result.err, Terminal("Der Wert lässt sich nicht in Windows-1252 schreiben: ") +
                            "--beratername \xE6\x97\xA5\xE6\x9C\xAC\n");
}
#endif

TEST_F(CommandLineTest, DatabaseToDatevWritesTheSampleFilesByteForByte) {
  // --jahr 2006 sets the period 01.01.2006 to 31.12.2006, which the success message repeats.
  std::vector<std::string> args = {"db:" + Path("buchungen.csv"), "datev:" + Path("out"), "--jahr", "2006"};
  for (const std::string& arg : SampleSettings()) args.push_back(arg);
  // The success message goes to err, which keeps out free for other output.
  const Result result = Run(args);
  EXPECT_EQ(result.err, "5 Buchungen nach " + Path("out") +
                            " geschrieben (EV01 und ED00001), Auswertungszeitraum 01.01.2006 bis 31.12.2006.\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.List("out"), (std::vector<std::string>{"ED00001", "EV01"})) << "no temporary file is left";
  EXPECT_EQ(ReadFile(dir.Path() / "out" / "EV01"), ReadFile(dir.Path() / "kne" / "EV01"));
  EXPECT_EQ(ReadFile(dir.Path() / "out" / "ED00001"), ReadFile(dir.Path() / "kne" / "ED00001"));
}

TEST_F(CommandLineTest, OptionTextsAreWrittenAsWindows1252AndStored) {
  // "Müller" and "Ö" are typed in the terminal's encoding and must reach the files as single
  // Windows-1252 bytes.
  const Result result = Run({"db:" + Path("buchungen.csv"), "datev:" + Path("out"), "--jahr", "2006",
                             "--beratername", Terminal("Müller"), "--dfv-kennzeichen", Terminal("Ö")});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string control = ReadFile(dir.Path() / "out" / "EV01");
  // The control file is a single 256-byte block.
  ASSERT_EQ(control.size(), 256u);
  // Nine bytes from offset 13 hold the advisor name, converted to Windows-1252 and padded with
  // spaces to nine characters.
  EXPECT_EQ(control.substr(13, 9), "M\xFC" "ller   ");
  // Two bytes from offset 136 hold the mark, padded with a space.
  EXPECT_EQ(control.substr(136, 2), "\xD6 ");
  const std::string profile = ReadFile(Profile());
  // The settings file stores the same Windows-1252 bytes as the export, under the keys checked
  // here.
  EXPECT_NE(profile.find("BERATERNAME=M\xFC" "ller"), std::string::npos);
  EXPECT_NE(profile.find("NAMENSK\xDCRZEL=\xD6"), std::string::npos);
}

TEST_F(CommandLineTest, StoredSettingsAreTheDefaultsOfTheNextRun) {
  std::vector<std::string> args = {"db:" + Path("buchungen.csv"), "datev:" + Path("out"), "--jahr", "2006"};
  for (const std::string& arg : SampleSettings()) args.push_back(arg);
  // The first export stores the sample settings in the test's settings file.
  ASSERT_EQ(Run(args).status, 0);
  fs::remove_all(dir.Path() / "out");
  fs::create_directories(dir.Path() / "out");
  // Without settings options the values stored by the first export come back.
  const Result result = Run({"db:" + Path("buchungen.csv"), "datev:" + Path("out"), "--jahr", "2006"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(dir.Path() / "out" / "EV01"), ReadFile(dir.Path() / "kne" / "EV01"));
}

TEST_F(CommandLineTest, PeriodOptionsSelectTheBookings) {
  struct Case {
    const char* name;
    std::vector<std::string> period;
    // The expected values index the header period, not the bookings.
    std::string start, end;  // DDMMYY of the file record
    int bookings;
  };
  // A month runs from the start of the year to the end of that month: month_march gives 010106 to
  // 310306 with 2 bookings. quarter_2 starts at 010406. Without any period option the file covers
  // 010106 to 311206, the same as --jahr 2006.
  const std::vector<Case> cases = {
      {"month_march", {"--jahr", "2006", "--monat", "3"}, "010106", "310306", 2},
      {"quarter_1", {"--jahr", "2006", "--quartal", "1"}, "010106", "310306", 4},
      {"quarter_2", {"--jahr", "2006", "--quartal", "2"}, "010406", "300606", 1},
      {"range", {"--von", "1.1.2006", "--bis", "15.1.2006"}, "010106", "150106", 2},
      {"range_march", {"--von", "01.03.2006", "--bis", "31.03.2006"}, "010306", "310306", 2},
      {"year", {"--jahr", "2006"}, "010106", "311206", 5},
      {"no_period_option", {}, "010106", "311206", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // out is emptied for each case so that the read-back sees only this export.
    fs::remove_all(dir.Path() / "out");
    fs::create_directories(dir.Path() / "out");
    std::vector<std::string> args = {"db:" + Path("buchungen.csv"), "datev:" + Path("out")};
    args.insert(args.end(), c.period.begin(), c.period.end());
    const Result result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string control = ReadFile(dir.Path() / "out" / "EV01");
    // Bytes 160 to 165 and 166 to 171 of EV01 are the period's first and last day as DDMMYY.
    EXPECT_EQ(control.substr(160, 6), c.start);
    EXPECT_EQ(control.substr(166, 6), c.end);
    // Read back: as many bookings as the period holds.
    const Result back = Run({"datev:" + Path("out"), "db:" + Path("back.csv")});
    ASSERT_EQ(back.status, 0) << back.err;
    const std::string csv = ReadFile(dir.Path() / "back.csv");
    // One more line than bookings, for the table's header row.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), c.bookings + 1);
    // Every booking read back lies inside the period the header states (YYMMDD compares).
    auto ordered = [](const std::string& ddmmyy) { return ddmmyy.substr(4, 2) + ddmmyy.substr(2, 2) + ddmmyy.substr(0, 2); };
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the column names
    while (std::getline(lines, line)) {
      SCOPED_TRACE(line);
      ASSERT_GE(line.size(), 10u);
      // Table dates are DD.MM.YYYY: characters 0 to 1 are the day, 3 to 4 the month and 8 to 9 the
      // last two digits of the year.
      const std::string day = ordered(line.substr(0, 2) + line.substr(3, 2) + line.substr(8, 2));
      EXPECT_GE(day, ordered(c.start));
      EXPECT_LE(day, ordered(c.end));
    }
    // The message states the start as DD.MM.20YY, for example 01.04.2006 for quarter_2.
    EXPECT_NE(result.err.find(Terminal("Auswertungszeitraum ") + c.start.substr(0, 2) + "." + c.start.substr(2, 2) + ".20" +
                              c.start.substr(4, 2)), std::string::npos) << result.err;
  }
}

TEST_F(CommandLineTest, DatevToDatabaseReadsTheSample) {
  // A datev: source may name the folder or its EV01 file. Both must read the same five bookings.
  for (const std::string& source : {Path("kne"), Path("kne/EV01")}) {
    SCOPED_TRACE(source);
    const Result result = Run({"datev:" + source, "db:" + Path("back.csv")});
    // After a successful import the command says what it read, then what it wrote.
    EXPECT_EQ(result.err, Terminal(kSampleRead + "\n") + "5 Buchungen in die Buchungstabelle " + Path("back.csv") +
                              " geschrieben.\n");
    ASSERT_EQ(result.status, 0);
    const std::string csv = ReadFile(dir.Path() / "back.csv");
    // The KNE record knows neither the second document number nor cost centres, writes
    // amounts without sign (a negative booking swaps its accounts) and cleans texts.
    for (const char* line : {"02.01.2006;R-1/06;;1190.00;1200;8400;3;Beratung Januar;EUR;;\r\n",
                             "15.01.2006;B17;;45.80;1000;4930;;Bueromaterial;EUR;;\r\n",
                             "30.06.2006;K-55;;800.00;4210;1200;;Miete fuer Juni 2006 Buero;EUR;;\r\n"}) {
      EXPECT_NE(csv.find(line), std::string::npos) << line;
    }
    // Six lines: the header row and five bookings.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6);
  }
}

// A negative booking comes back with its amount as a magnitude and its accounts exchanged,
// the same booking written the other way round; after that the files stay as they are.
TEST_F(CommandLineTest, DatevToDatevKeepsTheBookings) {
  // Exports from one folder to another with the sample settings. The target folder is created
  // first because a missing one is refused.
  auto convert = [&](const std::string& from, const std::string& to) {
    fs::create_directories(dir.Path() / to);
    std::vector<std::string> args = {"datev:" + Path(from), "datev:" + Path(to), "--jahr", "2006"};
    for (const std::string& arg : SampleSettings()) args.push_back(arg);
    const Result result = Run(args);
    EXPECT_EQ(result.status, 0) << result.err;
  };
  // Reads a KNE folder into a table named after it and returns the table's bytes.
  auto table = [&](const std::string& from) {
    const Result result = Run({"datev:" + Path(from), "db:" + Path(from + ".csv")});
    EXPECT_EQ(result.status, 0) << result.err;
    return ReadFile(dir.Path() / (from + ".csv"));
  };
  // The first pass from the samples may change how bookings are written, so files are compared
  // from the second pass on.
  convert("kne", "once");
  convert("once", "twice");
  // The samples and the first pass hold the same bookings, once read into tables.
  EXPECT_EQ(table("once"), table("kne"));
  // The second pass must reproduce the first pass byte for byte.
  EXPECT_EQ(ReadFile(dir.Path() / "twice" / "EV01"), ReadFile(dir.Path() / "once" / "EV01"));
  EXPECT_EQ(ReadFile(dir.Path() / "twice" / "ED00001"), ReadFile(dir.Path() / "once" / "ED00001"));
  const std::string data = ReadFile(dir.Path() / "once" / "ED00001");
  // A fixed byte sequence from the first pass's data file pins the exact record written for one
  // booking.
  EXPECT_NE(data.find("+4580a4930\xBD" "B17\x1C" "d1501e1000"), std::string::npos);
}

TEST_F(CommandLineTest, DatevFolderCanBeBothSourceAndTarget) {
  std::vector<std::string> args = {"datev:" + Path("kne"), "datev:" + Path("out"), "--jahr", "2006"};
  for (const std::string& arg : SampleSettings()) args.push_back(arg);
  ASSERT_EQ(Run(args).status, 0);
  // The same folder is now both source and target. The run must produce the files written to out,
  // and must leave no extra file in kne.
  args[1] = "datev:" + Path("kne");
  const Result result = Run(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(dir.Path() / "kne" / "ED00001"), ReadFile(dir.Path() / "out" / "ED00001"));
  EXPECT_EQ(ReadFile(dir.Path() / "kne" / "EV01"), ReadFile(dir.Path() / "out" / "EV01"));
  EXPECT_EQ(dir.List("kne"), (std::vector<std::string>{"ED00001", "EV01"}));
}

// The batch's header values as options.
std::vector<std::string> BatchSettings() {
  return {"--beraternummer", "1234567", "--mandantennummer", "42", "--dfv-kennzeichen", "MU"};
}

// A booking table through a batch and back: what the batch cannot carry as it is comes back
// in the batch's form, everything else unchanged.
TEST_F(CommandLineTest, TableThroughABatchAndBack) {
  // The full column set, so the round trip can show which values a batch keeps.
  const std::string header = "Datum;Belegnummer;Belegnummer2;Betrag;Soll-Konto;Haben-Konto;DATEV-Schl\xFCssel;"
                             "Buchungstext;W\xE4hrung;Kostenstelle1;Kostenstelle2\r\n";
  const std::string table =
      header +
      "02.01.2024;R-1/24;160124;1190.00;1200;8400;3;Beratung Januar;EUR;K1;K2\r\n"
      "15.01.2024;Nr. 17 B\xFCro;;-45.80;4930;1000;;\"B\xFCromaterial \"\"Gro\xDF\"\"; 20 St\xFC" "ck\";;M\xFCnchen;\r\n"
      "31.03.2024;X;;12.00;10001;8400;6501;" + std::string(70, 'T') + ";EUR;;\r\n"
      "30.06.2024;;;0.01;1200;1000;40;;;;\r\n";
  // The expected changes are: "Nr. 17" with an umlaut word becomes Nr17Buero, -45.80 from 4930 to
  // 1000 becomes 45.80 from 1000 to 4930, an empty currency becomes EUR, the cost centre's umlaut
  // is spelled with e, and 70 T are cut to 60. The second document number and both cost centres
  // survive, and the quoted text with ; and "" comes back unchanged.
  const std::string expected =
      header +
      "02.01.2024;R-1/24;160124;1190.00;1200;8400;3;Beratung Januar;EUR;K1;K2\r\n"
      "15.01.2024;Nr17Buero;;45.80;1000;4930;;\"B\xFCromaterial \"\"Gro\xDF\"\"; 20 St\xFC" "ck\";EUR;Muenchen;\r\n"
      "31.03.2024;X;;12.00;10001;8400;6501;" + std::string(60, 'T') + ";EUR;;\r\n"
      "30.06.2024;;;0.01;1200;1000;40;;EUR;;\r\n";
  dir.Write("tabelle.csv", table);
  std::vector<std::string> args = {"db:" + Path("tabelle.csv"), "extf:" + Path("out"), "--jahr", "2024"};
  for (const std::string& arg : BatchSettings()) args.push_back(arg);
  const Result written = Run(args);
  ASSERT_EQ(written.status, 0) << written.err;
  // The name is built as EXTF_Buchungsstapel_<advisor>_<client>_<first day>-<last day>.csv. Here
  // 1234567, 42 and --jahr 2024 give 20240101-20241231.
  const std::string name = "EXTF_Buchungsstapel_1234567_42_20240101-20241231.csv";
  EXPECT_EQ(written.err, "4 Buchungen nach " + Path("out") + " geschrieben (" + name +
                             "), Auswertungszeitraum 01.01.2024 bis 31.12.2024.\n");
  EXPECT_EQ(dir.List("out"), std::vector<std::string>{name}) << "no temporary file is left";
  // The extf: source names the batch file itself, not its folder.
  const Result back = Run({"extf:" + Path("out/" + name), "db:" + Path("back.csv")});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(ReadFile(dir.Path() / "back.csv"), expected);
}

// Every booking the KNE reader finds reaches the batch: the KNE files read into a table
// directly and through a batch give the same table.
TEST_F(CommandLineTest, KneFilesThroughABatchKeepEveryBooking) {
  // An extf: target may name the file. The given name is used instead of the generated one.
  std::vector<std::string> args = {"datev:" + Path("kne"), "extf:" + Path("out/stapel.csv")};
  for (const std::string& arg : BatchSettings()) args.push_back(arg);
  const Result written = Run(args);
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(dir.List("out"), std::vector<std::string>{"stapel.csv"});
  // The KNE bookings read through the batch and read directly must give identical tables.
  ASSERT_EQ(Run({"extf:" + Path("out/stapel.csv"), "db:" + Path("through.csv")}).status, 0);
  ASSERT_EQ(Run({"datev:" + Path("kne"), "db:" + Path("direct.csv")}).status, 0);
  EXPECT_EQ(ReadFile(dir.Path() / "through.csv"), ReadFile(dir.Path() / "direct.csv"));
  // And a batch to KNE files gives the KNE files again.
  args = {"extf:" + Path("out/stapel.csv"), "datev:" + Path("out"), "--jahr", "2006"};
  for (const std::string& arg : SampleSettings()) args.push_back(arg);
  ASSERT_EQ(Run(args).status, 0);
  ASSERT_EQ(Run({"datev:" + Path("out"), "db:" + Path("again.csv")}).status, 0);
  EXPECT_EQ(ReadFile(dir.Path() / "again.csv"), ReadFile(dir.Path() / "direct.csv"));
}

TEST_F(CommandLineTest, BatchSettingsAreStoredAndAreTheDefaultsOfTheNextRun) {
  // --wj-beginn 1.4. is written with two digits, as WJ_BEGINN=01.04., in the settings file.
  std::vector<std::string> args = {"db:" + Path("buchungen.csv"), "extf:" + Path("out"), "--jahr", "2006",
                                   "--quartal", "2", "--wj-beginn", "1.4.", "--sachkontenlaenge", "6",
                                   "--festschreibung", "1"};
  for (const std::string& arg : BatchSettings()) args.push_back(arg);
  ASSERT_EQ(Run(args).status, 0);
  const std::string profile = ReadFile(Profile());
  // The keys are Windows-1252 byte strings, which is why they are written with escapes.
  for (const char* entry : {"BERATERNUMMER=1234567", "MANDANTENNUMMER=42", "NAMENSK\xDCRZEL=MU", "WJ_BEGINN=01.04.",
                            "SACHKONTENL\xC4NGE=6", "FESTSCHREIBUNG=1"}) {
    EXPECT_NE(profile.find(entry), std::string::npos) << entry;
  }
  fs::remove_all(dir.Path() / "out");
  fs::create_directories(dir.Path() / "out");
  // Only the period is given here. The batch values must come from the settings file stored by the
  // first run.
  const Result again = Run({"db:" + Path("buchungen.csv"), "extf:" + Path("out"), "--jahr", "2006", "--quartal", "2"});
  ASSERT_EQ(again.status, 0) << again.err;
  // The second quarter of 2006 gives 20060401-20060630 in the name.
  const std::string batch = ReadFile(dir.Path() / "out" / "EXTF_Buchungsstapel_1234567_42_20060401-20060630.csv");
  // The header row carries the stored values even though the second command passed none of them.
  EXPECT_NE(batch.find(";1234567;42;20060401;6;20060401;20060630;\"Buchungen 01.04.-30.06.2006\";\"MU\";1;0;1;"),
            std::string::npos)
      << batch.substr(0, 200);
}

TEST_F(CommandLineTest, ABatchThatCannotBeReadStopsWithLineAndColumn) {
  dir.Write("EXTF_kaputt.csv", "\"EXTF\";700;16;\"Debitoren/Kreditoren\";5\r\n");
  const auto before = Snapshot();
  const Result result = Run({"extf:" + Path("EXTF_kaputt.csv"), "db:" + Path("x.csv")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, Terminal("Der Buchungsstapel ") + Path("EXTF_kaputt.csv") +
                            Terminal(" wurde nicht eingelesen. Zeile 1, Spalte 3 („Formatkategorie“): Die Datei ist "
                                     "kein Buchungsstapel (Formatkategorie 21), sondern eine Datei der Kategorie 16 "
                                     "(Debitoren/Kreditoren).\n"));
  // The choice of the two sides is stored as the program stores it at the start of a run.
  auto after = Snapshot();
  // The run stores the choice of both sides in the settings file before it reads, so that file
  // alone may differ from the snapshot.
  std::erase_if(after, [&](const auto& entry) { return entry.first == Profile(); });
  EXPECT_EQ(after, before);
}

TEST_F(CommandLineTest, DatabaseToDatabaseKeepsEveryValue) {
  // db: to db: must copy the table byte for byte.
  const Result result = Run({"db:" + Path("buchungen.csv"), "db:" + Path("copy.csv")});
  EXPECT_EQ(result.err, "5 Buchungen in die Buchungstabelle " + Path("copy.csv") + " geschrieben.\n");
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(ReadFile(dir.Path() / "copy.csv"), ReadFile(dir.Path() / "buchungen.csv"));
}

// A table in UTF-8 without a byte-order mark keeps its umlauts.
TEST_F(CommandLineTest, UnmarkedUtf8TableKeepsItsUmlauts) {
  // UTF-8 bytes without a byte-order mark. The reader must recognise them as UTF-8 and not as
  // Windows-1252.
  dir.Write("utf8.csv", "Datum;Betrag;Buchungstext\r\n03.03.2006;1.00;B\xC3\xBCro M\xC3\xBCller Stra\xC3\x9F" "e\r\n");
  const Result result = Run({"db:" + Path("utf8.csv"), "db:" + Path("copy.csv")});
  ASSERT_EQ(result.status, 0) << result.err;
  // In the copy, each umlaut is a single Windows-1252 byte.
  EXPECT_NE(ReadFile(dir.Path() / "copy.csv").find("B\xFCro M\xFCller Stra\xDF" "e"), std::string::npos);
}

#ifndef _WIN32
// The settings file is a convenience: a run whose settings cannot be stored still writes its
// result and exits 0, with a warning that names the file and the reason.
TEST_F(CommandLineTest, SettingsThatCannotBeStoredGiveAWarning) {
  // A plain file stands where the settings folder would have to be, so the settings cannot be
  // stored.
  dir.Write("kein-ordner", "a file where the settings folder should be");
  const std::string profile = Path("kein-ordner") + "/BUCHWANDLER.INI";
  const Result result =
      Run({"db:" + Path("buchungen.csv"), "datev:" + Path("out"), "--jahr", "2006", "--profil", profile}, false);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.List("out"), (std::vector<std::string>{"ED00001", "EV01"}));
  // The first err line is the warning and the second the usual success line.
  std::istringstream lines(result.err);
  std::string warning, written;
  std::getline(lines, warning);
  std::getline(lines, written);
  EXPECT_EQ(warning.rfind(Terminal("Warnung: Die Einstellungen wurden nicht gespeichert. "), 0), 0u) << result.err;
  EXPECT_NE(warning.find(Path("kein-ordner")), std::string::npos) << warning;
  EXPECT_EQ(written.rfind("5 Buchungen nach ", 0), 0u) << result.err;
  // No settings file is created at the path named.
  EXPECT_FALSE(fs::exists(profile));
}
#endif

// One stopped run: how the copy is spoiled, both sides, the leading err lines and extra options.
struct StopCase {
  const char* name;
  std::function<void(TempDir&)> prepare;  // spoils the sample in the test folder
  std::string source;                     // relative to the test folder
  std::string target;
  std::vector<std::string> messages;      // system texts, one line each; empty: only the status is checked
  // Options are appended after the sides and --profil.
  std::vector<std::string> options = {};
};

// The sample data file with its header and version records and a control sum, no booking,
// filled to one block.
std::string HeaderOnly(const std::string& dataFile) {
  std::string bytes = dataFile.substr(0, 93) + "x0yz";
  bytes.resize(256, '\0');
  return bytes;
}

// The sample data file with one byte put in place of another.
std::function<void(TempDir&)> ByteReplaced(std::size_t offset, char byte) {
  return [=](TempDir& d) {
    std::string bytes = d.Read("kne/ED00001");
    bytes[offset] = byte;
    d.Write("kne/ED00001", bytes);
  };
}

// Runs the case on a copy of the test folder (with earlier output in out/): the command
// ends with 1 after the case's messages, and no file is created or changed.
void ExpectStopsAndWritesNothing(ProcessState& state, const TempDir& dir, const StopCase& c) {
  SCOPED_TRACE(c.name);
  // Each case gets a fresh copy of the test folder, so one case's spoiled files never reach the
  // next and the fixture folder stays as it was.
  TempDir local;
  CopyTree(dir.Path(), local.Path());
  // Earlier output stays as it was.
  local.Write("out/EV01", "alt");
  local.Write("out/ED00001", "alt");
  c.prepare(local);
  auto files = [&] {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : fs::recursive_directory_iterator(local.Path())) {
      if (entry.path().filename() == "BUCHWANDLER.INI") continue;  // the choices are stored
      // Pipes and other special files are recorded by kind, because reading a pipe's contents here
      // would block.
      found.emplace_back(entry.path().string(), entry.is_regular_file() ? ReadFile(entry.path())
                                                : entry.is_directory()  ? "<Ordner>"
                                                                         : "<keine Datei>");
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  const auto before = files();

  // The prefix up to and including the colon is kept and the rest becomes a path in the copy:
  // datev:kne becomes datev:<copy>/kne.
  auto local_path = [&](const std::string& side) {
    const std::size_t colon = side.find(':');
    return side.substr(0, colon + 1) + local.File(side.substr(colon + 1));
  };
  std::vector<std::string> args = {local_path(c.source), local_path(c.target), "--profil",
                                   local.File("BUCHWANDLER.INI")};
  args.insert(args.end(), c.options.begin(), c.options.end());
  // @DIR@ in options stands for the copy's folder. Only the first occurrence in an argument is
  // replaced.
  for (std::string& arg : args) {
    const std::size_t at = arg.find("@DIR@");
    if (at != std::string::npos) arg.replace(at, 5, local.Folder());
  }
  std::ostringstream out, err;
  // A stopped run must end with 1. err is shown when it does not.
  EXPECT_EQ(bw::cli::Run(state, args, out, err), 1) << err.str();
  std::istringstream lines(err.str());
  std::vector<std::string> printed;
  for (std::string line; std::getline(lines, line);) printed.push_back(line);
  EXPECT_FALSE(printed.empty()) << "a stopped run says why";
  // Only the leading lines are compared. A case with no messages checks only the status, the
  // non-empty output and the files.
  ASSERT_GE(printed.size(), c.messages.size()) << err.str();
  for (std::size_t i = 0; i < c.messages.size(); ++i) {
    std::string expected = Terminal(c.messages[i]);
    const std::size_t at = expected.find("@DIR@");
    // Expected messages use @DIR@ for the copy's folder, which is known only here.
    if (at != std::string::npos) expected.replace(at, 5, local.Folder());
    EXPECT_EQ(printed[i], expected);
  }
  // Apart from the settings file, nothing in the copy may be created, changed or removed,
  // including the placeholders in out/.
  EXPECT_EQ(files(), before);
}

TEST_F(CommandLineTest, BadInputStopsWithItsMessageAndWritesNothing) {
  // Cuts the named file, or pads it with NUL bytes, to length.
  auto resize = [](const char* name, std::size_t length) {
    return [=](TempDir& d) {
      std::string bytes = d.Read(name);
      bytes.resize(length, '\0');
      d.Write(name, bytes);
    };
  };
  // A case that needs no spoiling, for sides that are missing from the start.
  auto nothing = [](TempDir&) {};
  const std::string columns = "Datum;Belegnummer;Betrag;Soll-Konto;Haben-Konto;DATEV-Schl\xFCssel;W\xE4hrung\r\n";
  // A table of one booking on 03.03.2006 with these amount, accounts, key and currency.
  auto table = [columns](std::string values) {
    // Replaces the booking table with a single booking whose remaining columns are given by
    // values.
    return [=](TempDir& d) { d.Write("buchungen.csv", columns + "03.03.2006;X1;" + values + "\r\n"); };
  };
  // The export names the booking by its number, date and document number before stating its limit.
  const std::string booking = "Die Buchung Nr. 1 (Datum „03.03.2006“, Beleg „X1“) kann nicht exportiert werden: ";
  // The sample files with the booking of 03.03. moved to a day that is not in the calendar, as
  // a foreign delivery may hold it (the booking table itself refuses such days); the journal
  // puts it last.
  auto dated = [](std::string dayMonth) {
    // The first "d0303" in the data file is the booking of 03.03. Its four digits are replaced by
    // dayMonth, so "3104" gives 31.04.2006.
    return [=](TempDir& d) {
      std::string data = d.Read("kne/ED00001");
      data.replace(data.find("d0303"), 5, "d" + dayMonth);
      d.Write("kne/ED00001", data);
    };
  };
  // Offsets count from 0 and messages from 1: 0x99 is 153 and is reported as byte 154 of the
  // 512-byte sample, and 0x5E is 94 and is reported as byte 95. A control file of 100 or 257 bytes
  // is not the single 256-byte block it must be. Cut to 256 bytes, the data file still yields 3
  // bookings in its first 236 bytes.
  const std::vector<StopCase> cases = {
      {"no_control_file", nothing, "datev:missing", "datev:out",
       {"Die Verwaltungsdatei konnte nicht geöffnet werden."}},
      {"short_control_file", resize("kne/EV01", 100), "datev:kne", "db:x.csv", {"Ungültiges Dateiformat."}},
      {"long_control_file", resize("kne/EV01", 257), "datev:kne", "datev:out", {"Ungültiges Dateiformat."}},
      {"no_data_file", [](TempDir& d) { fs::remove(d.Path() / "kne" / "ED00001"); }, "datev:kne", "db:x.csv",
       {"Die Buchungsdatendatei wurde nicht gefunden."}},
      {"data_file_300", resize("kne/ED00001", 300), "datev:kne", "db:x.csv", {"Ungültiges Dateiformat."}},
      {"data_file_empty", resize("kne/ED00001", 0), "datev:kne", "datev:out", {"Ungültiges Dateiformat."}},
      {"no_bookings_to_datev", [](TempDir& d) { d.Write("kne/ED00001", HeaderOnly(d.Read("kne/ED00001"))); },
       "datev:kne", "datev:out",
       {"Es wurden keine Buchungen gefunden.", "Gelesen: 1 Datendatei mit 0 Buchungen; 0 Stammdatendateien übergangen.",
        "Ohne Buchungen wird nichts geschrieben."}},
      // A table is not replaced by its header row.
      {"no_bookings_to_table", [](TempDir& d) { d.Write("kne/ED00001", HeaderOnly(d.Read("kne/ED00001"))); },
       "datev:kne", "db:buchungen.csv",
       {"Es wurden keine Buchungen gefunden.", "Gelesen: 1 Datendatei mit 0 Buchungen; 0 Stammdatendateien übergangen.",
        "Ohne Buchungen wird nichts geschrieben."}},
      // Nor by the bookings of the part of a data file that could be read.
      {"data_file_cut_to_one_block", resize("kne/ED00001", 256), "datev:kne", "db:buchungen.csv",
       {"Gelesen: 1 Datendatei mit 3 Buchungen; 0 Stammdatendateien übergangen.",
        "Die Datendatei ED00001 wurde nur zum Teil gelesen: Sie endet nach 256 Bytes ohne Summensatz. Lesbar: 3 "
        "Buchungen in den ersten 236 Bytes.",
        "Es wurde nichts geschrieben; mit --unvollstaendig wird übernommen, was lesbar ist."}},
      {"data_file_with_a_byte_out_of_place", ByteReplaced(0x99, 'q'), "datev:kne", "datev:out",
       {"Gelesen: 1 Datendatei mit 1 Buchung; 0 Stammdatendateien übergangen.",
        "Die Datendatei ED00001 wurde nur zum Teil gelesen: Byte 154 von 512 lässt sich nicht einordnen. Lesbar: 1 "
        "Buchung in den ersten 148 Bytes.",
        "Es wurde nichts geschrieben; mit --unvollstaendig wird übernommen, was lesbar ist."},
       {"--jahr", "2006"}},
      {"table_without_bookings", [](TempDir& d) { d.Write("leer.csv", "Datum;Betrag\r\n"); }, "db:leer.csv",
       "db:buchungen.csv", {"Es wurden keine Buchungen gefunden.", "Ohne Buchungen wird nichts geschrieben."}},
      // A batch of two lines: header and column headings, no booking.
      {"batch_without_bookings",
       [](TempDir& d) {
         // The header record in batch form, then the column headings, and no booking row.
         d.Write("EXTF_leer.csv",
                 "\"EXTF\";700;21;\"Buchungsstapel\";13;;;;;;1001;1;20060101;4;20060101;20061231;;;1;0;0;\"EUR\"\r\n"
                 "Umsatz (ohne Soll/Haben-Kz);Soll/Haben-Kennzeichen\r\n");
       },
       "extf:EXTF_leer.csv", "db:buchungen.csv",
       {"Es wurden keine Buchungen gefunden.", "Ohne Buchungen wird nichts geschrieben."}},
      // Taking in part does not take nothing.
      {"no_bookings_taken_in_part", ByteReplaced(0x5E, 'q'), "datev:kne", "db:buchungen.csv",
       {"Es wurden keine Buchungen gefunden.", "Gelesen: 1 Datendatei mit 0 Buchungen; 0 Stammdatendateien übergangen.",
        "Die Datendatei ED00001 wurde nur zum Teil gelesen: Byte 95 von 512 lässt sich nicht einordnen. Lesbar: 0 "
        "Buchungen in den ersten 93 Bytes.",
        "Ohne Buchungen wird nichts geschrieben."},
       {"--unvollstaendig"}},
      {"missing_table", nothing, "db:fehlt.csv", "datev:out", {"Fehler beim Import."}},
      {"bad_amount",
       [](TempDir& d) { d.Write("buchungen.csv", "Datum;Betrag\r\n03.03.2006;1,00\r\n03.03.2006;12,x\r\n"); },
       "db:buchungen.csv", "db:x.csv", {"Fehler beim Import."}},
      {"table_into_missing_folder", nothing, "db:buchungen.csv", "db:fehlt/x.csv", {}},
      {"year_without_bookings", nothing, "db:buchungen.csv", "datev:out",
       {"In dem augewählten Bereich existieren keine Buchungen."}, {"--jahr", "2005"}},
      // Bookings the files cannot carry: the export names the booking and the limit.
      {"amount_eleven_digits", table("100000000.00;1200;8400;;EUR"), "db:buchungen.csv", "datev:out",
       {booking + "Der Betrag 100.000.000,00 kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt Beträge "
                  "bis 99.999.999,99 auf."}},
      {"posting_key_three_digits", table("1.00;1200;8400;100;EUR"), "db:buchungen.csv", "datev:out",
       {booking + "Der DATEV-Schlüssel „100“ kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur "
                  "Schlüssel aus einer oder zwei Ziffern auf."}},
      {"account_23_digits", table("1.00;12345678901234567890123;8400;;EUR"), "db:buchungen.csv", "datev:out",
       {booking + "Das Konto hat mehr als neun Stellen und kann nicht in eine DATEV-Datei geschrieben werden: sie "
                  "nimmt Konten bis 999999999 auf."}},
      {"currency_not_a_code", table("1.00;1200;8400;;Euro"), "db:buchungen.csv", "datev:out",
       {booking + "Die Währung „Euro“ kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur Währungen "
                  "aus drei Buchstaben auf, wie EUR oder USD."}},
      // No period takes a booking without a calendar day, so every export refuses it.
      {"no_calendar_day_in_year", dated("3104"), "datev:kne", "datev:out",
       {kSampleRead, "Die Buchung Nr. 5 (Datum „31.04.2006“, Beleg „R17“) kann nicht exportiert werden: Das Datum ist kein "
        "gültiges Datum der Form Tag.Monat.Jahr."},
       {"--jahr", "2006"}},
      {"no_calendar_day_other_quarter", dated("0005"), "datev:kne", "datev:out",
       {kSampleRead, "Die Buchung Nr. 5 (Datum „00.05.2006“, Beleg „R17“) kann nicht exportiert werden: Das Datum ist kein "
        "gültiges Datum der Form Tag.Monat.Jahr."},
       {"--jahr", "2006", "--quartal", "2"}},
      {"bookings_of_two_years", [](TempDir& d) {
         // One more booking in 2007 makes the table span two years. Only the status, the non-empty
         // message and the unchanged files are checked.
         d.Write("buchungen.csv", d.Read("buchungen.csv") + "02.01.2007;;;1.00;1200;8400;;;EUR;;\r\n");
       }, "db:buchungen.csv", "datev:out", {}},
  };
  // All cases share the fixture's state, as several commands of one process would.
  for (const StopCase& c : cases) ExpectStopsAndWritesNothing(state, dir, c);
}

// What is not a regular file is neither read nor replaced, and a folder that another run
// holds is left alone: each stops the command with its message, and nothing is written.
TEST_F(CommandLineTest, FilesThatAreNotWhatTheyClaimAreRefused) {
  // Expected messages join path parts with the platform's separator.
  const std::string sep(1, platform::PathSeparator());
  // Builds a path under @DIR@ that ExpectStopsAndWritesNothing replaces with the copy's folder.
  auto in = [&](std::initializer_list<const char*> names) {
    std::string path = "@DIR@";
    for (const char* name : names) path += sep + name;
    return path;
  };
  // Another run holding a folder for the time of the command.
  std::vector<std::pair<std::string, platform::LockHandle>> held;
  auto holdFolder = [&](const char* folder) {
    // The lock is taken inside prepare, that is, on the copy's folder. TryLock must report Held
    // for the case to go on.
    return [&held, folder](TempDir& d) {
      platform::LockHandle handle;
      ASSERT_EQ(platform::TryLock(LockFilePath(d.File(folder)), handle), platform::LockAttempt::Held);
      held.emplace_back(LockFilePath(d.File(folder)), handle);
    };
  };
  // Creates a folder under the file's name by writing an empty file inside it.
  auto makeFolder = [](const char* name) { return [=](TempDir& d) { d.Write(std::string(name) + "/inside", ""); }; };
  // Cases with a pair of KNE targets must be refused before either file is written. A data file of
  // 100000 blocks, 25,600,000 bytes as a sparse file, exceeds the 99999 blocks the control file
  // can count.
  std::vector<StopCase> cases = {
      {"datev_target_held", holdFolder("out"), "db:buchungen.csv", "datev:out",
       {in({"out", "ED00001"}) + " wird gerade von einem anderen Lauf gelesen oder geschrieben; bitte später noch "
                                 "einmal versuchen."},
       {"--jahr", "2006"}},
      {"datev_source_held", holdFolder("kne"), "datev:kne", "db:x.csv",
       {in({"kne", "EV01"}) + " wird gerade von einem anderen Lauf gelesen oder geschrieben; bitte später noch "
                              "einmal versuchen."}},
      {"control_file_a_folder", [](TempDir& d) { fs::remove(d.Path() / "kne" / "EV01"); d.Write("kne/EV01/x", ""); },
       "datev:kne/EV01", "db:x.csv", {"Die Verwaltungsdatei konnte nicht geöffnet werden."}},
      {"table_source_a_folder", makeFolder("t.csv"), "db:t.csv", "db:x.csv",
       {"Fehler beim Import.", "Die Datei „" + in({"t.csv"}) + "“ kann nicht geöffnet werden (ein Ordner)."}},
      {"table_target_a_folder", makeFolder("x.csv"), "db:buchungen.csv", "db:x.csv",
       {"Die Datei „" + in({"x.csv"}) + "“ kann nicht ersetzt werden (ein Ordner)."}},
      // The pair is refused before either file is written.
      {"data_file_target_a_folder",
       [](TempDir& d) {
         fs::remove(d.Path() / "out" / "ED00001");
         d.Write("out/ED00001/inside", "");
       },
       "db:buchungen.csv", "datev:out",
       {in({"out", "ED00001"}) + " ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt."},
       {"--jahr", "2006"}},
      // More blocks than the control file can count: refused before it is read (a sparse file).
      {"data_file_beyond_99999_blocks",
       [](TempDir& d) { fs::resize_file(d.Path() / "kne" / "ED00001", std::uintmax_t{100000} * 256); },
       "datev:kne", "db:x.csv", {"Ungültiges Dateiformat."}},
      // A cut line and a NUL byte: what the table does not say whole is not taken.
      {"table_with_a_cut_line",
       [](TempDir& d) { d.Write("t.csv", "Datum;Betrag;Soll-Konto\r\n03.03.2006;1,00;1200\r\n03.03.2006;2,00\r\n"); },
       "db:t.csv", "db:x.csv",
       {"Fehler beim Import.", "Die Datei „" + in({"t.csv"}) + "“ wurde nicht eingelesen.",
        "Zeile 3, Spalte 3: Die Zeile hat nur 2 Werte, die Kopfzeile aber 3 Spalten."}},
      {"table_with_a_nul_byte",
       [](TempDir& d) { d.Write("t.csv", std::string("Datum;Buchungstext\r\n03.03.2006;ab\0cd\r\n", 38)); },
       "db:t.csv", "datev:out",
       {"Fehler beim Import.", "Die Datei „" + in({"t.csv"}) + "“ wurde nicht eingelesen.",
        "Zeile 2, Spalte 2 („Buchungstext“): Der Wert enthält ein Nullzeichen (Byte 0), das in einem Text der "
        "Datenbank nicht stehen kann."}},
      {"settings_file_a_folder", makeFolder("BUCHWANDLER.INI"), "db:buchungen.csv", "db:x.csv",
       {in({"BUCHWANDLER.INI"}) + " ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt."}},
  };
#ifndef _WIN32
  // mkfifo fails on an existing name, so the file is removed first.
  auto makePipe = [](const char* name) {
    return [=](TempDir& d) {
      fs::remove(d.Path() / name);
      ASSERT_EQ(::mkfifo(d.File(name).c_str(), 0666), 0);
    };
  };
  cases.push_back({"control_file_a_pipe", makePipe("kne/EV01"), "datev:kne", "db:x.csv",
                   {"Die Verwaltungsdatei konnte nicht geöffnet werden."}});
  cases.push_back({"data_file_a_pipe", makePipe("kne/ED00001"), "datev:kne", "db:x.csv",
                   {"Die Datendatei konnte nicht geöffnet werden."}});
  cases.push_back({"table_source_a_pipe", makePipe("t.csv"), "db:t.csv", "db:x.csv",
                   {"Fehler beim Import.",
                    "Die Datei „" + in({"t.csv"}) + "“ kann nicht geöffnet werden (keine gewöhnliche Datei)."}});
  cases.push_back({"table_target_a_pipe", makePipe("x.csv"), "db:buchungen.csv", "db:x.csv",
                   {"Die Datei „" + in({"x.csv"}) + "“ kann nicht ersetzt werden (keine gewöhnliche Datei)."}});
  cases.push_back({"control_target_a_pipe", makePipe("out/EV01"), "db:buchungen.csv", "datev:out",
                   {in({"out", "EV01"}) + " ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt."},
                   {"--jahr", "2006"}});
  cases.push_back({"settings_file_a_pipe", makePipe("BUCHWANDLER.INI"), "db:buchungen.csv", "db:x.csv",
                   {in({"BUCHWANDLER.INI"}) + " ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt."}});
#endif
  // The lock wait is cut to 200 ms so that the held-folder cases give up quickly. It is set back
  // to 5000 ms afterwards.
  commit_seam::SetLockWait(std::chrono::milliseconds(200));
  for (const StopCase& c : cases) {
    ExpectStopsAndWritesNothing(state, dir, c);
    // Releases the locks taken by this case's prepare, whether or not the case passed.
    for (auto& [path, handle] : held) platform::Unlock(path, handle);
    held.clear();
  }
  commit_seam::SetLockWait(std::chrono::milliseconds(5000));
}

#ifndef _WIN32
// A table named through a symbolic link: the file it names gets the new contents and keeps
// its permissions; the link stays a link.
TEST_F(CommandLineTest, ATableTargetThatIsALinkReplacesTheFileItNames) {
  dir.Write("real/kopie.csv", "alt\r\n");
  ASSERT_EQ(::chmod(Path("real/kopie.csv").c_str(), 0640), 0);
  // The link target is relative and resolves from the link's own folder to real/kopie.csv.
  ASSERT_EQ(::symlink("real/kopie.csv", Path("kopie.csv").c_str()), 0);
  const Result result = Run({"db:" + Path("buchungen.csv"), "db:" + Path("kopie.csv")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "kopie.csv"));
  // The file the link names receives the copy of buchungen.csv.
  EXPECT_EQ(ReadFile(dir.Path() / "real" / "kopie.csv"), ReadFile(dir.Path() / "buchungen.csv"));
  struct stat info {};
  ASSERT_EQ(::stat(Path("real/kopie.csv").c_str(), &info), 0);
  // The replaced file keeps the permissions it had before, 0640.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // No temporary file is left beside the replaced file.
  EXPECT_EQ(dir.List("real"), std::vector<std::string>{"kopie.csv"});
}
#endif

TEST_F(CommandLineTest, LibraryRefusalNamesLineAndColumn) {
  dir.Write("buchungen.csv", "Datum;Betrag\r\n03.03.2006;1,00\r\n03.03.2006;12,x\r\n");
  const Result result = Run({"db:" + Path("buchungen.csv"), "db:" + Path("x.csv")});
  EXPECT_EQ(result.status, 1);
  // The library's refusal follows the general import message.
  EXPECT_EQ(result.err.rfind(Terminal("Fehler beim Import.\n"), 0), 0u) << result.err;
  // The line number 3 and the value as written must appear in the message.
  EXPECT_NE(result.err.find("3"), std::string::npos);
  EXPECT_NE(result.err.find("12,x"), std::string::npos) << result.err;
}

// A folder typed with an umlaut: every message names it exactly as typed, while the texts
// around it are converted for the terminal.
TEST_F(CommandLineTest, FileNamesInMessagesArePrintedAsTyped) {
  // The folder name is typed in the terminal's encoding and must come back byte for byte in
  // messages.
  const std::string folder = Path(Terminal("Müller"));
  const std::string separator(1, platform::PathSeparator());
  // A folder named ED00001 stands where the data file has to go, so the export stops after
  // reading.
  fs::create_directories(fs::path(folder) / "ED00001");  // the data file cannot be put in place
  const Result written = Run({"datev:" + Path("kne"), "datev:" + folder, "--jahr", "2006"});
  EXPECT_EQ(written.status, 1);
  // Only the texts around the path are converted. The path itself is printed as typed.
  EXPECT_EQ(written.err, Terminal(kSampleRead + "\n") + folder + separator + "ED00001" +
                            Terminal(" ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt.\n"));

  // A table in that folder which does not exist, to check the name in the import message.
  const std::string missing = folder + separator + "fehlt.csv";
  const Result read = Run({"db:" + missing, "db:" + Path("x.csv")});
  EXPECT_EQ(read.status, 1);
  EXPECT_EQ(read.err.rfind(Terminal("Fehler beim Import.\nDie Datei „") + missing + Terminal("“ kann nicht "), 0), 0u)
      << read.err;
}

// Output that cannot be written (a closed pipe, a full disk) fails as nothing the program
// expects: the command says so in German and ends with 1.
TEST_F(CommandLineTest, AnythingUnexpectedEndsTheCommandWithItsReason) {
  // A stream buffer whose overflow fails, so any write through it fails.
  struct Refusing : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
  } refusing;
  std::ostream out(&refusing);
  // With badbit set as an exception mask, writing the help throws. Run must catch this and end
  // with kExitStopped and a message.
  out.exceptions(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(bw::cli::Run(state, {"--help"}, out, err), kExitStopped);
  EXPECT_EQ(err.str().rfind(Terminal("Unerwarteter Fehler: "), 0), 0u) << err.str();
}

// --unvollstaendig takes what a cut data file holds up to its cut, as the program's dialog
// does, and still says how far it got.
TEST_F(CommandLineTest, PartlyReadDataFileIsTakenWhenTheCommandSaysSo) {
  // Reads the whole delivery first, for comparison with the part read below.
  ASSERT_EQ(Run({"datev:" + Path("kne"), "db:" + Path("ganz.csv")}).status, 0);
  std::string bytes = dir.Read("kne/ED00001");
  // Cuts the data file to its first 256-byte block, which drops the closing record.
  bytes.resize(256);
  dir.Write("kne/ED00001", bytes);
  const Result result = Run({"datev:" + Path("kne"), "db:" + Path("teil.csv"), "--unvollstaendig"});
  EXPECT_EQ(result.status, 0) << result.err;
  // The part taken is reported as when the run stops, followed by the success line.
  EXPECT_EQ(result.err, Terminal("Gelesen: 1 Datendatei mit 3 Buchungen; 0 Stammdatendateien übergangen.\n"
                                  "Die Datendatei ED00001 wurde nur zum Teil gelesen: Sie endet nach 256 Bytes ohne "
                                  "Summensatz. Lesbar: 3 Buchungen in den ersten 236 Bytes.\n") +
                            "3 Buchungen in die Buchungstabelle " + Path("teil.csv") + " geschrieben.\n");
  const std::string whole = ReadFile(dir.Path() / "ganz.csv");
  const std::string part = ReadFile(dir.Path() / "teil.csv");
  // Four lines: the header row and the three bookings that could be read.
  EXPECT_EQ(std::count(part.begin(), part.end(), '\n'), 4) << "the header line and the first three bookings";
  // The part read must be exactly the beginning of the whole table.
  EXPECT_EQ(whole.compare(0, part.size(), part), 0) << part;

  // --unvollstaendig with a db: source is a wrong command line: exit 2, and no target is written.
  const Result wrong = Run({"db:" + Path("buchungen.csv"), "db:" + Path("x.csv"), "--unvollstaendig"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err, Terminal("--unvollstaendig gilt nur für eine DATEV-Quelle (datev:PFAD).\n"));
  EXPECT_FALSE(fs::exists(dir.Path() / "x.csv"));
}

TEST_F(CommandLineTest, ImportSaysWhatItRead) {
  struct Case {
    const char* name;
    std::vector<std::string> applications;  // one file record each, data files ED00001, ED00002, ...
    std::string report;
    std::string written;  // the line of a successful command, up to the target
  };
  // Each entry gives one file record. Records marked "13" are skipped master-data files. one_each
  // reads 1 data file with 1 booking and skips 1, and several reads 2 of each.
  const std::vector<Case> cases = {
      {"one_each", {"11", "13"}, "Gelesen: 1 Datendatei mit 1 Buchung; 1 Stammdatendatei übergangen.",
       "1 Buchung in die Buchungstabelle "},
      {"several", {"13", "11", "13", "11"}, "Gelesen: 2 Datendateien mit 2 Buchungen; 2 Stammdatendateien übergangen.",
       "2 Buchungen in die Buchungstabelle "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir delivery;
    std::vector<std::string> records;
    for (std::size_t i = 0; i < c.applications.size(); ++i) {
      // Numbers 00001 to 00004 for the records here, so data files are named ED00001 and so on.
      const std::string number = "0000" + std::to_string(i + 1);
      records.push_back(testing::KneFileRecord(number, c.applications[i]));
      // Master-data files are not there at all: they are never looked for.
      if (c.applications[i] != "13") delivery.Write("ED" + number, testing::KneDataFile("+100e1200a8400d0101yx100yz"));
    }
    delivery.Write("EV01", testing::KneControlFileOf(records));
    const Result result = Run({"datev:" + delivery.Folder(), "db:" + Path("read.csv")});
    EXPECT_EQ(result.status, 0);
    // The report lines use singular and plural: 1 Buchung, 2 Buchungen, 1 Stammdatendatei.
    EXPECT_EQ(result.err, Terminal(c.report + "\n") + Terminal(c.written) + Path("read.csv") + " geschrieben.\n");
  }
}

}  // namespace
}  // namespace bw::cli
