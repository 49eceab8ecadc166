#include "kne/kne_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kne {

namespace {

constexpr char kHeaderStart1 = '\x1D';
constexpr char kHeaderStart2 = '\x18';
constexpr char kTextEnd = '\x1C';
constexpr char kBookingTextLabel = '\x1E';
constexpr char kCurrencyLabel = '\xB3';
constexpr char kVersionLabel = '\xB5';
constexpr char kDocumentNumberLabel = '\xBD';

constexpr std::size_t kDocumentNumberMax = 12;
constexpr std::size_t kBookingTextMax = 30;

// value zero-filled to width digits; callers have checked that it fits.
std::string Digits(uint64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// text cut at width bytes and padded with blanks to exactly width.
std::string LeftText(const std::string& text, std::size_t width) {
  std::string result = text.substr(0, width);
  result.append(width - result.size(), ' ');
  return result;
}

std::string Ddmmyy(const CalendarDate& date) {
  return Digits(static_cast<uint64_t>(date.day), 2) + Digits(static_cast<uint64_t>(date.month), 2) +
         Digits(static_cast<uint64_t>(date.year - 2000), 2);
}

std::string DateText(const CalendarDate& date) {
  return std::to_string(date.day) + "." + std::to_string(date.month) + "." + std::to_string(date.year);
}

void CheckRange(const char* what, uint64_t value, uint64_t low, uint64_t high) {
  if (value < low || value > high) {
    throw KneLayoutError(std::string(what) + " " + std::to_string(value) +
                         " liegt außerhalb des erlaubten Bereichs von " + std::to_string(low) + " bis " +
                         std::to_string(high) + ".");
  }
}

void CheckPeriodDate(const char* what, const CalendarDate& date) {
  if (date.year < 2000 || date.year > 2099) {
    throw KneLayoutError(std::string(what) + " (" + DateText(date) +
                         ") liegt außerhalb der Jahre 2000 bis 2099, die eine DATEV-Datei aufnehmen kann.");
  }
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
    throw KneLayoutError(std::string(what) + " (" + DateText(date) + ") ist kein gültiges Datum.");
  }
}

// Text fields end at their 0x1C and are told apart by label bytes: neither a control byte nor
// a label byte may stand inside one, or a reader would lose its place in the record.
bool IsMarkerOrControl(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == 0xB3 || c == 0xB5 || c == 0xBD;
}

constexpr std::size_t kMaxDecimalDigits = 20;  // of a 64-bit number

// The text without control and label bytes, cut to maximum bytes, written at out; returns
// the end of what it wrote.
char* WriteFieldText(char* out, const std::string& text, std::size_t maximum) {
  std::size_t kept = 0;
  for (const char c : text) {
    if (kept == maximum) break;
    if (!IsMarkerOrControl(static_cast<unsigned char>(c))) {
      out[kept++] = c;
    }
  }
  return out + kept;
}

char* WriteDecimal(char* out, uint64_t value) { return std::to_chars(out, out + kMaxDecimalDigits, value).ptr; }

// 1 to 31 as two digits; callers have checked the range.
char* WriteTwoDigits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

// Cents as a German amount with grouped thousands: -1234567 is "-12.345,67".
std::string GermanAmount(uint64_t magnitude, bool negative) {
  const std::string cents = Digits(magnitude % 100, 2);
  std::string whole = std::to_string(magnitude / 100);
  for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, 1, '.');
  return (negative ? "-" : "") + whole + "," + cents;
}

// The refusal of an amount the field cannot hold; amountText is empty when it has no value.
std::string AmountRefusal(const std::string& amountText) {
  return "Der Betrag " + (amountText.empty() ? std::string() : amountText + " ") +
         "kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt Beträge bis " +
         GermanAmount(static_cast<uint64_t>(kMaxAmountCents), false) + " auf.";
}

