#include "cli/cli.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

#include "app/conversion.h"
#include "bw_version.h"
#include "core/file_error.h"
#include "core/ini_profile.h"
#include "core/messages.h"
#include "core/platform.h"
#include "core/unexpected_error.h"
#include "core/user_interface.h"
#include "db/booking_schema.h"
#include "db/database_library.h"
#include "kne/booking_decoder.h"
#include "pages/batch_settings.h"
#include "pages/datev_settings.h"
#include "pages/evaluation_period.h"
#include "pages/export_sheet.h"
#include "util/number_parse.h"
#include "util/text.h"

namespace bw::cli {

namespace {

namespace fs = std::filesystem;

// The six settings options in the order of the settings page's edits.
constexpr std::array<const char*, 6> kSettingsOptions = {
    "--beraternummer", "--beratername", "--mandantennummer", "--dfv-kennzeichen", "--datentraegernummer",
    "--abrechnungsnummer"};
// The options of a batch header that the DATEV settings page does not have, in the order of
// the batch page's fields that follow the shared ones.
constexpr std::array<const char*, 3> kBatchOptions = {"--wj-beginn", "--sachkontenlaenge", "--festschreibung"};
// The batch page's fields (BatchSettingsField) as options: the shared ones, then the batch's own.
constexpr std::array<const char*, kBatchSettingsFieldCount> kBatchFieldOptions = {
    "--beraternummer", "--mandantennummer", "--wj-beginn", "--sachkontenlaenge", "--dfv-kennzeichen",
    "--festschreibung"};
constexpr std::array<const char*, 5> kPeriodOptions = {"--jahr", "--monat", "--quartal", "--von", "--bis"};
constexpr int kPeriodOptionCount = 5;

// The help as system text; kProfilePlace stands where the default settings file is named.
constexpr const char* kProfilePlace = "@PROFIL@";

std::string HelpText() {
  return std::string("Aufruf: buchwandler QUELLE ZIEL [Optionen]\n"
         "\n"
         "Überträgt Buchungen zwischen DATEV-KNE-Dateien (Verwaltungsdatei EV01 und\n"
         "Datendatei ED00001), Buchungsstapeln im DATEV-Format (EXTF_*.csv) und einer\n"
         "Buchungstabelle der Datenbank.\n"
         "\n"
         "QUELLE\n"
         "  datev:PFAD     die Verwaltungsdatei EV01 oder der Ordner, der sie enthält;\n"
         "                 die Datendatei wird neben ihr gesucht\n"
         "  extf:DATEI     ein Buchungsstapel im DATEV-Format (CSV)\n"
         "  db:DATEI       eine Buchungstabelle (CSV der Datenbank)\n"
         "ZIEL\n"
         "  db:DATEI       die Buchungstabelle, die geschrieben wird\n"
         "  datev:ORDNER   der vorhandene Ordner, in den EV01 und ED00001 geschrieben werden\n"
         "  extf:ORDNER    der vorhandene Ordner, in den der Buchungsstapel\n"
         "                 EXTF_Buchungsstapel_<Berater>_<Mandant>_<von>-<bis>.csv kommt\n"
         "  extf:DATEI.csv der Buchungsstapel unter diesem Namen\n"
         "\n"
         "DATEV-Einstellungen (nur für ein DATEV-Ziel; Vorgabe ist der Abschnitt [DATEV]\n"
         "der Einstellungsdatei, geprüft wie auf der Seite \"DATEV-Einstellungen\" und nach\n"
         "dem Export dort gespeichert):\n"
         "  --beraternummer N        1 bis 9999999 (für extf: ab 1001)\n"
         "  --beratername TEXT       höchstens 9 Zeichen (nur datev:)\n"
         "  --mandantennummer N      1 bis 99999\n"
         "  --dfv-kennzeichen TEXT   höchstens 2 Zeichen (für extf: Buchstaben,\n"
         "                           das Diktatkürzel des Stapels)\n"
         "  --datentraegernummer N   1 bis 999 (nur datev:)\n"
         "  --abrechnungsnummer N    1 bis 9999 (nur datev:)\n"
         "Nur für ein Ziel extf:, geprüft wie auf der Seite \"DATEV-Format\":\n"
         "  --wj-beginn TT.MM.       Beginn des Wirtschaftsjahres (Vorgabe 01.01.)\n"
         "  --sachkontenlaenge N     Stellen der Sachkonten, 4 bis 8 (Vorgabe 4)\n"
         "  --festschreibung 0|1     1: DATEV schreibt die Buchungen beim Import fest\n"
         "                           (Vorgabe 0)\n"
         "\n"
         "Auswertungszeitraum (nur für ein DATEV-Ziel):\n"
         "  --jahr JJJJ                     das ganze Jahr\n"
         "  --jahr JJJJ --monat M           ein Monat, M von 1 bis 12\n"
         "  --jahr JJJJ --quartal Q         ein Quartal, Q von 1 bis 4\n"
         "  --von T.M.JJJJ --bis T.M.JJJJ   ein freier Zeitraum innerhalb eines Jahres\n"
         "  Ohne --jahr gilt mit --monat oder --quartal das zuletzt gespeicherte Jahr.\n"
         "  Ohne diese Optionen werden alle Buchungen exportiert; sie müssen in einem\n"
         "  Jahr liegen (bei extf: in dem ganzen Jahr, das mit ihm zusammen in einem\n"
         "  Wirtschaftsjahr liegt).\n"
         "\n"
         "Weitere Optionen:\n"
         "  --profil DATEI   die Einstellungsdatei\n"
         "                   (Vorgabe: ") +
         kProfilePlace +
         ")\n"
         "  --unvollstaendig eine DATEV-Datendatei, die vor ihrem Summensatz endet (gekürzt\n"
         "                   oder mit einem Byte, das sich nicht einordnen lässt), so weit\n"
         "                   übernehmen, wie sie lesbar ist; ohne die Option wird dann\n"
         "                   nichts geschrieben\n"
         "  --help           diese Hilfe\n"
         "  --version        die Versionsnummer\n"
         "\n"
         "Jede Option nimmt ihren Wert als nächstes Argument oder nach \"=\" (--jahr=2006).\n"
         "\n"
         "Beispiele:\n"
         "  buchwandler datev:/daten/kne db:buchungen.csv\n"
         "  buchwandler db:buchungen.csv datev:/daten/export --jahr 2006 --monat 3\n"
         "      --beraternummer 1234567 --beratername Müller --mandantennummer 42\n"
         "  buchwandler datev:/daten/kne extf:/daten/export --jahr 2006 --quartal 1\n"
         "      --beraternummer 1234567 --mandantennummer 42 --sachkontenlaenge 4\n"
         "  buchwandler extf:EXTF_Buchungsstapel.csv db:buchungen.csv\n"
         "\n"
         "Rückgabewert: 0, wenn die Ausgabe geschrieben wurde; 1, wenn ein Lauf mit einer\n"
         "Meldung endete und nichts geschrieben hat; 2 bei einem fehlerhaften Aufruf.\n";
}

enum class Side { Datev, Database, Batch };

struct Endpoint {
  Side side = Side::Datev;
  std::string path;  // as the file system names it
};

struct Options {
  Endpoint source;
  Endpoint target;
  std::array<std::optional<std::string>, 6> settings;  // system texts
  std::array<std::optional<std::string>, kBatchOptions.size()> batch;
  std::array<std::optional<std::string>, kPeriodOptionCount> period;
  std::optional<std::string> profilePath;
  bool help = false;
  bool version = false;
  bool takePartlyRead = false;  // --unvollstaendig

