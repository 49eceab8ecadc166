/*
 * Generates the benchmark inputs from a fixed seed. MakeBooking draws every field of a booking
 * from a Numbers generator, and BookingTable and KneFilePair each start their own generator with
 * the seed 2006, so for the same count both produce the same bookings in the same order.
 * BookingTable writes them as semicolon-separated rows under a fixed header line. KneFilePair
 * turns each into a KNE booking record, adds the control sum after the last one, and builds the
 * control file from the data file's block count. The order of the draws in MakeBooking fixes every
 * value, so adding, removing or reordering a draw changes all later bookings.
 */
#include "bench/bench_input.h"

#include <array>
#include <cstdio>

#include "util/calendar.h"

namespace bench {

namespace {

// The same bookings on every run, so that runs compare.
class Numbers {
public:
  explicit Numbers(uint64_t seed) : state_(seed) {}
  uint32_t Below(uint32_t limit) {
    // Linear congruential step; the multiply and add wrap modulo 2^64, as uint64_t arithmetic
    // does.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Only the top 31 bits are used, because the low bits of such a generator repeat with short
    // periods; the modulo maps them to 0..limit-1, so limit must not be zero.
    return static_cast<uint32_t>(state_ >> 33) % limit;
  }

private:
  uint64_t state_;
};

// The split literal "Stra\xDF" "e" keeps the hex escape from taking the following 'e' as one more
// hex digit. The empty text gives bookings with no text, and the comma in the rent text is what
// KneFilePair's comma replacement acts on.
constexpr std::array<const char*, 8> kTexts = {
    "B\xFCromaterial",          "Miete f\xFCr M\xE4rz 2006, B\xFCro", "Porto",
    "Bewirtung Kunde M\xFCller", "Fahrtkosten Stra\xDF" "e",           "Wareneingang 19% Vorsteuer",
    "",                          "Telefon/Internet"};
// Contra accounts are one of these plus 0 to 9, so they need not be in this list.
constexpr std::array<int, 6> kAccounts = {1000, 1200, 1360, 1576, 4400, 8400};

struct Booking {
  int day = 1;
  int month = 1;
  int64_t cents = 0;
  std::string document;
  std::string document2;
  int64_t account = 0;
  int64_t contraAccount = 0;
  std::string postingKey;
  std::string text;
  std::string costCentre;
};

Booking MakeBooking(Numbers& numbers, int index) {
  Booking booking;
  booking.month = 1 + static_cast<int>(numbers.Below(12));
  // The day is drawn below the month's length in 2006, so every date is valid; for example, month
  // 2 gives days 1 to 28.
  booking.day = 1 + static_cast<int>(numbers.Below(static_cast<uint32_t>(DaysInMonth(2006, booking.month))));
  const uint32_t size = numbers.Below(4);
  // size chooses the magnitude range, each with the same chance: under 1.00, under 100.00, under
  // 10000.00 or under 500000.00.
  booking.cents = static_cast<int64_t>(numbers.Below(size == 0 ? 100 : size == 1 ? 10000 : size == 2 ? 1000000 : 50000000));
  // About one booking in eight is negative.
  if (numbers.Below(8) == 0) booking.cents = -booking.cents;
  // About one in ten has no document number; the others get "R-" plus 10000 + index, so index 5
  // gives "R-10005".
  booking.document = numbers.Below(10) == 0 ? "" : "R-" + std::to_string(10000 + index);
  booking.document2 = numbers.Below(5) == 0 ? "L" + std::to_string(index % 977) : "";
  booking.account = kAccounts[numbers.Below(kAccounts.size())];
  booking.contraAccount = kAccounts[numbers.Below(kAccounts.size())] + static_cast<int64_t>(numbers.Below(10));
  // The second draw happens only when the first is not zero, so the number of draws differs from
  // booking to booking.
  booking.postingKey = numbers.Below(3) == 0 ? "" : std::to_string(1 + numbers.Below(9));
  booking.text = kTexts[numbers.Below(kTexts.size())];
  booking.costCentre = numbers.Below(4) == 0 ? std::to_string(100 + numbers.Below(20)) : "";
  return booking;
}

std::string AmountText(int64_t cents) {
  char text[32];
  // The amount is split as an unsigned magnitude into whole units and two-digit cents: -1234 gives
  // "-12.34" and 5 gives "0.05".
  const uint64_t magnitude = cents < 0 ? static_cast<uint64_t>(-cents) : static_cast<uint64_t>(cents);
  std::snprintf(text, sizeof text, "%s%llu.%02llu", cents < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
  return text;
}

// The text as the library writes it into its table: quoted when it holds the separator.
std::string TableValue(const std::string& text) {
  // Only a ';' triggers quoting; for example, "a;b" becomes "\"a;b\"", and any other text is
  // returned unchanged.
  return text.find(';') == std::string::npos ? text : "\"" + text + "\"";
}

}  // namespace

// The period covers all of 2006, the year every generated booking falls in.
kne::KneHeader BenchHeader() {
  kne::KneHeader header;
  header.beratername = "Berater";
  header.dfvKennzeichen = "XY";
  header.periodStart = CalendarDate{2006, 1, 1};
  header.periodEnd = CalendarDate{2006, 12, 31};
  return header;
}

std::string BookingTable(int bookings) {
  std::string table =
      "Datum;Belegnummer;Belegnummer2;Betrag;Soll-Konto;Haben-Konto;DATEV-Schl\xFCssel;Buchungstext;"
      "W\xE4hrung;Kostenstelle1;Kostenstelle2\r\n";
  // The reserve is an estimate of about 72 bytes per row, meant to avoid repeated regrowth; the
  // string still grows if the rows are longer.
  table.reserve(static_cast<std::size_t>(bookings) * 72);
  Numbers numbers(2006);
  char date[16];
  for (int i = 0; i < bookings; ++i) {
    const Booking b = MakeBooking(numbers, i);
    std::snprintf(date, sizeof date, "%02d.%02d.2006", b.day, b.month);
    table += date;
    // The fields follow the header's column order. Währung is always EUR, the cost centre fills
    // Kostenstelle1, and the final empty field before CRLF is Kostenstelle2.
    table += ';' + b.document + ';' + b.document2 + ';' + AmountText(b.cents) + ';' + std::to_string(b.account) +
             ';' + std::to_string(b.contraAccount) + ';' + b.postingKey + ';' + TableValue(b.text) + ";EUR;" +
             b.costCentre + ";\r\n";
  }
  return table;
}

KneFiles KneFilePair(int bookings) {
  const kne::KneHeader header = BenchHeader();
  kne::DataFileBuilder builder(header);
  // Using the same seed as BookingTable means the KNE pair holds the same bookings as the table
  // made for that count.
  Numbers numbers(2006);
  int64_t total = 0;
  for (int i = 0; i < bookings; ++i) {
    const Booking b = MakeBooking(numbers, i);
    kne::KneBooking booking;
    booking.cents = b.cents;
    booking.postingKey = b.postingKey;
    booking.contraAccount = b.contraAccount;
    booking.documentNumber = b.document;
    booking.day = b.day;
    booking.month = b.month;
    booking.account = b.account;
    // The text is cut to its first 30 bytes and each comma becomes a space, so "Miete für März
    // 2006, Büro" becomes "Miete für März 2006  Büro".
    booking.bookingText = b.text.substr(0, 30);
    for (char& c : booking.bookingText) {
      if (c == ',') c = ' ';
    }
    total += b.cents;
    std::string unit = kne::BuildBookingRecord(booking);
    // The control sum of all signed amounts and the end mark go only onto the last unit; with zero
    // bookings the loop never runs, and no unit carries them.
    if (i + 1 == bookings) unit += kne::BuildControlSumAndEndMark(total);
    builder.AppendUnit(unit);
  }
  KneFiles files;
  files.data = builder.Finish();
  // The control file is built from the header and the block count that the builder reports after
  // Finish.
  files.control = kne::BuildControlFile(header, builder.BlockCount());
  return files;
}

}  // namespace bench
