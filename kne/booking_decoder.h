#pragma once
// Turns the booking records of a KNE data file into bookings of the working database.
#include <cstddef>
#include <vector>

#include "core/user_interface.h"
#include "kne/booking_years.h"
#include "kne/conversion_context.h"

namespace bw {

inline constexpr const char* kNoBookingsFound = "Es wurden keine Buchungen gefunden.";

// Offset of the first booking record in the program's own data files: the data header and
// version records come before it.
inline constexpr std::size_t kFirstBookingOffset = 93;

// Where the first booking record of a data file starts: right after the version record (0xB5
// at byte 80, its text up to 0x1C, then "y"), however long the version text is; in a file
// without 0xB5 at byte 80 at kFirstBookingOffset.
std::size_t FirstBookingOffset(const unsigned char* data, std::size_t length);

// Where decoding a data file ended.
struct DecodeEnd {
  bool atControlSum = false;    // at "x" or "w": the file was read to its end
  std::size_t bookingsEnd = 0;  // the offset just after the last booking record taken
  std::size_t stoppedAt = 0;    // the byte it stopped at; the data's length when it ran out
};

// Decodes the booking records from start on, adds one record per complete booking to the
// working database of state and appends its identifier to state.importedRecords (-1 for each
// booking decoded while the library is not bound). Stops at the control sum ("x" or "w"), at
// the end of the data or at the first byte it cannot place; never reads at or past
// data + length. 0x00 is filling wherever a record crosses a block end (between fields, inside
// a digit run or a text) and is passed over. Leading filling and a control sum are recognised
// before the first record too, so a file whose first booking opens the second block, or one
// that holds no booking at all, is read as it was written. Text fields come in DATEV's
// character set and are kept in Windows-1252. Gives the number of bookings added and, with
// end, where it stopped; shows nothing.
std::size_t DecodeBookings(ProcessState& state, const unsigned char* data, std::size_t length, std::size_t start,
                           const BookingYears& years, DecodeEnd* end = nullptr);

// DecodeBookings for a data file whose bookings all lie in bookingYear. True when this call
// added at least one booking; otherwise it shows kNoBookingsFound and gives false.
bool DecodeBookingData(ProcessState& state, const unsigned char* data, std::size_t length, std::size_t start,
                       int bookingYear, UserInterface& ui);

}  // namespace bw
