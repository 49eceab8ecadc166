#pragma once
// Turns the booking records of a KNE data file into bookings of the working database.
#include <cstddef>
#include <vector>

#include "core/user_interface.h"
#include "kne/conversion_context.h"

namespace bw {

// Offset of the first booking record: the data header and version records come before it.
inline constexpr std::size_t kFirstBookingOffset = 93;

// Decodes the booking records from start on, adds one record per complete booking to the
// working database of state and appends its identifier to state.importedRecords (-1 for each
// booking decoded while the library is not bound). Stops at the control
// sum ("x" or "w"), at the end of the data or at the first byte it cannot place; never reads
// at or past data + length. Leading 0x00 filling and a control sum are recognised before the
// first record too, so a file whose first booking opens the second block, or one that holds
// no booking at all, is read as it was written. Every year comes from bookingYear.
// True when this call added at least one booking; otherwise it shows
// "Es wurden keine Buchungen gefunden." and gives false.
bool DecodeBookingData(ProcessState& state, const unsigned char* data, std::size_t length, std::size_t start,
                       int bookingYear, UserInterface& ui);

}  // namespace bw