void CheckAccount(const char* what, int64_t account) {
  if (account < 0) {
    throw KneLayoutError(std::string(what) + " " + std::to_string(account) +
                         " ist negativ und kann nicht in eine DATEV-Datei geschrieben werden.");
  }
  // Named without its value: a value read from a longer run of digits is pinned to the limit
  // of the type and would name another account.
  if (account > kMaxAccount) {
    throw KneLayoutError(std::string(what) + " hat mehr als neun Stellen und kann nicht in eine DATEV-Datei "
                         "geschrieben werden: sie nimmt Konten bis " + std::to_string(kMaxAccount) + " auf.");
  }
}

bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Sign and cents the way both the amount and the control sum write them.
uint64_t Magnitude(int64_t value) {
  return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

std::string CommonHeaderValues(const KneHeader& header) {
  return Digits(header.beraternummer, 7) + Digits(header.mandantennummer, 5) +
         Digits(header.abrechnungsnummer, 4) + Digits(static_cast<uint64_t>(header.periodStart.year - 2000), 2);
}

std::string DataCarrier(const KneHeader& header) { return LeftText(std::to_string(header.datentraegernummer), 3); }

}  // namespace

void ValidateHeader(const KneHeader& header) {
  CheckRange("Die Datenträgernummer", header.datentraegernummer, 0, 999);
  CheckRange("Die Beraternummer", header.beraternummer, 1, 9999999);
  CheckRange("Die Mandantennummer", header.mandantennummer, 1, 99999);
  CheckRange("Die Abrechnungsnummer", header.abrechnungsnummer, 1, 9999);
  CheckPeriodDate("Der Beginn des Auswertungszeitraums", header.periodStart);
  CheckPeriodDate("Das Ende des Auswertungszeitraums", header.periodEnd);
}

std::string BuildControlFile(const KneHeader& header, uint32_t blockCount) {
  ValidateHeader(header);
  CheckRange("Die Anzahl der Blöcke der Datendatei", blockCount, 1, kMaxBlocks);

  std::string file;
  file.reserve(kControlFileSize);
  // Volume record.
  file += DataCarrier(header);
  file += "   ";
  file += Digits(header.beraternummer, 7);
  file += LeftText(header.beratername, 9);
  file += " ";
  file += "00001";
  file += "00001";
  file.append(95, ' ');
  // File record.
  file += "V";
  file += "00001";
  file += "11";
  file += LeftText(header.dfvKennzeichen, 2);
  file += CommonHeaderValues(header);
  file += "0000";
  file += Ddmmyy(header.periodStart);
  file += Ddmmyy(header.periodEnd);
  file += "001";
  file += "    ";
  file += Digits(blockCount, 5);
  file += "001";
  file += " ";
  file += "1";
  file += LeftText(kVersionString, 14);
  file.append(53, ' ');
  if (file.size() != kControlFileSize) throw std::logic_error("control file layout");
  return file;
}

std::string BuildDataHeader(const KneHeader& header) {
  ValidateHeader(header);
  std::string bytes;
  bytes.reserve(kHeaderAndVersionSize);
  bytes += kHeaderStart1;
  bytes += kHeaderStart2;
  bytes += "1";
  bytes += DataCarrier(header);
  bytes += "11";
  bytes += LeftText(header.dfvKennzeichen, 2);
  bytes += CommonHeaderValues(header);
  bytes += Ddmmyy(header.periodStart);
  bytes += Ddmmyy(header.periodEnd);
  bytes += "001";
  bytes.append(4 + 16 + 16, ' ');
  bytes += "y";
  // Version record.
  bytes += kVersionLabel;
  bytes += kVersionString;
  bytes += kTextEnd;
  bytes += "y";
  if (bytes.size() != kHeaderAndVersionSize) throw std::logic_error("data header layout");
  return bytes;
}

std::string BuildBookingRecord(const KneBooking& booking) {
  std::string record;
  AppendBookingRecord(record, booking);
  return record;
}

