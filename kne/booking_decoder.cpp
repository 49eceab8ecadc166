#include "kne/booking_decoder.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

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
  // The view stays valid until the next Digits or Text.
  std::string_view Digits() {
    return Run([](unsigned char byte) { return byte >= '0' && byte <= '9'; }, false);
  }

  // The bytes up to the next 0x1C, which is consumed; without one, up to the end. 0x00 is
  // filling here as well and no part of the text.
  std::string_view Text() {
    return Run([](unsigned char byte) { return byte != kEndOfText && byte != 0x00; }, true);
  }

private:
  // A run of bytes that belong to it, read straight from the data; only a run that filling
  // interrupts is joined in the cursor's own buffer.
  template <typename Belongs>
  std::string_view Run(Belongs belongs, bool consumeEnd) {
    std::size_t begin = position_;
    while (!AtEnd() && belongs(data_[position_])) ++position_;
    if (AtEnd() || data_[position_] != 0x00) {
      const std::string_view run(reinterpret_cast<const char*>(data_ + begin), position_ - begin);
      if (consumeEnd) Skip();
      return run;
    }
    joined_.assign(reinterpret_cast<const char*>(data_ + begin), position_ - begin);
    for (;;) {
      SkipFilling();
      begin = position_;
      while (!AtEnd() && belongs(data_[position_])) ++position_;
      joined_.append(reinterpret_cast<const char*>(data_ + begin), position_ - begin);
      if (AtEnd() || data_[position_] != 0x00) break;
    }
    if (consumeEnd) Skip();
    return joined_;
  }

  const unsigned char* data_;
  std::size_t length_;
  std::size_t position_;
  std::string joined_;
};

// "%.02f" of the cents times 0.01, without the C library's locale: the database expects "."
// as decimal point whatever the process's numeric locale is. Up to 15 digits the double holds
// the cents so closely that the two decimals are the cents' own last two digits; more digits
// go the way of the double. False when the digits are too many for a double: no amount can be
// made of them.
bool FormatAmount(std::string_view digits, std::string& amount) {
  std::string_view significant = digits;
  while (!significant.empty() && significant.front() == '0') significant.remove_prefix(1);
  amount.clear();
  if (significant.size() <= 15) {
    amount.append(significant.size() > 2 ? significant.substr(0, significant.size() - 2) : std::string_view("0"));
    amount += '.';
    if (significant.size() < 2) amount.append(2 - significant.size(), '0');
    amount.append(significant.size() > 2 ? significant.substr(significant.size() - 2) : significant);
    return true;
  }
  const double value = std::strtod(std::string(significant).c_str(), nullptr) * 0.01;
  if (!std::isfinite(value)) return false;
  char text[400];  // the widest double in fixed notation has 309 digits before the point
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  amount.assign(text, result.ptr);
  return true;
}

// Day and month as the record writes them, completed with the year of that month: 0303
// becomes 03.03.2006, a one-digit day (303) 3.03.2006.
void FormatDate(std::string_view digits, const BookingYears& years, std::string& date) {
  date.assign(digits);
  const std::size_t first = digits.size() == 3 ? 1 : 2;
  int year = years.startYear;
  if (first < digits.size()) {
    int month = 0;
    for (char digit : digits.substr(first, 2)) month = month * 10 + (digit - '0');
    year = years.YearOfMonth(month);
  }
  for (std::size_t position : {first, first + 3}) {
    if (position >= date.size()) {
      date += '.';
    } else {
      date.insert(position, 1, '.');
    }
  }
  char text[16];
  const auto result = std::to_chars(text, text + sizeof text, year);
  date.append(text, result.ptr);
}

// A text field as the program keeps it, in Windows-1252.
void ReadTextField(Cursor& cursor, std::string& field) {
  field.assign(cursor.Text());
  DatevTextToWindows1252(field);
}

void AddBooking(ProcessState& state, const BookingFields& fields) {
  state.importedRecords.push_back(bw::AddBooking(state.databaseLibrary, state.workingDatabase, fields));
}

enum class RecordEnd { Complete, Stop };

// Reads one booking record from the sign byte to its "y". On Stop, stop is the byte it could
// not place, or the data's length when the record runs past the end.
RecordEnd ReadRecord(Cursor& cursor, const BookingYears& years, BookingFields& fields, std::size_t& stop) {
  for (std::string& field : fields) field.clear();
  const std::size_t amountAt = cursor.Position();
  if (cursor.AtEnd()) {
    stop = amountAt;
    return RecordEnd::Stop;
  }
  const bool positive = cursor.Take() == '+';
  // An amount beyond any number is read as a byte the decoder cannot place.
  if (!FormatAmount(cursor.Digits(), fields[kFieldBetrag])) {
    stop = amountAt;
    return RecordEnd::Stop;
  }
  const int32_t debit = positive ? kFieldSollKonto : kFieldHabenKonto;
  const int32_t credit = positive ? kFieldHabenKonto : kFieldSollKonto;

  while (!cursor.AtEnd()) {
    const unsigned char label = cursor.Take();
    switch (label) {
      case 0x00:
        break;
      case 'e':
        fields[debit].assign(cursor.Digits());
        break;
      case 'a':
        fields[credit].assign(cursor.Digits());
        break;
      case 'd':
        FormatDate(cursor.Digits(), years, fields[kFieldDatum]);
        break;
      case 'l': {
        const std::string_view key = cursor.Digits();
        if (key.size() == 1) fields[kFieldDatevSchluessel].assign(key);
        break;
      }
      case 'h': case 'j': case 'k': case 'm': case 'n':
        cursor.Digits();
        break;
      case 0xBD:
        ReadTextField(cursor, fields[kFieldBelegnummer]);
        break;
      case 0xBE:
        ReadTextField(cursor, fields[kFieldBelegnummer2]);
        break;
      case 0x1E:
        ReadTextField(cursor, fields[kFieldBuchungstext]);
        break;
      case 0xB3:
        ReadTextField(cursor, fields[kFieldWaehrung]);
        break;
      case 0xBB:
        ReadTextField(cursor, fields[kFieldKostenstelle1]);
        break;
      case 0xBC:
        ReadTextField(cursor, fields[kFieldKostenstelle2]);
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
        stop = cursor.Position() - 1;
        return RecordEnd::Stop;
    }
  }
  stop = cursor.Position();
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
                           const BookingYears& years, DecodeEnd* end) {
  Cursor cursor(data, length, start);
  DecodeEnd reached{false, cursor.Position(), cursor.Position()};
  std::size_t added = 0;
  BookingFields fields;
  for (;;) {
    cursor.SkipFilling();
    reached.stoppedAt = cursor.Position();
    if (cursor.AtEnd()) break;
    if (cursor.Peek() == 'x' || cursor.Peek() == 'w') {
      reached.atControlSum = true;
      break;
    }
    if (ReadRecord(cursor, years, fields, reached.stoppedAt) != RecordEnd::Complete) break;
    AddBooking(state, fields);
    ++added;
    reached.bookingsEnd = cursor.Position();
  }
  if (end) *end = reached;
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
