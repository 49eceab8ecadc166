/*
 * Checks a booking's fields and turns them into a BatchRow, and works out the period and
 * business-year start a batch header states. The date, amount and account parsers accept only
 * digits and refuse what does not fit, while the Clean functions drop characters and shorten text
 * without refusing. MapBooking runs its checks in order and returns the first refusal as a German
 * message, writing the row only when all pass. ComputeBatchPeriod builds on
 * bw::ComputeExportPeriod and refuses a period that ends before it begins or runs past the end of
 * its business year.
 */
#include "extf/batch_mapping.h"


#include "kne/datev_export_run.h"
#include "util/text.h"

namespace extf {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Empty text is not a number, so an empty account or date part is refused, and so are ".50" and
// "12." as amounts.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// A whole number of at most 19 digits.
std::optional<uint64_t> ReadDigits(std::string_view text) {
  // Nineteen digits always fit 64 bits, whose largest value has twenty, so the loop cannot
  // overflow.
  if (!AllDigits(text) || text.size() > 19) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) value = value * 10 + static_cast<uint64_t>(c - '0');
  return value;
}

std::string Shown(const std::string& value) { return "„" + value + "“"; }

// An account of the working database: digits, not 0, at most the G/L length plus one (the
// personal accounts).
std::optional<std::string> MapAccount(const std::string& text, const char* name, uint32_t sachkontenlaenge,
                                      uint64_t& account) {
  const std::string_view digits = bw::Trim(text);
  const auto value = ReadDigits(digits);
  if (!value) return std::string("Das ") + name + " " + Shown(text) + " ist keine Kontonummer.";
  if (*value == 0) return std::string("Das ") + name + " ist 0; DATEV kennt kein Konto 0.";
  // The length counts the value, not the text: "01200" is 1200, four digits; with G/L length 4 an
  // account may have up to five.
  const std::string written = std::to_string(*value);
  if (written.size() > sachkontenlaenge + 1) {
    return std::string("Das ") + name + " " + written + " hat " + std::to_string(written.size()) +
           " Stellen; bei der Sachkontenlänge " + std::to_string(sachkontenlaenge) + " hat ein Konto höchstens " +
           std::to_string(sachkontenlaenge + 1) + " Stellen.";
  }
  account = *value;
  return std::nullopt;
}

}  // namespace

// Day and month have one or two digits, the year exactly four, with dots only: "1.3.2006" and
// "01.03.2006" both give 1 March 2006, while "1.3.06", "1/3/2006" and "29.2.2006" are refused.
std::optional<CalendarDate> ParseBookingDate(std::string_view text) {
  text = bw::Trim(text, bw::kBlanksAndTabs);
  const std::size_t first = text.find('.');
  const std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view day = text.substr(0, first);
  // A third dot stays in the year part, which then fails the digit check.
  const std::string_view month = text.substr(first + 1, second - first - 1);
  const std::string_view year = text.substr(second + 1);
  if (!AllDigits(day) || day.size() > 2 || !AllDigits(month) || month.size() > 2 || !AllDigits(year) ||
      year.size() != 4) {
    return std::nullopt;
  }
  // Each part passed the digit check and has at most four digits, so each ReadDigits holds a
  // value.
  const CalendarDate date{static_cast<int>(*ReadDigits(year)), static_cast<int>(*ReadDigits(month)),
                          static_cast<int>(*ReadDigits(day))};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > DaysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

// "-12.345": whole 12 and fraction 345 give 1200 + 30 + 4 = 1234 cents, the third decimal 5 rounds
// up to 1235, and the sign makes it -1235. A comma is no decimal point, so "12,5" is refused.
std::optional<int64_t> ParseAmountCents(std::string_view text) {
  text = bw::Trim(text, bw::kBlanksAndTabs);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!AllDigits(whole) || (point != std::string_view::npos && !AllDigits(fraction))) return std::nullopt;
  // Leading zeros carry nothing; the rest must fit 64 bits as cents.
  const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  // Sixteen digits times 100 stay below the int64 maximum.
  if (significant.size() > 16) return std::nullopt;
  int64_t cents = static_cast<int64_t>(significant.empty() ? 0 : *ReadDigits(significant)) * 100;
  for (std::size_t i = 0; i < 2; ++i) {
    const int digit = i < fraction.size() ? fraction[i] - '0' : 0;
    cents += digit * (i == 0 ? 10 : 1);
  }
  // Only the third decimal rounds, half up; later ones are dropped: "0.1249" gives 12, "0.125"
  // gives 13.
  if (fraction.size() > 2 && fraction[2] >= '5') ++cents;
  return negative ? -cents : cents;
}

