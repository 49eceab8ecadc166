#pragma once
// Small KNE files for tests of the import: only the bytes the reader looks at are set.
#include <cstddef>
#include <string>

namespace bw::testing {

// A control file of blanks with "V", the data file number (offset 129, 5 characters, as
// given) and the period start (offset 160, DDMMYY) of the file record.
std::string KneControlFile(const std::string& number = "00001", const std::string& start = "010106");

// A data file: 93 bytes standing for the header and version records, the booking records as
// given, then 0x00 up to a whole number of 256-byte blocks (or exactly blocks blocks).
std::string KneDataFile(const std::string& records, std::size_t blocks = 0);

}  // namespace bw::testing
