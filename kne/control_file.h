#pragma once
// What the import takes from a control file "EV01": a volume record of 128 bytes followed by
// one or more file records of 128 bytes, each naming one data file of the delivery.
#include <cstddef>
#include <optional>
#include <vector>

#include "kne/booking_years.h"

namespace bw {

inline constexpr std::size_t kControlRecordLength = 128;
// Data file numbers have five digits, so no delivery names more data files than this.
inline constexpr std::size_t kMaxFileRecords = 99999;

struct FileRecord {
  int dataFileNumber = 0;  // the data file is "ED" and this number in five digits
  // Application number "13": master data (accounts, addresses, terms of payment ...), whose
  // records look like bookings to a booking decoder but are none.
  bool masterData = false;
  BookingYears years;  // from the period start and end
};

// Whether a control file of this length is read at all: the volume record and 1 to 99,999
// file records. Anything else is no control file.
bool IsControlFileLength(std::size_t length);

// The file records of a control file whose length passed IsControlFileLength. A control file
// of one file record is read as leniently as ever (not even its "V" is looked at); with
// several, each must begin with "V", otherwise nullopt.
// Numbers are read as the C library reads them (leading blanks, a sign, digits up to the
// first other character, none give 0); period dates carry out-of-range days and months over.
std::optional<std::vector<FileRecord>> ReadFileRecords(const unsigned char* bytes, std::size_t length);

}  // namespace bw