std::string CleanBelegfeld(const std::string& text, std::size_t maxLength) {
  return bw::CleanExportText(text, maxLength, false);
}

// Drops control bytes and the bytes marked unassigned, and cuts the rest at kBuchungstextLength
// bytes instead of refusing longer text.
std::string CleanBuchungstext(const std::string& text) {
  std::string result;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool control = byte < 0x20 || byte == 0x7F;
    const bool unassigned = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    if (!control && !unassigned) result += c;
    if (result.size() == kBuchungstextLength) break;
  }
  return result;
}

// Umlauts are written out first, then only ASCII letters, digits, "_" and spaces are kept and the
// outer spaces trimmed; the caller checks the length of what is left.
std::string CleanKost(const std::string& text) {
  std::string kept;
  for (const char c : bw::WriteOutUmlauts(text)) {
    if (IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == ' ') kept += c;
  }
  return std::string(bw::Trim(kept, " "));
}

// The checks run in order, so the first failure is the one reported; row is assigned only at the
// end and stays as it was on any refusal.
std::optional<std::string> MapBooking(const bw::BookingFields& booking, const CalendarDate& date,
                                      const BatchFrame& frame, BatchRow& row) {
  const std::string& betrag = booking[bw::kFieldBetrag];
  const auto cents = ParseAmountCents(betrag);
  if (!cents) return "Der Betrag " + Shown(betrag) + " ist keine Zahl.";
  if (*cents == 0) return "Der Betrag ist 0,00; DATEV nimmt keine Buchung ohne Betrag an.";
  // The sign is taken out here, so the bound applies to debits and credits alike.
  const uint64_t magnitude = static_cast<uint64_t>(*cents < 0 ? -*cents : *cents);
  if (magnitude > kMaxCents) {
    return "Der Betrag " + Shown(betrag) + " ist größer als der größte Betrag eines Buchungsstapels, "
           "9.999.999.999,99.";
  }

  const std::string currency(bw::Trim(booking[bw::kFieldWaehrung]));
  if (!currency.empty() && currency != "EUR") {
    return "Ihre Währung ist " + Shown(currency) + ". Ein Buchungsstapel nimmt hier nur Euro auf: ein Betrag in "
           "fremder Währung braucht einen Kurs und den Betrag in Euro, die eine Buchung nicht enthält.";
  }

  BatchRow mapped;
  mapped.cents = magnitude;
  // A positive amount debits the Soll-Konto in column 7 and a negative one credits it, with the
  // Haben-Konto as counter account in both cases.
  mapped.sollHaben = *cents > 0 ? 'S' : 'H';
  if (auto refusal = MapAccount(booking[bw::kFieldSollKonto], "Soll-Konto", frame.sachkontenlaenge, mapped.konto)) {
    return refusal;
  }
  if (auto refusal =
          MapAccount(booking[bw::kFieldHabenKonto], "Haben-Konto", frame.sachkontenlaenge, mapped.gegenkonto)) {
    return refusal;
  }

  const std::string key(bw::Trim(booking[bw::kFieldDatevSchluessel]));
  if (!key.empty()) {
    // Leading zeros carry nothing in a number field; what is left must fit the four digits.
    const std::size_t first = key.find_first_not_of('0');
    mapped.buSchluessel = first == std::string::npos ? std::string() : key.substr(first);
    if (!AllDigits(key) || mapped.buSchluessel.size() > 4) {
      return "Der DATEV-Schlüssel " + Shown(key) + " ist kein BU-Schlüssel aus höchstens vier Ziffern.";
    }
  }

  // Checked here as well, so a booking outside the frame is refused even when a caller did not
  // filter it out.
  if (date < frame.datumVom || date > frame.datumBis) {
    return "Sie liegt nicht im Zeitraum des Buchungsstapels vom " + PaddedDateText(frame.datumVom) + " bis zum " +
           PaddedDateText(frame.datumBis) + ".";
  }
  mapped.day = date.day;
  mapped.month = date.month;

  mapped.belegfeld1 = CleanBelegfeld(booking[bw::kFieldBelegnummer], kBelegfeld1Length);
  mapped.belegfeld2 = CleanBelegfeld(booking[bw::kFieldBelegnummer2], kBelegfeld2Length);
  mapped.buchungstext = CleanBuchungstext(booking[bw::kFieldBuchungstext]);
  const std::pair<int, std::string*> costCentres[] = {{bw::kFieldKostenstelle1, &mapped.kost1},
                                                       {bw::kFieldKostenstelle2, &mapped.kost2}};
  // Cleaning comes before the length check, so written-out umlauts and dropped characters decide
  // the length.
  for (const auto& [field, target] : costCentres) {
    *target = CleanKost(booking[field]);
    if (target->size() > kKostLength) {
      return std::string("Die ") + bw::kBookingFieldNames[field] + " " + Shown(*target) + " ist länger als " +
             std::to_string(kKostLength) + " Zeichen.";
    }
  }
  row = std::move(mapped);
  return std::nullopt;
}

