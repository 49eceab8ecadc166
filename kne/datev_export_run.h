#pragma once
// The DATEV export run and the pieces of it that tests look at on their own.
#include <cstddef>
#include <string>
#include <string_view>

#include "kne/conversion_context.h"
#include "pages/evaluation_period.h"
#include "util/calendar.h"

namespace bw {

inline constexpr const char* kExportFolderTitle = "Bitte wählen Sie das Zielverzeichnis aus...";
inline constexpr const char* kNoBookingsMessage = "In dem augewählten Bereich existieren keine Buchungen.";

// A document number or booking text as the data file may carry it: umlauts and ß written out,
// then only A-Z, a-z, 0-9, the space and $ % & * + - / kept, then cut to maxLength.
std::string CleanExportText(const std::string& text, std::size_t maxLength);
// The same into result, which the export keeps from booking to booking.
void CleanExportTextInto(std::string_view text, std::size_t maxLength, std::string& result);

// The header period of both files for the chosen evaluation period. False, with a German
// sentence in refusal, for a period the files cannot carry: a year outside 2000-2099, a month
// or quarter index the lists do not have, a date range with a date the calendar could not hold
// or one that crosses the turn of a year (the files carry no year per booking).
bool ComputeExportPeriod(const EvaluationPeriod& period, CalendarDate& start, CalendarDate& end,
                         std::string& refusal);

// The DATEV export: the sheet (period kept in state.evaluationPeriod), the folder (kept in
// state.exportFolder and in "MAIN"/"OUT_DATEV_PATH"), then "ED00001" and "EV01" together.
RunOutcome RunDatevExport(ConversionContext& context);

}  // namespace bw