void AppendBookingRecord(std::string& out, const KneBooking& booking) {
  // A reader takes the posting key as a run of at most two digits; anything else would end
  // its reading or be read as another field.
  bool keyFits = booking.postingKey.size() <= kMaxPostingKeyDigits;
  for (const char c : booking.postingKey) keyFits = keyFits && c >= '0' && c <= '9';
  if (!keyFits) {
    throw KneLayoutError("Der DATEV-Schlüssel „" + booking.postingKey +
                         "“ kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur Schlüssel aus einer "
                         "oder zwei Ziffern auf.");
  }
  if (Magnitude(booking.cents) > static_cast<uint64_t>(kMaxAmountCents)) {
    // Beyond 2^53 cents the amount read is no longer the one typed: it is not named then.
    const bool exact = Magnitude(booking.cents) <= (uint64_t{1} << 53);
    throw KneLayoutError(AmountRefusal(exact ? GermanAmount(Magnitude(booking.cents), booking.cents < 0) : ""));
  }
  CheckAccount("Das Gegenkonto", booking.contraAccount);
  CheckAccount("Das Konto", booking.account);
  if (booking.currency.size() != 3 || !IsCapitalLetter(booking.currency[0]) ||
      !IsCapitalLetter(booking.currency[1]) || !IsCapitalLetter(booking.currency[2])) {
    throw KneLayoutError("Die Währung „" + booking.currency +
                         "“ kann nicht in eine DATEV-Datei geschrieben werden: sie nimmt nur Währungen aus drei "
                         "Buchstaben auf, wie EUR oder USD.");
  }
  if (booking.day < 1 || booking.day > 31 || booking.month < 1 || booking.month > 12) {
    throw KneLayoutError("Das Buchungsdatum (Tag " + std::to_string(booking.day) + ", Monat " +
                         std::to_string(booking.month) + ") ist kein gültiges Datum.");
  }

  // Written in a local buffer and appended in one piece: with every field checked above the
  // record takes fewer than 160 bytes.
  char local[160];
  char* p = local;
  *p++ = booking.cents < 0 ? '-' : '+';
  p = WriteDecimal(p, Magnitude(booking.cents));
  if (!booking.postingKey.empty()) {
    *p++ = 'l';
    p = std::copy(booking.postingKey.begin(), booking.postingKey.end(), p);
  }
  *p++ = 'a';
  p = WriteDecimal(p, static_cast<uint64_t>(booking.contraAccount));
  char* const document = p + 1;
  char* const documentEnd = WriteFieldText(document, booking.documentNumber, kDocumentNumberMax);
  if (documentEnd != document && !(documentEnd - document == 1 && *document == '0')) {
    *p = kDocumentNumberLabel;
    p = documentEnd;
    *p++ = kTextEnd;
  }
  *p++ = 'd';
  p = WriteTwoDigits(p, booking.day);
  p = WriteTwoDigits(p, booking.month);
  *p++ = 'e';
  p = WriteDecimal(p, static_cast<uint64_t>(booking.account));
  char* const text = p + 1;
  char* const textEnd = WriteFieldText(text, booking.bookingText, kBookingTextMax);
  if (textEnd != text) {
    *p = kBookingTextLabel;
    p = textEnd;
    *p++ = kTextEnd;
  }
  *p++ = kCurrencyLabel;
  p = std::copy(booking.currency.begin(), booking.currency.end(), p);
  *p++ = kTextEnd;
  *p++ = 'y';
  out.append(local, p);
}

std::string BuildControlSumAndEndMark(int64_t totalCents) {
  std::string text;
  AppendControlSumAndEndMark(text, totalCents);
  return text;
}

void AppendControlSumAndEndMark(std::string& out, int64_t totalCents) {
  char text[kMaxDecimalDigits + 3];
  char* p = text;
  *p++ = totalCents < 0 ? 'w' : 'x';
  p = WriteDecimal(p, Magnitude(totalCents));
  *p++ = 'y';
  *p++ = 'z';
  out.append(text, p);
}