  bool HasPeriod() const {
    for (const auto& value : period)
      if (value) return true;
    return false;
  }
  bool HasSettings() const {
    for (const auto& value : settings)
      if (value) return true;
    return HasBatchSettings();
  }
  bool HasBatchSettings() const {
    for (const auto& value : batch)
      if (value) return true;
    return false;
  }
  // The value of an option of the settings or batch options, by name.
  const std::optional<std::string>& Value(const std::string& name) const {
    for (std::size_t k = 0; k < kSettingsOptions.size(); ++k)
      if (name == kSettingsOptions[k]) return settings[k];
    for (std::size_t k = 0; k < kBatchOptions.size(); ++k)
      if (name == kBatchOptions[k]) return batch[k];
    static const std::optional<std::string> none;
    return none;
  }
};

// Writes messages to the terminal: the program's texts converted to its encoding, file names
// exactly as the user typed them.
class Printer {
public:
  explicit Printer(std::ostream& err) : err_(err) {}
  void System(const std::string& text) {
    err_ << platform::SystemToTerminal(text) << '\n';
    ++lines_;
  }
  // The text converted, then the path put in where it holds "%1".
  void Print(const Message& message) {
    const std::string text = platform::SystemToTerminal(message.text);
    err_ << (message.path ? Substitute(text, {*message.path}) : text) << '\n';
    ++lines_;
  }
  // A text of the database library that may hold a file name the command handed it.
  void LibraryText(const std::string& text, const std::string& path) {
    std::size_t start = 0;
    if (!path.empty()) {
      for (std::size_t at; (at = text.find(path, start)) != std::string::npos; start = at + path.size()) {
        err_ << platform::SystemToTerminal(text.substr(start, at - start)) << path;
      }
    }
    err_ << platform::SystemToTerminal(text.substr(start)) << '\n';
    ++lines_;
  }
  // Lines written so far: a command that stops must have said why.
  int Lines() const { return lines_; }

private:
  std::ostream& err_;
  int lines_ = 0;
};

bool ParseEndpoint(const std::string& text, bool isSource, Endpoint& endpoint, std::string& error) {
  const std::string what = isSource ? "Die Quelle" : "Das Ziel";
  auto take = [&](const char* prefix, Side side) {
    const std::size_t length = std::strlen(prefix);
    if (text.compare(0, length, prefix) != 0) return false;
    endpoint.side = side;
    endpoint.path = text.substr(length);
    return true;
  };
  if (!take("datev:", Side::Datev) && !take("extf:", Side::Batch) && !take("db:", Side::Database)) {
    error = what + " muss mit \"datev:\", \"extf:\" oder \"db:\" beginnen: ";
    return false;
  }
  if (endpoint.path.empty()) {
    error = what + " nennt keinen Pfad: ";
    return false;
  }
  return true;
}

// Collects the options; a wrong command line throws its message.
struct ParseFailure {
  std::string message;  // system text
  std::string argument;  // the terminal's text it is about, printed as typed
};

Options Parse(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h" || arg == "/?") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--unvollstaendig") {
      options.takePartlyRead = true;
      continue;
    }
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      positional.push_back(arg);
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    std::optional<std::string>* slot = nullptr;
    for (std::size_t k = 0; k < kSettingsOptions.size(); ++k)
      if (name == kSettingsOptions[k]) slot = &options.settings[k];
    for (std::size_t k = 0; k < kBatchOptions.size(); ++k)
      if (name == kBatchOptions[k]) slot = &options.batch[k];
    for (int k = 0; k < kPeriodOptionCount; ++k)
      if (name == kPeriodOptions[k]) slot = &options.period[k];
    if (name == "--profil") slot = &options.profilePath;
    if (!slot) throw ParseFailure{"Unbekannte Option: ", name};
    if (!value) {
      // A value never begins with "--": that is the next option, and this one lacks its value.
      if (i + 1 >= args.size() || args[i + 1].compare(0, 2, "--") == 0) {
        throw ParseFailure{"Der Option fehlt ihr Wert: ", name};
      }
      value = args[++i];
    }
    if (*slot) throw ParseFailure{"Die Option ist mehrfach angegeben: ", name};
    if (name == "--profil") {
      // A file name stays in the file system's own encoding.
      *slot = *value;
    } else {
      std::optional<std::string> system = platform::TerminalToSystem(*value);
      if (!system) {
        throw ParseFailure{"Der Wert lässt sich nicht in Windows-1252 schreiben: ", name + " " + *value};
      }
      *slot = std::move(*system);
    }
  }
  if (options.help || options.version) return options;
  if (positional.size() != 2) {
    throw ParseFailure{positional.size() < 2 ? "Es fehlen QUELLE und ZIEL (Hilfe mit --help)."
                                              : "Zu viele Argumente: ",
                       positional.size() < 2 ? "" : positional[2]};
  }
  std::string error;
  if (!ParseEndpoint(positional[0], true, options.source, error)) throw ParseFailure{error, positional[0]};
  if (!ParseEndpoint(positional[1], false, options.target, error)) throw ParseFailure{error, positional[1]};
  return options;
}

