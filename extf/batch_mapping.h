#pragma once
// From a booking of the working database to its line in a batch, and the batch period: what a
// strict reader of the DATEV-Format accepts, and the reason in German for what it would not.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/booking_schema.h"
#include "extf/batch_layout.h"
#include "pages/batch_settings.h"
#include "pages/evaluation_period.h"
#include "util/calendar.h"

namespace extf {

inline constexpr std::size_t kBelegfeld1Length = 36;
inline constexpr std::size_t kBelegfeld2Length = 12;
inline constexpr std::size_t kBuchungstextLength = 60;
inline constexpr std::size_t kKostLength = 36;
inline constexpr uint64_t kMaxCents = 999999999999;  // 9.999.999.999,99: ten digits before the comma

// The limits a batch sets for its bookings.
struct BatchFrame {
  uint32_t sachkontenlaenge = 4;  // accounts have at most one digit more (personal accounts)
  CalendarDate datumVom;
  CalendarDate datumBis;
};

// A date of the working database, day.month.year with a four-digit year, that is a calendar
// day; nullopt for anything else.
std::optional<CalendarDate> ParseBookingDate(std::string_view text);

// An amount of the working database ("-1234.50", "17", "+3.5") in cents, rounded half away from
// zero past the second decimal; nullopt when the text is no such number or too large for 64 bits.
std::optional<int64_t> ParseAmountCents(std::string_view text);

// Belegfeld 1 and 2: umlauts written out, then only A-Z a-z 0-9 $ & % * + - / kept, cut.
std::string CleanBelegfeld(const std::string& text, std::size_t maxLength);
// The booking text in Windows-1252 with its umlauts; control characters and the bytes the
// code page does not assign dropped; cut to 60.
std::string CleanBuchungstext(const std::string& text);
// A cost centre: umlauts written out, then only letters A-Z a-z, digits, "_" and the space kept,
// without blanks at either end. It is not cut: a longer one is refused by MapBooking.
std::string CleanKost(const std::string& text);

// The line of booking, dated date (already parsed and known to lie in the frame's period):
// amount and direction from "Betrag", Konto "Soll-Konto", Gegenkonto "Haben-Konto" either way.
// nullopt with row filled, or the reason it cannot be written.
std::optional<std::string> MapBooking(const bw::BookingFields& booking, const CalendarDate& date,
                                      const BatchFrame& frame, BatchRow& row);

// The batch period of the chosen evaluation period: a month, a quarter, the year or the date
// range itself, and the first day of the business year it lies in (business years start on
// wjBeginn). Refused, with the sentence in refusal, as a KNE header would refuse it, when it
// ends before it begins, or when it crosses the end of its business year.
bool ComputeBatchPeriod(const bw::EvaluationPeriod& period, const bw::BusinessYearStart& wjBeginn,
                        CalendarDate& datumVom, CalendarDate& datumBis, CalendarDate& businessYearStart,
                        std::string& refusal);

}  // namespace extf
