#pragma once
// Reads a DATEV-Format booking batch written by any program: format versions 7 to 13 with
// header version 510 or 700, format category 21 only. Windows-1252, or UTF-8 with a
// byte-order mark or without one when the bytes are valid UTF-8 (util/cp1252.h); CR LF or LF;
// text fields quoted or bare, numbers too. Columns are read by their position, never by their
// heading, which writers spell as they like.
//
// Each row becomes a booking as the working database keeps it: "Datum" day.month.year with the
// year that puts the row's DDMM inside Datum vom .. Datum bis of the header, "Betrag" unsigned
// with a decimal point and two decimals, an "H" row with its accounts exchanged (as the KNE
// import stores a negative booking), "Währung" the row's currency or else the header's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/booking_schema.h"
#include "util/calendar.h"

namespace extf {

struct BatchContents {
  int headerVersion = 0;  // 510 or 700
  int formatVersion = 0;  // 7 to 13
  CalendarDate datumVom;
  CalendarDate datumBis;
  std::vector<bw::BookingFields> bookings;  // in the order of the rows
};

// The whole file in contents; or, when it is no category-21 batch or a row cannot be read, a
// German sentence that names the line and the column ("Zeile 4, Spalte 10 („Belegdatum“): ...")
// and contents left without bookings.
std::optional<std::string> ReadBatch(std::string_view bytes, BatchContents& contents);

}  // namespace extf
