#include "kne/booking_decoder.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "db/booking_schema.h"
#include "kne/datev_charset.h"

namespace bw {

namespace {

constexpr unsigned char kEndOfText = 0x1C;

class Cursor {
public:
  Cursor(const unsigned char* data, std::size_t length, std::size_t position)
      : data_(data), length_(length), position_(position < length ? position : length) {}

  bool AtEnd() const { return position_ >= length_; }
  unsigned char Peek() const { return data_[position_]; }
  unsigned char Take() { return data_[position_++]; }
  void Skip() {
    if (!AtEnd()) ++position_;
  }
  void SkipFilling() {
    while (!AtEnd() && data_[position_] == 0x00) ++position_;
  }

  std::size_t Position() const { return position_; }

  // The longest run of "0" to "9"; the byte after it stays unread. 0x00 inside the run is the
  // filling of a block end that the record crosses: it is passed over and the run goes on.
  std::string Digits() {
    std::string digits;
    for (;;) {
      const std::size_t begin = position_;
      while (!AtEnd() && data_[position_] >= '0' && data_[position_] <= '9') ++position_;
      digits.append(reinterpret_cast<const char*>(data_ + begin), position_ - begin);
      if (AtEnd() || data_[position_] != 0x00) return digits;
      SkipFilling();
    }
  }

  // The bytes up to the next 0x1C, which is consumed; without one, up to the end. 0x00 is
  // filling here as well and no part of the text.
  std::string Text() {
    std::string text;
    for (;;) {
      const std::size_t begin = position_;
      while (!AtEnd() && data_[position_] != kEndOfText && data_[position_] != 0x00) ++position_;
      text.append(reinterpret_cast<const char*>(data_ + begin), position_ - begin);
      if (AtEnd()) return text;
      if (Take() == kEndOfText) return text;
    }
  }

private:
  const unsigned char* data_;
  std::size_t length_;
  std::size_t position_;
};

// "%.02f" of the cents times 0.01, without the C library's locale: the database expects "."
// as decimal point whatever the process's numeric locale is.
// Empty when the digits are too many for a double: no amount can be made of them.
std::string FormatAmount(const std::string& digits) {
  const double value = digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr) * 0.01;
  if (!std::isfinite(value)) return {};
  char text[400];  // the widest double in fixed notation has 309 digits before the point
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return std::string(text, result.ptr);
}

// Day and month as the record writes them, completed with the year of that month: 0303
// becomes 03.03.2006, a one-digit day (303) 3.03.2006.
std::string FormatDate(std::string digits, const BookingYears& years) {
  const std::size_t first = digits.size() == 3 ? 1 : 2;
  int year = years.startYear;
  if (first < digits.size()) {
    int month = 0;
    for (char digit : digits.substr(first, 2)) month = month * 10 + (digit - '0');
    year = years.YearOfMonth(month);
  }
  for (std::size_t position : {first, first + 3}) {
    if (position >= digits.size()) {
      digits += '.';
    } else {
      digits.insert(position, 1, '.');
    }
  }
  return digits + std::to_string(year);
}

// A text field as the program keeps it, in Windows-1252.
std::string TextField(Cursor& cursor) { return DatevTextToWindows1252(cursor.Text()); }

void AddBooking(ProcessState& state, const std::array<std::string, kBookingFieldCount>& fields) {
  const DatabaseLibrary& library = state.databaseLibrary;
  const KARTEI_RECORD record = library.AddRecord(state.workingDatabase, KARTEI_ROOT_CATEGORY, 0, 0, 0, -1, 1, 0);
  for (int32_t field = 0; field < kBookingFieldCount; ++field) {
    library.SetData(state.workingDatabase, field, fields[field].c_str(), record, 0, 0, 0);
  }
  state.importedRecords.push_back(record);
}

enum class RecordEnd { Complete, Stop };

// Reads one booking record from the sign byte to its "y".
RecordEnd ReadRecord(Cursor& cursor, const BookingYears& years, std::array<std::string, kBookingFieldCount>& fields) {
  if (cursor.AtEnd()) return RecordEnd::Stop;
  const bool positive = cursor.Take() == '+';
  fields[kFieldBetrag] = FormatAmount(cursor.Digits());
  // An amount beyond any number is read as a byte the decoder cannot place.
  if (fields[kFieldBetrag].empty()) return RecordEnd::Stop;
  const int32_t debit = positive ? kFieldSollKonto : kFieldHabenKonto;
  const int32_t credit = positive ? kFieldHabenKonto : kFieldSollKonto;

  while (!cursor.AtEnd()) {
    const unsigned char label = cursor.Take();
    switch (label) {
      case 0x00:
        break;
      case 'e':
        fields[debit] = cursor.Digits();
        break;
      case 'a':
        fields[credit] = cursor.Digits();
        break;
      case 'd':
        fields[kFieldDatum] = FormatDate(cursor.Digits(), years);
        break;
      case 'l': {
        std::string key = cursor.Digits();
        if (key.size() == 1) fields[kFieldDatevSchluessel] = key;
        break;
      }
      case 'h': case 'j': case 'k': case 'm': case 'n':
        cursor.Digits();
        break;
      case 0xBD:
        fields[kFieldBelegnummer] = TextField(cursor);
        break;
      case 0xBE:
        fields[kFieldBelegnummer2] = TextField(cursor);
        break;
      case 0x1E:
        fields[kFieldBuchungstext] = TextField(cursor);
        break;
      case 0xB3:
        fields[kFieldWaehrung] = TextField(cursor);
        break;
      case 0xBB:
        fields[kFieldKostenstelle1] = TextField(cursor);
        break;
      case 0xBC:
        fields[kFieldKostenstelle2] = TextField(cursor);
        break;
      case 0xB4: case 0xB7: case 0xBA:
        cursor.Text();
        break;
      case 0xB8:
        cursor.Text();
        cursor.Skip();
        break;
      case 'y':
        return RecordEnd::Complete;
      default:
        return RecordEnd::Stop;
    }
  }
  return RecordEnd::Stop;
}

}  // namespace

std::size_t FirstBookingOffset(const unsigned char* data, std::size_t length) {
  constexpr std::size_t kVersionRecord = 80;
  if (length <= kVersionRecord || data[kVersionRecord] != 0xB5) return kFirstBookingOffset;
  Cursor cursor(data, length, kVersionRecord + 1);
  cursor.Text();
  if (!cursor.AtEnd() && cursor.Peek() == 'y') cursor.Skip();
  return cursor.Position();
}

std::size_t DecodeBookings(ProcessState& state, const unsigned char* data, std::size_t length, std::size_t start,
                           const BookingYears& years) {
  Cursor cursor(data, length, start);
  std::size_t added = 0;
  for (;;) {
    cursor.SkipFilling();
    if (cursor.AtEnd() || cursor.Peek() == 'x' || cursor.Peek() == 'w') break;
    std::array<std::string, kBookingFieldCount> fields;
    if (ReadRecord(cursor, years, fields) != RecordEnd::Complete) break;
    AddBooking(state, fields);
    ++added;
  }
  return added;
}

bool DecodeBookingData(ProcessState& state, const unsigned char* data, std::size_t length, std::size_t start,
                       int bookingYear, UserInterface& ui) {
  if (DecodeBookings(state, data, length, start, BookingYears::Single(bookingYear)) == 0) {
    ShowStandardMessage(ui, kNoBookingsFound);
    return false;
  }
  return true;
}

}  // namespace bw
