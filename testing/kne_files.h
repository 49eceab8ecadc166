#pragma once
// Small KNE files for tests of the import: only the bytes the reader looks at are set.
#include <cstddef>
#include <string>
#include <vector>

namespace bw::testing {

// A control file of blanks with "V", the data file number (offset 129, 5 characters, as
// given) and the period start (offset 160, DDMMYY) of the file record.
std::string KneControlFile(const std::string& number = "00001", const std::string& start = "010106");

// One file record of 128 bytes: "V", the data file number (offset 1), the application number
// (offset 6, "11" bookings, "13" master data), period start and end (offsets 32 and 38,
// DDMMYY); blanks elsewhere. Each value is cut or padded with blanks to its width.
std::string KneFileRecord(const std::string& number, const std::string& application = "11",
                          const std::string& start = "010106", const std::string& end = "311206");

// A control file: a volume record of blanks, then the file records.
std::string KneControlFileOf(const std::vector<std::string>& fileRecords);

// A data file: 93 bytes standing for the header and version records, the booking records as
// given, then 0x00 up to a whole number of 256-byte blocks (or exactly blocks blocks).
std::string KneDataFile(const std::string& records, std::size_t blocks = 0);

}  // namespace bw::testing