int64_t AmountToCents(double amount) {
  const double cents = std::round(std::fabs(amount) * 100.0);
  // 2^63 is the first magnitude int64 cannot hold; NaN fails the comparison too.
  if (!(cents < 9223372036854775808.0)) {
    throw KneLayoutError(AmountRefusal(""));
  }
  const auto magnitude = static_cast<int64_t>(cents);
  return amount < 0 ? -magnitude : magnitude;
}

namespace {

// What a sink is handed at a time: large enough that writing costs little per byte, small
// enough to stay in the processor's cache.
constexpr std::size_t kHandOverSize = 64 * kBlockSize;

}  // namespace

DataFileBuilder::DataFileBuilder(const KneHeader& header) : bytes_(BuildDataHeader(header)) {}

DataFileBuilder::DataFileBuilder(const KneHeader& header, bw::FileSink& sink) : DataFileBuilder(header) {
  sink_ = &sink;
  bytes_.reserve(kHandOverSize + kBlockSize);
}

void DataFileBuilder::AppendUnit(std::string_view unit) {
  if (finished_) throw std::logic_error("DataFileBuilder: unit after Finish");
  if (unit.size() > kMaxUnitSize) {
    throw KneLayoutError("Eine Buchung ist mit " + std::to_string(unit.size()) +
                         " Zeichen länger als die " + std::to_string(kMaxUnitSize) +
                         " Zeichen, die ein Block einer DATEV-Datei aufnehmen kann.");
  }
  const bool newBlock = used_ + unit.size() > kMaxUnitSize;
  const std::size_t end = handedOver_ + bytes_.size();
  const std::size_t start = newBlock ? end + (kBlockSize - used_) : end;
  // The block that ends up holding the unit must still be one a control file can count.
  if (start / kBlockSize + 1 > kMaxBlocks) {
    throw KneLayoutError("Die Datendatei würde mehr als " + std::to_string(kMaxBlocks) +
                         " Blöcke umfassen; bitte wählen Sie einen kürzeren Zeitraum.");
  }
  if (newBlock) {
    bytes_.append(kBlockSize - used_, '\0');
    used_ = 0;
    if (sink_ != nullptr && bytes_.size() >= kHandOverSize) HandOver();
  }
  bytes_ += unit;
  used_ += unit.size();
}

void DataFileBuilder::HandOver() {
  // The block being filled stays: its last bytes are not known yet.
  const std::size_t whole = bytes_.size() - used_;
  sink_->Write(std::string_view(bytes_.data(), whole));
  handedOver_ += whole;
  bytes_.erase(0, whole);
}

void DataFileBuilder::Complete() {
  if (taken_) throw std::logic_error("DataFileBuilder: the file was handed over");
  if (!finished_) {
    bytes_.append(kBlockSize - used_, '\0');
    used_ = 0;
    finished_ = true;
    blockCount_ = static_cast<uint32_t>((handedOver_ + bytes_.size()) / kBlockSize);
  }
}

void DataFileBuilder::Close() {
  if (sink_ == nullptr) throw std::logic_error("DataFileBuilder: no sink to close");
  Complete();
  HandOver();
}

std::string DataFileBuilder::Finish() {
  if (sink_ != nullptr) throw std::logic_error("DataFileBuilder: the file went to the sink");
  Complete();
  return bytes_;
}

std::string DataFileBuilder::Take() {
  if (sink_ != nullptr) throw std::logic_error("DataFileBuilder: the file went to the sink");
  Complete();
  taken_ = true;
  return std::move(bytes_);
}

uint32_t DataFileBuilder::BlockCount() const {
  if (finished_) return blockCount_;
  return static_cast<uint32_t>((handedOver_ + bytes_.size() + kBlockSize - 1) / kBlockSize);
}

}  // namespace kne
