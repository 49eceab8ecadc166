#pragma once
// The DATEV export run and the pieces of it that tests look at on their own.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kne/conversion_context.h"
#include "pages/evaluation_period.h"
#include "util/calendar.h"

namespace bw {

inline constexpr const char* kExportFolderTitle = "Bitte wählen Sie das Zielverzeichnis aus...";
// The number the export gives its period page, in every profile key of the page (SEL7000, ...).
inline constexpr int32_t kPeriodSelectionId = 7000;
inline constexpr const char* kNoBookingsMessage = "In dem augewählten Bereich existieren keine Buchungen.";

// The year the period page offers first: that of one booking of the working database (the one
// the library's seek finds), when the library is bound and its date can be read.
void PresetPeriodYear(ProcessState& state);

// A booking as the export's messages name it: its place in the export (index from 0), its date
// and, when it has one, its document number.
std::string ExportedBookingName(std::size_t index, const std::string& date, const std::string& document);

// A document number or booking text as the data file may carry it: umlauts and ß written out,
// then only A-Z, a-z, 0-9, the space and $ % & * + - / kept, then cut to maxLength. Without
// keepSpace the space goes too, as the DATEV-Format's document fields want it.
std::string CleanExportText(const std::string& text, std::size_t maxLength, bool keepSpace = true);
// The same into result, which the export keeps from booking to booking.
void CleanExportTextInto(std::string_view text, std::size_t maxLength, std::string& result, bool keepSpace = true);

// The header period of both files for the chosen evaluation period. False, with a German
// sentence in refusal, for a period the files cannot carry: a year outside 2000-2099, a month
// or quarter index the lists do not have, a date range with a date the calendar could not hold
// or one that crosses the turn of a year (the files carry no year per booking).
bool ComputeExportPeriod(const EvaluationPeriod& period, CalendarDate& start, CalendarDate& end,
                         std::string& refusal);

// What an export wrote: the bookings, the header period, and the names of the files written.
struct ExportReport {
  std::size_t bookings = 0;
  CalendarDate periodStart;
  CalendarDate periodEnd;
  std::string files;
};

// The bookings the selection takes, in the order of the last sort. False after a message with
// the library's reason when the library refused the query.
bool QueryBookings(ConversionContext& context, const std::string& selection, ChildList& bookings);

// A refusal that ends an export; what() is the German sentence shown as it is.
class ExportRefusal : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Inside a catch block of an export run: the message for the exception being handled (a
// refusal's sentence, the lack of memory, or "Unerwarteter Fehler: " and its reason).
void ShowExportFailure(UserInterface& ui);

// The DATEV export: the sheet (period kept in state.evaluationPeriod), the folder (kept in
// state.exportFolder and in "MAIN"/"OUT_DATEV_PATH"), then "ED00001" and "EV01" together.
// Before it selects anything it refuses a period the files cannot carry and a working
// database that holds a booking without a calendar day; it writes the bookings of the period
// the header states, or refuses by name a booking whose values the fields cannot hold. After
// writing it fills report, when given.
RunOutcome RunDatevExport(ConversionContext& context, ExportReport* report = nullptr);

}  // namespace bw
