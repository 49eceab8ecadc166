#pragma once
// The byte layout of the KNE interchange files: the 256-byte control file "EV01" and the
// data file "ED00001" of 256-byte blocks. Plain values in, exact bytes out; a value the
// layout cannot carry is refused with KneLayoutError, never widened or shifted.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/file_sink.h"
#include "util/calendar.h"

namespace kne {

inline constexpr std::size_t kControlFileSize = 256;
inline constexpr std::size_t kBlockSize = 256;
inline constexpr std::size_t kHeaderAndVersionSize = 93;  // data header + version record
inline constexpr std::size_t kMaxUnitSize = 250;
inline constexpr std::size_t kMaxBlocks = 99999;
inline constexpr const char* kVersionString = "1,4,4,-TVK";
// The widest values the fields of a booking record hold: the amount has ten digits of cents,
// account and contra account nine digits, the posting key two.
inline constexpr int64_t kMaxAmountCents = 9999999999;
inline constexpr int64_t kMaxAccount = 999999999;
inline constexpr std::size_t kMaxPostingKeyDigits = 2;

// A refusal; what() is a German sentence the runs show to the user as it is.
class KneLayoutError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The values both file headers carry.
struct KneHeader {
  uint32_t datentraegernummer = 1;  // 0 to 999
  uint32_t beraternummer = 1;       // 1 to 9999999
  std::string beratername;          // cut to 9
  uint32_t mandantennummer = 1;     // 1 to 99999
  uint32_t abrechnungsnummer = 1;   // 1 to 9999
  std::string dfvKennzeichen;       // cut to 2
  CalendarDate periodStart;         // year 2000 to 2099
  CalendarDate periodEnd;           // year 2000 to 2099
};

// One booking as the data file writes it. Texts are already cleaned and cut by the caller.
struct KneBooking {
  int64_t cents = 0;            // signed amount in whole cents
  std::string postingKey;       // "l" field, left out when empty
  int64_t contraAccount = 0;    // "a"
  std::string documentNumber;   // 0xBD field, left out when empty or "0"
  int day = 1;                  // "d" day and month
  int month = 1;
  int64_t account = 0;          // "e"
  std::string bookingText;      // 0x1E field, left out when empty
  std::string currency = "EUR";  // 0xB3 field: three capital letters
};

// Throws KneLayoutError for a header value outside its range, and for a period date whose
// year lies outside 2000-2099 or whose day or month is not 1-31 or 1-12. Advisor name and DFV
// mark are cut and padded; they are not checked.
void ValidateHeader(const KneHeader& header);
// The 256 bytes of "EV01": volume record and file record with the data file's block count.
std::string BuildControlFile(const KneHeader& header, uint32_t blockCount);
// The 93 bytes that open the data file: data header record and version record.
std::string BuildDataHeader(const KneHeader& header);
// Text fields lose every control byte (below 0x20, 0x7F) and label byte (0xB3, 0xB5, 0xBD)
// before they are cut to 12 and 30 bytes: a reader finds the end of a text by its 0x1C. Throws
// KneLayoutError, naming the limit, for a value its field cannot hold: an amount beyond
// 99,999,999.99, a posting key that is not one or two digits (a reader takes it as a digit
// run), an account or contra account that is negative or has more than nine digits, a
// currency that is not three capital letters, a day or month outside 1-31 and 1-12.
std::string BuildBookingRecord(const KneBooking& booking);
// The same, appended to out: the export builds every unit in one buffer it keeps.
void AppendBookingRecord(std::string& out, const KneBooking& booking);
// "x" or "w", the absolute total in cents, "y"; then the end mark "z".
std::string BuildControlSumAndEndMark(int64_t totalCents);
void AppendControlSumAndEndMark(std::string& out, int64_t totalCents);
// The amount in cents: |amount| * 100 rounded half away from zero, sign kept. Throws
// KneLayoutError (the amount field's limit) for an amount that is not finite or whose cents do
// not fit 64 bits.
int64_t AmountToCents(double amount);

// Writes the data file front to back by the block rule: a unit never crosses a block
// boundary; a unit that would bring the count of used bytes past 250 starts a new block.
// The file is kept whole (Finish, Take) or handed to a sink block by block as it grows (Close).
class DataFileBuilder {
public:
  explicit DataFileBuilder(const KneHeader& header);
  // Hands the file to the sink as it grows, in pieces of whole blocks; Close hands over the rest.
  DataFileBuilder(const KneHeader& header, bw::FileSink& sink);
  // Throws KneLayoutError for a unit of more than 250 bytes or past the 99,999th block.
  void AppendUnit(std::string_view unit);
  // Fills the last block with 0x00 and returns the whole file.
  std::string Finish();
  // Finish, handing the file over instead of copying it; the builder is done with then.
  std::string Take();
  // Fills the last block with 0x00 and hands the rest of the file to the sink.
  void Close();
  uint32_t BlockCount() const;
  std::size_t UsedInBlock() const { return used_; }

private:
  void Complete();
  // Hands the blocks before the one being filled to the sink.
  void HandOver();

  bw::FileSink* sink_ = nullptr;
  std::size_t handedOver_ = 0;  // bytes of the file given to the sink
  std::string bytes_;           // the rest of the file
  std::size_t used_ = kHeaderAndVersionSize;
  bool finished_ = false;
  bool taken_ = false;
  uint32_t blockCount_ = 0;
};

}  // namespace kne