// A month or quarter number, read as the settings page reads its numbers.
std::optional<uint32_t> NumberOption(const std::string& text) {
  uint32_t value = 0;
  if (!ReadUnsigned(text, value)) return std::nullopt;
  return value;
}

// The period page's controls as the options set them, over what the page showed.
void ApplyPeriod(const Options& options, PeriodControls& controls) {
  const auto& [jahr, monat, quartal, von, bis] =
      std::tie(options.period[0], options.period[1], options.period[2], options.period[3], options.period[4]);
  if (jahr) {
    controls.yearEdit = *jahr;
    controls.radio = 2;
  }
  if (monat) {
    controls.radio = 0;
    controls.monthIndex = static_cast<int>(NumberOption(*monat).value_or(0)) - 1;
  }
  if (quartal) {
    controls.radio = 1;
    controls.quarterIndex = static_cast<int>(NumberOption(*quartal).value_or(0)) - 1;
  }
  if (von) {
    controls.radio = 3;
    controls.fromEdit = *von;
    controls.toEdit = bis.value_or("");
  }
}

// The first page's controls as the options set them, over what the page showed.
void ApplySettings(const Options& options, ExportFormat format, FirstPageTexts& texts) {
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const std::optional<std::string>& value =
        format == ExportFormat::Kne ? options.settings[k] : options.Value(kBatchFieldOptions[k]);
    if (value) texts[k] = *value;
  }
}

