#pragma once
// The layout of a DATEV-Format booking batch ("Buchungsstapel", format category 21) as this
// program writes it: format version 13 with header version 700, Windows-1252, ";" between the
// fields, CR LF after every line; the header line, the column line exactly as DATEV writes it,
// then one line per booking with the 125 columns of version 13. Text fields stand in double
// quotes (a quote inside doubled), numbers, amounts, dates and accounts bare. The values come
// in already checked and cleaned (batch_mapping.h); the layout only places them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/calendar.h"

namespace extf {

inline constexpr int kHeaderVersion = 700;
inline constexpr int kFormatCategory = 21;
inline constexpr int kFormatVersion = 13;
inline constexpr std::size_t kColumnCount = 125;  // of format version 13
inline constexpr std::size_t kMaxBookings = 99999;

// The values of the header line that change from batch to batch.
struct BatchHeader {
  std::string createdAt;       // "Erzeugt am", YYYYMMDDHHMMSSFFF
  uint32_t beraternummer = 0;
  uint32_t mandantennummer = 0;
  CalendarDate wjBeginn;       // first day of the business year
  uint32_t sachkontenlaenge = 4;
  CalendarDate datumVom;       // the batch period
  CalendarDate datumBis;
  std::string bezeichnung;     // at most 30 characters
  std::string diktatkuerzel;   // at most 2 letters
  bool festschreibung = false;
};

// One booking line; only these columns are written, every other one stays empty.
struct BatchRow {
  uint64_t cents = 0;          // column 1, unsigned, not 0
  char sollHaben = 'S';        // column 2: 'S' debits Konto, 'H' credits it
  uint64_t konto = 0;          // column 7
  uint64_t gegenkonto = 0;     // column 8
  std::string buSchluessel;    // column 9, up to four digits or empty
  int day = 1;                 // column 10, Belegdatum DDMM
  int month = 1;
  std::string belegfeld1;      // column 11
  std::string belegfeld2;      // column 12
  std::string buchungstext;    // column 14
  std::string kost1;           // column 37
  std::string kost2;           // column 38
};

// The column line of format version 13, without its line end.
std::string_view ColumnLine();
// Whether column (1 to 125) holds text, which is written in quotes.
bool IsTextColumn(std::size_t column);

// "1234,50": the amount in cents with a decimal comma and two decimals.
std::string AmountText(uint64_t cents);
// YYYYMMDD.
std::string HeaderDate(const CalendarDate& date);

std::string BuildHeaderLine(const BatchHeader& header);
std::string BuildRowLine(const BatchRow& row);
// The whole file: header line, column line, the rows; CR LF after each.
std::string BuildBatch(const BatchHeader& header, const std::vector<BatchRow>& rows);

// "EXTF_Buchungsstapel_<Berater>_<Mandant>_<YYYYMMDD>-<YYYYMMDD>.csv" of the header's period.
std::string BatchFileName(const BatchHeader& header);

}  // namespace extf
