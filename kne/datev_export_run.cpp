#include "kne/datev_export_run.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <new>
#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/unexpected_error.h"
#include "db/booking_schema.h"
#include "db/database_library.h"
#include "db/kartei_dates.h"
#include "kne/kne_format.h"
#include "pages/datev_settings.h"
#include "pages/export_sheet.h"
#include "util/number_parse.h"
#include "util/text.h"

namespace bw {

namespace {

constexpr std::size_t kDocumentNumberLength = 12;
constexpr std::size_t kBookingTextLength = 30;
constexpr const char* kNoCalendarDay = "Das Datum ist kein gültiges Datum der Form Tag.Monat.Jahr.";

bool CalendarDateOf(int32_t calendarTime, CalendarDate& date) {
  if (calendarTime < 0) return false;
  std::tm local{};
  if (!platform::ToLocalTime(calendarTime, local)) return false;
  date = CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  return true;
}

std::string YearRefusal(long long year) {
  return "Das Jahr " + std::to_string(year) +
         " des Auswertungszeitraums kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur die Jahre "
         "2000 bis 2099 auf. Bitte wählen Sie auf der Seite „Auswertungszeitraum festlegen“ einen Zeitraum in "
         "diesen Jahren.";
}

// The library's text of the field; it stays the library's, so each caller uses or copies it
// before the next call.
const char* Field(const ProcessState& state, KARTEI_RECORD record, int32_t field) {
  const char* text =
      state.databaseLibrary.GetData(state.workingDatabase, field, record, field == kFieldDatum ? 0 : 1, 0);
  return text ? text : "";
}

std::string Refusal(std::size_t index, const std::string& date, const std::string& document,
                    const std::string& why) {
  return ExportedBookingName(index, date, document) + " kann nicht exportiert werden: " + why;
}

// The currency as the record writes it: empty is the euro, a code of three letters is written
// in capitals; anything else goes on as it is, for the record's check to refuse.
void SetCurrencyCode(std::string_view waehrung, std::string& code) {
  code.assign(Trim(waehrung, kBlanksAndTabs));
  if (code.empty()) code = "EUR";
  if (code.size() == 3) code = AsciiUpperCase(std::move(code));
}

// Every booking of the working database must be dated by a calendar day as the library reads
// it: no selection takes one that is not, so a period would leave it out without a word.
// Refuses with the first one. The journal lists such bookings last, so there they are found
// from its end; a list in another order is read whole.
void CheckBookingDates(const ProcessState& state, const ChildList& bookings, bool journalOrder) {
  auto dated = [&](int32_t i) { return kartei::ParseRecordDate(Field(state, bookings.list[i], kFieldDatum)).has_value(); };
  int32_t first = bookings.count;
  if (journalOrder) {
    while (first > 0 && !dated(first - 1)) --first;
  } else {
    for (int32_t i = 0; i < bookings.count && first == bookings.count; ++i) {
      if (!dated(i)) first = i;
    }
  }
  if (first == bookings.count) return;
  const KARTEI_RECORD record = bookings.list[first];
  const std::string date = Field(state, record, kFieldDatum);  // copied before the library is asked again
  throw kne::KneLayoutError(
      Refusal(static_cast<std::size_t>(first), date, Field(state, record, kFieldBelegnummer), kNoCalendarDay));
}

// Writes the data file into the sink as the bookings are read and returns its block count; a
// refusal comes back as a KneLayoutError with its sentence.
uint32_t WriteDataFile(const ProcessState& state, const kne::KneHeader& header, const ChildList& bookings,
                       bw::FileSink& sink) {
  kne::DataFileBuilder builder(header, sink);
  int64_t totalCents = 0;
  // One set of buffers for all bookings: after the first few nothing is allocated any more.
  kne::KneBooking booking;
  std::string datum, belegnummer, unit;
  for (int32_t i = 0; i < bookings.count; ++i) {
    const KARTEI_RECORD record = bookings.list[i];
    datum.assign(Field(state, record, kFieldDatum));
    belegnummer.assign(Field(state, record, kFieldBelegnummer));
    try {
      booking.cents = kne::AmountToCents(LeadingDouble(Field(state, record, kFieldBetrag)));
      // The control sum is the sum of the amounts as written, so a reader's sum always matches.
      if (__builtin_add_overflow(totalCents, booking.cents, &totalCents)) {
        throw kne::KneLayoutError("Die Summe der Beträge ist zu groß für eine DATEV-Datei.");
      }
      CalendarDate date;
      if (!ParseDate(datum, '.', date)) throw kne::KneLayoutError(kNoCalendarDay);
      // A booking record carries day and month only; its reader takes the year from the header.
      if (date.year != header.periodStart.year) {
        throw kne::KneLayoutError(
            "Sie liegt nicht im Jahr " + std::to_string(header.periodStart.year) +
            " des Auswertungszeitraums. Eine DATEV-Datei nimmt nur Buchungen eines Jahres auf; bitte wählen Sie "
            "auf der Seite „Auswertungszeitraum festlegen“ einen Zeitraum innerhalb eines Jahres.");
      }
      booking.day = date.day;
      booking.month = date.month;
      booking.account = LeadingInteger(Field(state, record, kFieldSollKonto));
      booking.contraAccount = LeadingInteger(Field(state, record, kFieldHabenKonto));
      CleanExportTextInto(belegnummer, kDocumentNumberLength, booking.documentNumber);
      CleanExportTextInto(Field(state, record, kFieldBuchungstext), kBookingTextLength, booking.bookingText);
      booking.postingKey.assign(Field(state, record, kFieldDatevSchluessel));
      SetCurrencyCode(Field(state, record, kFieldWaehrung), booking.currency);
      unit.clear();
      kne::AppendBookingRecord(unit, booking);
      if (i + 1 == bookings.count) kne::AppendControlSumAndEndMark(unit, totalCents);
      builder.AppendUnit(unit);
    } catch (const kne::KneLayoutError& error) {
      throw kne::KneLayoutError(Refusal(static_cast<std::size_t>(i), datum, belegnummer, error.what()));
    }
  }
  builder.Close();
  return builder.BlockCount();
}

}  // namespace

void PresetPeriodYear(ProcessState& state) {
  const DatabaseLibrary& library = state.databaseLibrary;
  if (!library.loaded() || !state.workingDatabase) return;
  const KARTEI_RECORD first = library.Seek(state.workingDatabase, -3, 0, 0, 1, 0, 0, 3);
  CalendarDate date;
  if (ParseDate(Field(state, first, kFieldDatum), '.', date)) {
    state.evaluationPeriod.yearText = std::to_string(date.year);
  }
}

bool QueryBookings(ConversionContext& context, const std::string& selection, ChildList& bookings) {
  const ProcessState& state = context.state;
  const DatabaseLibrary& library = state.databaseLibrary;
  const int32_t found = library.GetCategoryChildList(state.workingDatabase, KARTEI_ROOT_CATEGORY, 0, 0, 1, 0,
                                                     &bookings.count, &bookings.list, 2, selection.c_str(), 0);
  if (found && bookings.count >= 0 && (bookings.count == 0 || bookings.list)) return true;
  std::string text = "Die Buchungen konnten nicht aus der Datenbank gelesen werden.";
  const char* reason = library.GetLastErrorString();
  if (reason != nullptr && *reason != '\0') text += std::string(" ") + reason;
  ShowStandardMessage(context.ui, text);
  return false;
}

std::string ExportedBookingName(std::size_t index, const std::string& date, const std::string& document) {
  std::string name = "Die Buchung Nr. " + std::to_string(index + 1);
  name += " (Datum „" + date + "“";
  if (!document.empty()) name += ", Beleg „" + document + "“";
  return name + ")";
}

std::string CleanExportText(const std::string& text, std::size_t maxLength, bool keepSpace) {
  std::string result;
  CleanExportTextInto(text, maxLength, result, keepSpace);
  return result;
}

namespace {

// What each byte becomes in a cleaned text: itself, the two letters of its transliteration,
// or nothing.
struct CleanedBytes {
  char text[256][2] = {};
  uint8_t length[256] = {};
  constexpr CleanedBytes() {
    for (int c = 0; c < 256; ++c) {
      const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '$' || c == '%' || c == '&' || c == '*' || c == '+' || c == '-' || c == '/';
      if (kept) {
        text[c][0] = static_cast<char>(c);
        length[c] = 1;
      }
    }
    Transliterate(0xF6, "oe");  // ö
    Transliterate(0xE4, "ae");  // ä
    Transliterate(0xFC, "ue");  // ü
    Transliterate(0xC4, "Ae");  // Ä
    Transliterate(0xD6, "Oe");  // Ö
    Transliterate(0xDC, "Ue");  // Ü
    Transliterate(0xDF, "ss");  // ß
  }
  constexpr void Transliterate(int c, const char* letters) {
    text[c][0] = letters[0];
    text[c][1] = letters[1];
    length[c] = 2;
  }
};
constexpr CleanedBytes kCleanedBytes;

}  // namespace

void CleanExportTextInto(std::string_view text, std::size_t maxLength, std::string& result, bool keepSpace) {
  // Room for every byte written out in two letters, or for the longest text and two more:
  // both letters of a byte are written, and only as many as it has are kept.
  result.resize(std::min(2 * text.size(), maxLength + 2));
  char* const out = result.data();
  std::size_t length = 0;
  for (const char c : text) {
    if (length >= maxLength) break;
    if (c == ' ' && !keepSpace) continue;
    const auto byte = static_cast<unsigned char>(c);
    out[length] = kCleanedBytes.text[byte][0];
    out[length + 1] = kCleanedBytes.text[byte][1];
    length += kCleanedBytes.length[byte];
  }
  result.resize(std::min(length, maxLength));
}

bool ComputeExportPeriod(const EvaluationPeriod& period, CalendarDate& start, CalendarDate& end,
                         std::string& refusal) {
  // The year the page put into the selection, so that header and selection name one year.
  const int64_t year64 = PeriodYearNumber(period.yearText);
  const int m = period.subSelection;
  switch (period.selection) {
    case 0:
    case 1:
    case 2: {
      if (year64 < 2000 || year64 > 2099) {
        refusal = YearRefusal(year64);
        return false;
      }
      const int year = static_cast<int>(year64);
      if (period.selection == 0) {
        if (m < 0 || m > 11) break;
        // The period starts with the year, not with the month.
        start = CalendarDate{year, 1, 1};
        end = CalendarDate{year, m + 1, DaysInMonth(year, m + 1)};
      } else if (period.selection == 1) {
        if (m < 0 || m > 3) break;
        start = CalendarDate{year, 3 * m + 1, 1};
        end = CalendarDate{year, 3 * m + 3, DaysInMonth(year, 3 * m + 3)};
      } else {
        start = CalendarDate{year, 1, 1};
        end = CalendarDate{year, 12, 31};
      }
      return true;
    }
    case 3: {
      CalendarDate from, to;
      if (!CalendarDateOf(period.dateFrom, from) || !CalendarDateOf(period.dateTo, to)) {
        refusal = "Der Datumsbereich „" + period.fromText + "“ bis „" + period.toText +
                  "“ liegt außerhalb der Jahre 1970 bis 2037, die das Programm als Datum führen kann.";
        return false;
      }
      if (from.year < 2000 || from.year > 2099) {
        refusal = YearRefusal(from.year);
        return false;
      }
      if (to.year != from.year) {
        refusal = "Der Datumsbereich vom " + PaddedDateText(from) + " bis zum " + PaddedDateText(to) +
                  " reicht über einen Jahreswechsel. Eine DATEV-Datei nimmt nur Buchungen eines Jahres auf; bitte "
                  "exportieren Sie jedes Jahr für sich.";
        return false;
      }
      start = from;
      end = to;
      return true;
    }
    default:
      break;
  }
  refusal = "Der gewählte Auswertungszeitraum ist ungültig. Bitte wählen Sie ihn auf der Seite "
            "„Auswertungszeitraum festlegen“ neu.";
  return false;
}

RunOutcome RunDatevExport(ConversionContext& context, ExportReport* report) {
  ProcessState& state = context.state;
  const DatabaseLibrary& library = state.databaseLibrary;
  try {
    ExportSheet sheet(context.profile, state.evaluationPeriod, context.dateSeparator, context.currentYear);
    LoadDatevSettings(context.profile, sheet.settings);

    const bool bound = library.loaded() && state.workingDatabase;
    PresetPeriodYear(state);

    sheet.periodPage.selectionId = kPeriodSelectionId;
    if (!context.ui.RunExportSheet(sheet)) return RunOutcome::Cancelled;
    StoreDatevSettings(context.profile, sheet.settings);

    state.exportFolder = context.profile.GetString("MAIN", "OUT_DATEV_PATH", state.exportFolder);
    if (!context.ui.ChooseFolder(state.exportFolder, kExportFolderTitle)) return RunOutcome::Cancelled;
    context.profile.WriteString("MAIN", "OUT_DATEV_PATH", state.exportFolder);

    const std::string controlPath = PathInFolder(state.exportFolder, "EV01");
    const std::string dataPath = PathInFolder(state.exportFolder, "ED00001");

    if (!bound) return RunOutcome::Failed;

    kne::KneHeader header;
    header.datentraegernummer = sheet.settings.datentraegernummer >= 999 ? 999 : sheet.settings.datentraegernummer;
    header.beraternummer = sheet.settings.beraternummer;
    header.beratername = sheet.settings.beratername;
    header.mandantennummer = sheet.settings.mandantennummer;
    header.abrechnungsnummer = sheet.settings.abrechnungsnummer;
    header.dfvKennzeichen = sheet.settings.dfvKennzeichen;

    library.SetListSortTopInfo(state.workingDatabase, KARTEI_JOURNAL_VIEW, 0, 1, 0);
    const bool journalOrder = library.Sort(state.workingDatabase, KARTEI_JOURNAL_VIEW) != 0;

    // An empty database has nothing to write whatever the period.
    ChildList every(library);
    if (!QueryBookings(context, "", every)) return RunOutcome::Failed;
    if (every.count == 0) {
      ShowStandardMessage(context.ui, kNoBookingsMessage);
      return RunOutcome::Failed;
    }

    // A period the files cannot carry is refused before the period is selected, so the answer
    // does not depend on which bookings lie in it.
    std::string refusal;
    if (!ComputeExportPeriod(state.evaluationPeriod, header.periodStart, header.periodEnd, refusal)) {
      ShowStandardMessage(context.ui, refusal);
      return RunOutcome::Failed;
    }
    CheckBookingDates(state, every, journalOrder);

    // The bookings written are those of the period the header states. Until a period was chosen
    // on the page the header states the preset year and every booking is taken; a booking of
    // another year is then refused by name rather than left out.
    std::string selection;
    if (state.evaluationPeriod.chosenOnPage) selection = PeriodFilterText(state.evaluationPeriod);
    while (!selection.empty() && selection.back() == ';') selection.pop_back();
    ChildList inPeriod(library);
    if (!selection.empty() && !QueryBookings(context, selection, inPeriod)) return RunOutcome::Failed;
    const ChildList& bookings = selection.empty() ? every : inPeriod;
    if (bookings.count == 0) {
      ShowStandardMessage(context.ui, kNoBookingsMessage);
      return RunOutcome::Failed;
    }

    // The data file first, made while it is written, then the control file that counts its
    // blocks; both appear together, or neither when a booking is refused on the way.
    uint32_t blocks = 0;
    std::vector<FileContents> written;
    written.reserve(2);
    written.push_back(FileContents{dataPath, {}, [&](FileSink& sink) {
                                     blocks = WriteDataFile(state, header, bookings, sink);
                                   }});
    written.push_back(FileContents{controlPath, {}, [&](FileSink& sink) {
                                     sink.Write(kne::BuildControlFile(header, blocks));
                                   }});
    if (auto error = ReplaceFiles(written)) {
      context.ui.ShowMessage(FileErrorMessage(*error), MessageIcon::Error);
      return RunOutcome::Failed;
    }
    if (report != nullptr) {
      *report = ExportReport{static_cast<std::size_t>(bookings.count), header.periodStart, header.periodEnd,
                             "EV01 und ED00001"};
    }
    return RunOutcome::Written;
  } catch (...) {
    ShowExportFailure(context.ui);
  }
  return RunOutcome::Failed;
}

void ShowExportFailure(UserInterface& ui) {
  try {
    throw;
  } catch (const kne::KneLayoutError& error) {
    ShowStandardMessage(ui, error.what());
  } catch (const ExportRefusal& refusal) {
    ShowStandardMessage(ui, refusal.what());
  } catch (const std::bad_alloc&) {
    ShowStandardMessage(ui, "Für den Export steht nicht genügend Arbeitsspeicher zur Verfügung.");
  } catch (...) {
    ShowStandardMessage(ui, UnexpectedErrorText());
  }
}

}  // namespace bw