// A refusal of the first page as the command line prints it. The batch page's values may come
// from the settings file without an option typed, so its refusal names the option that sets it.
std::string FirstPageRefusal(ExportFormat format, const PageFailure& failure) {
  if (format == ExportFormat::Kne || failure.field < 0 ||
      static_cast<std::size_t>(failure.field) >= kBatchFieldOptions.size()) {
    return failure.message;
  }
  return std::string(kBatchFieldOptions[failure.field]) + ": " + failure.message;
}

// Checks of the period options that the period page cannot make, because its lists and radio
// buttons only offer what is valid.
std::optional<std::string> CheckPeriodOptions(const Options& options) {
  const auto& p = options.period;
  if (p[1] && p[2]) return "--monat und --quartal schließen einander aus.";
  if ((p[3] || p[4]) && (p[0] || p[1] || p[2])) {
    return "--von und --bis schließen --jahr, --monat und --quartal aus.";
  }
  if (p[3].has_value() != p[4].has_value()) return "--von und --bis gehören zusammen.";
  if (p[0] && !NumberOption(*p[0])) return "--jahr erwartet eine Jahreszahl wie 2006.";
  if (p[1]) {
    const auto month = NumberOption(*p[1]);
    if (!month || *month < 1 || *month > 12) return "--monat erwartet eine Zahl von 1 bis 12.";
  }
  if (p[2]) {
    const auto quarter = NumberOption(*p[2]);
    if (!quarter || *quarter < 1 || *quarter > 4) return "--quartal erwartet eine Zahl von 1 bis 4.";
  }
  if (const auto& lock = options.batch[2]; lock && *lock != "0" && *lock != "1") {
    return "--festschreibung erwartet 0 oder 1.";
  }
  return std::nullopt;
}