bool ComputeBatchPeriod(const bw::EvaluationPeriod& period, const bw::BusinessYearStart& wjBeginn,
                        CalendarDate& datumVom, CalendarDate& datumBis, CalendarDate& businessYearStart,
                        std::string& refusal) {
  CalendarDate start, end;
  if (!bw::ComputeExportPeriod(period, start, end, refusal)) return false;
  // A KNE header starts a month's period with the year; a batch states the month itself.
  if (period.selection == 0) start.month = end.month;
  if (end < start) {
    refusal = "Der Datumsbereich endet am " + PaddedDateText(end) + " vor seinem Beginn am " + PaddedDateText(start) +
              ". Bitte wählen Sie auf der Seite „Auswertungszeitraum festlegen“ einen gültigen Zeitraum.";
    return false;
  }
  // A business year starting 1 July and a period starting 15.3.2006 give 1.7.2006, later than the
  // start, so the year moves back to 1.7.2005.
  CalendarDate yearStart{start.year, wjBeginn.month, wjBeginn.day};
  if (start < yearStart) --yearStart.year;
  // One day before the same date a year later, as NormalizeDate makes of day minus one.
  const CalendarDate yearEnd = NormalizeDate(yearStart.year + 1, yearStart.month, yearStart.day - 1);
  // Only the end needs checking: yearStart is at or before the start.
  if (end > yearEnd) {
    refusal = "Der Zeitraum vom " + PaddedDateText(start) + " bis zum " + PaddedDateText(end) +
              " reicht über das Ende des Wirtschaftsjahres am " + PaddedDateText(yearEnd) +
              " hinaus. Ein Buchungsstapel nimmt nur Buchungen eines Wirtschaftsjahres auf; bitte wählen Sie auf der "
              "Seite „Auswertungszeitraum festlegen“ einen Zeitraum innerhalb des Wirtschaftsjahres.";
    return false;
  }
  // The outputs are written only once every check passed.
  datumVom = start;
  datumBis = end;
  businessYearStart = yearStart;
  return true;
}

}  // namespace extf