// A count with its noun in singular or plural: "1 Buchung", "8 Buchungen".
std::string Counted(std::size_t count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// What a DATEV import read, in one line.
std::string ImportReport(const ImportSummary& summary) {
  return "Gelesen: " + Counted(summary.dataFilesRead, "Datendatei", "Datendateien") + " mit " +
         Counted(summary.bookingsRead, "Buchung", "Buchungen") + "; " +
         Counted(summary.masterDataFilesSkipped, "Stammdatendatei", "Stammdatendateien") + " übergangen.";
}

constexpr const char* kNothingWithoutBookings = "Ohne Buchungen wird nichts geschrieben.";

// How far a data file was read that ended before its control sum.
std::string PartlyReadReport(const PartlyReadFile& file) {
  const std::string why =
      file.stoppedAt >= file.length
          ? "Sie endet nach " + std::to_string(file.length) + " Bytes ohne Summensatz."
          : "Byte " + std::to_string(file.stoppedAt + 1) + " von " + std::to_string(file.length) +
                " lässt sich nicht einordnen.";
  return "Die Datendatei " + file.name + " wurde nur zum Teil gelesen: " + why + " Lesbar: " +
         Counted(file.bookings, "Buchung", "Buchungen") + " in den ersten " + std::to_string(file.bytesTaken) +
         " Bytes.";
}

// The one line a successful command prints: what was written where, and for DATEV files and
// batches the period their headers state. The target is named as typed.
Message WrittenReport(const ConversionResult& result, const Endpoint& target) {
  const std::string bookings = Counted(result.bookingsWritten, "Buchung", "Buchungen");
  if (result.datev) {
    return Message(bookings + " nach %1 geschrieben (" + result.datev->files + "), Auswertungszeitraum " +
                       PaddedDateText(result.datev->periodStart) + " bis " + PaddedDateText(result.datev->periodEnd) + ".",
                   target.path);
  }
  return Message(bookings + " in die Buchungstabelle %1 geschrieben.", target.path);
}

// Options that the target does not take: the DATEV values and the period only go with a DATEV
// target, the batch's own only with extf:, and three KNE values only with datev:.
std::optional<Message> CheckOptionsForTarget(const Options& options) {
  if (options.target.side == Side::Database && (options.HasSettings() || options.HasPeriod())) {
    return Message("DATEV-Einstellungen und Auswertungszeitraum gelten nur für ein DATEV-Ziel (datev:ORDNER "
                   "oder extf:ORDNER).");
  }
  if (options.target.side == Side::Datev) {
    for (std::size_t k = 0; k < kBatchOptions.size(); ++k) {
      if (options.batch[k]) {
        return Message("Die Option %1 gilt nur für einen Buchungsstapel im DATEV-Format (extf:ORDNER).",
                       kBatchOptions[k]);
      }
    }
  }
  if (options.target.side == Side::Batch) {
    for (const std::size_t k : {kBeraternameField, kDatentraegernummerField, kAbrechnungsnummerField}) {
      if (options.settings[k]) {
        return Message("Die Option %1 gilt nur für DATEV-KNE-Dateien (datev:ORDNER).", kSettingsOptions[k]);
      }
    }
  }
  return std::nullopt;
}

bool EndsWithCsv(const std::string& path) {
  return path.size() >= 4 && AsciiLowerCase(path.substr(path.size() - 4)) == ".csv";
}

// Where a batch target goes: an existing folder, or a file ending in ".csv" in an existing
// folder. folder and fileName receive the two (fileName empty for a folder).
bool BatchTarget(const std::string& target, std::string& folder, std::string& fileName) {
  std::error_code error;
  if (fs::is_directory(fs::path(target), error)) {
    folder = target;
    fileName.clear();
    return true;
  }
  if (!EndsWithCsv(target)) return false;
  const fs::path path(target);
  const fs::path parent = path.parent_path();
  if (!parent.empty() && !fs::is_directory(parent, error)) return false;
  folder = parent.empty() ? std::string(".") : parent.string();
  fileName = path.filename().string();
  return true;
}

// The user of a command: every question is answered from the command line.
class CommandUser : public ExportSheetUser {
public:
  CommandUser(const Options& options, Printer& printer) : options_(options), printer_(printer) {}

  void ShowMessage(const Message& message, MessageIcon, const std::string&) override { printer_.Print(message); }

  // A table is never replaced by less than the delivery holds unless the command says so.
  bool ImportRead(const ImportSummary& summary) override {
    printer_.System(ImportReport(summary));
    if (summary.partlyRead) printer_.System(PartlyReadReport(*summary.partlyRead));
    if (summary.bookingsRead == 0) {
      printer_.System(kNothingWithoutBookings);
      return false;
    }
    if (summary.partlyRead && !options_.takePartlyRead) {
      printer_.System("Es wurde nichts geschrieben; mit --unvollstaendig wird übernommen, was lesbar ist.");
      return false;
    }
    return true;
  }

  bool TableRead(std::size_t bookings) override {
    if (bookings > 0) return true;
    printer_.System(kNoBookingsFound);
    printer_.System(kNothingWithoutBookings);
    return false;
  }

  bool ChooseControlFile(std::string& path) override {
    if (options_.source.side != Side::Datev) return false;
    path = ControlFilePath(options_.source.path);
    return true;
  }

  bool ChooseBatchFile(std::string& path) override {
    if (options_.source.side != Side::Batch) return false;
    path = options_.source.path;
    return true;
  }

  bool ChooseFolder(std::string& folder, const std::string&) override {
    if (options_.target.side == Side::Database) return false;
    folder = options_.target.path;
    return true;
  }

  bool ChooseTargetFile(std::string& folder, std::string& fileName, const std::string&) override {
    return options_.target.side == Side::Batch && BatchTarget(options_.target.path, folder, fileName);
  }

  bool RunExportSheet(ExportSheet& sheet) override {
    FirstPageTexts texts = sheet.SettingsSetActive();
    ApplySettings(options_, sheet.format, texts);
    if (const auto failure = sheet.SettingsKillActive(texts)) {
      Refused(PageFailure{FirstPageRefusal(sheet.format, *failure), failure->icon, failure->field});
      return false;
    }
    if (options_.HasPeriod()) {
      PeriodControls controls = sheet.PeriodSetActive();
      ApplyPeriod(options_, controls);
      if (Refused(sheet.PeriodKillActive(controls))) return false;
    }
    return true;
  }

  static std::string ControlFilePath(const std::string& source) {
    std::error_code error;
    if (fs::is_directory(fs::path(source), error)) return (fs::path(source) / "EV01").string();
    return source;
  }

  bool refusedOptions = false;

private:
  bool Refused(const std::optional<PageFailure>& failure) {
    if (!failure) return false;
    ShowMessage(Message(failure->message), failure->icon, {});
    refusedOptions = true;
    return true;
  }

  const Options& options_;
  Printer& printer_;
};

// Hands the library the file names of the command in place of its own file dialogs.
struct LibraryFiles {
  std::string importFile;
  std::string exportFile;
};

int32_t MapLibraryPath(void* context, int32_t purpose, char* buffer, int32_t size) {
  const auto& files = *static_cast<const LibraryFiles*>(context);
  const std::string& name = purpose == KARTEI_PATH_EXPORT ? files.exportFile : files.importFile;
  if (name.empty() || size <= 0 || name.size() >= static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return 1;
}

class PathMapperScope {
public:
  PathMapperScope(const DatabaseLibrary& library, LibraryFiles& files) : library_(library) {
    library_.SetPathMapper(&MapLibraryPath, &files);
  }
  ~PathMapperScope() { library_.SetPathMapper(nullptr, nullptr); }
  PathMapperScope(const PathMapperScope&) = delete;
  PathMapperScope& operator=(const PathMapperScope&) = delete;

private:
  const DatabaseLibrary& library_;
};

// The checks that need no run: settings and period as the pages would take them.
// A batch is checked whether options were given or not: its values may come from a settings
// file written for KNE files, whose advisor number may lie below 1001.
std::optional<PageFailure> CheckOptionsAgainstPages(const Options& options, Profile& profile) {
  if (options.target.side == Side::Batch) {
    BatchSettings settings;
    LoadBatchSettings(profile, settings);
    FirstPageTexts texts = BatchSettingsToTexts(settings);
    ApplySettings(options, ExportFormat::Batch, texts);
    if (auto failure = BatchSettingsFromTexts(texts, settings)) {
      return PageFailure{FirstPageRefusal(ExportFormat::Batch, *failure), failure->icon, failure->field};
    }
  } else if (options.HasSettings()) {
    DatevSettings settings;
    LoadDatevSettings(profile, settings);
    FirstPageTexts texts = DatevSettingsToTexts(settings);
    ApplySettings(options, ExportFormat::Kne, texts);
    if (auto failure = DatevSettingsFromTexts(texts, settings)) return failure;
  }
  if (options.HasPeriod()) {
    // The page as the run will show it (the stored year stands where --jahr is not given),
    // left with the options; what it would store goes nowhere.
    PeriodPageState page;
    page.selectionId = kPeriodSelectionId;
    EvaluationPeriod period;
    // The period page's checks run before the conversion, so a refused date stops the
    // command before anything is read or written.
    ScratchProfile scratch;
    PeriodControls controls = PeriodPageSetActive(page, period, profile, 0);
    ApplyPeriod(options, controls);
    if (auto failure = PeriodPageKillActive(page, period, scratch, controls, '.')) return failure;
  }
  return std::nullopt;
}

}  // namespace

std::string DefaultProfilePath() {
  const char separator = platform::PathSeparator();
  return platform::UserSettingsFolder() + separator + "buchwandler" + separator + "BUCHWANDLER.INI";
}

namespace {

int RunCommand(ProcessState& state, const std::vector<std::string>& args, std::ostream& out, Printer& printer) {
  Options options;
  try {
    options = Parse(args);
  } catch (const ParseFailure& failure) {
    printer.Print(Message(failure.message + "%1", failure.argument));
    return kExitWrongCommand;
  }
  if (options.version && !options.help) {
    out << "buchwandler " << BW_VERSION << '\n';
    return kExitWritten;
  }
  if (options.help) {
    const std::string help = HelpText();
    const std::size_t place = help.find(kProfilePlace);
    out << platform::SystemToTerminal(help.substr(0, place)) << DefaultProfilePath()
        << platform::SystemToTerminal(help.substr(place + std::strlen(kProfilePlace)));
    return kExitWritten;
  }
  if (auto problem = CheckPeriodOptions(options)) {
    printer.System(*problem);
    return kExitWrongCommand;
  }
  if (auto problem = CheckOptionsForTarget(options)) {
    printer.Print(*problem);
    return kExitWrongCommand;
  }
  if (options.takePartlyRead && options.source.side != Side::Datev) {
    printer.System("--unvollstaendig gilt nur für eine DATEV-Quelle (datev:PFAD).");
    return kExitWrongCommand;
  }
  if (options.target.side == Side::Datev) {
    std::error_code error;
    if (!fs::is_directory(fs::path(options.target.path), error)) {
      printer.Print(Message("Der Zielordner existiert nicht: %1", options.target.path));
      return kExitWrongCommand;
    }
  }
  if (options.target.side == Side::Batch) {
    std::string folder, fileName;
    if (!BatchTarget(options.target.path, folder, fileName)) {
      printer.Print(Message(EndsWithCsv(options.target.path) ? "Der Ordner der Zieldatei existiert nicht: %1"
                                                             : "Der Zielordner existiert nicht: %1",
                            options.target.path));
      return kExitWrongCommand;
    }
  }

  // One command is one run of the program: nothing of an earlier command in the same
  // process counts but the bound library and its working database.
  state.evaluationPeriod = EvaluationPeriod{};
  state.exportFolder.clear();
  state.storedImportPath = "EV01";
  state.batchExportFolder.clear();
  state.storedBatchPath.clear();
  state.importedRecords.clear();

  const std::string profilePath = options.profilePath.value_or(DefaultProfilePath());
  // A device or a pipe named as the settings file is neither read nor replaced by a file.
  if (const platform::PathKind kind = platform::KindOf(profilePath);
      kind == platform::PathKind::Folder || kind == platform::PathKind::Other) {
    printer.Print(FileErrorMessage(FileError{FileErrorCause::NotAFile, profilePath, FileStep::Open, {}}));
    return kExitStopped;
  }
  IniFileProfile profile(profilePath);
  if (auto failure = CheckOptionsAgainstPages(options, profile)) {
    printer.System(failure->message);
    return kExitWrongCommand;
  }

  // The program's start: bind the library, name the application, create the working database.
  if (!state.workingDatabase) state.workingDatabase = StartWorkingDatabase(state.databaseLibrary);
  const DatabaseLibrary& library = state.databaseLibrary;
  if (!library.loaded() || !state.workingDatabase) {
    printer.System(kDatabaseNotInitialised);
    return kExitStopped;
  }

  LibraryFiles files;
  if (options.source.side == Side::Database) files.importFile = options.source.path;
  if (options.target.side == Side::Database) files.exportFile = options.target.path;
  PathMapperScope mapper(library, files);

  CommandUser user(options, printer);
  ConversionContext context{user, profile, state};
  const int linesBefore = printer.Lines();
  const int inputIndex = options.source.side == Side::Datev   ? kInputKne
                         : options.source.side == Side::Batch ? kInputBatch
                                                              : kInputDatabase;
  const int outputIndex = options.target.side == Side::Database ? kOutputDatabase
                          : options.target.side == Side::Batch  ? kOutputBatch
                                                                : kOutputKne;
  const ConversionResult result = RunConversion(context, inputIndex, outputIndex);

  // The settings file is only a convenience: the conversion's result stands without it.
  if (const auto& failure = profile.FirstWriteFailure()) {
    const Message why = FileErrorMessage(*failure);
    std::string text = "Warnung: Die Einstellungen wurden nicht gespeichert. " + why.text;
    if (!failure->reason.empty()) text += " (" + failure->reason + ")";
    printer.Print(Message(text, why.path.value_or(std::string())));
  }
  if (user.refusedOptions) return kExitWrongCommand;
  if (result.outcome == RunOutcome::Written) {
    printer.Print(WrittenReport(result, options.target));
    return kExitWritten;
  }
  // The library shows nothing itself when it is given the file names; it says what it refused,
  // with line and column of the file.
  const std::string reason = library.GetLastErrorString();
  if (result.libraryRefusal == LibraryRefusal::Import && !reason.empty()) {
    printer.LibraryText(reason, options.source.path);
  } else if (result.libraryRefusal == LibraryRefusal::Export) {
    if (!reason.empty()) {
      printer.LibraryText(reason, options.target.path);
    } else {
      printer.System("Die Buchungstabelle wurde nicht geschrieben.");
    }
  }
  // Every run says why it stopped; should one ever end without a word, the command still does.
  if (printer.Lines() == linesBefore) printer.System("Die Konvertierung wurde abgebrochen; es wurde nichts geschrieben.");
  return kExitStopped;
}

}  // namespace

int Run(ProcessState& state, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Printer printer(err);
  try {
    return RunCommand(state, args, out, printer);
  } catch (...) {
    // Whatever failed, the runs wrote their files whole or not at all.
    printer.System(UnexpectedErrorText());
    return kExitStopped;
  }
}

}  // namespace bw::cli
