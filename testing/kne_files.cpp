/*
 * Builds KNE control and data files for import tests. Put writes fixed-width fields into 128-byte
 * records of blanks; the control file is a blank volume record followed by file records; the data
 * file is a placeholder header plus booking records, padded with zero bytes to 256-byte blocks.
 */
#include "testing/kne_files.h"

namespace bw::testing {

namespace {

// value cut or padded with blanks to width, so that every field stays in its place.
void Put(std::string& bytes, std::size_t offset, std::size_t width, const std::string& value) {
  // For example, "12" in a width of 5 becomes "12" followed by three blanks, and "1234567" becomes
  // "12345".
  std::string field = value.substr(0, width);
  field.resize(width, ' ');
  bytes.replace(offset, width, field);
}

}  // namespace

std::string KneControlFile(const std::string& number, const std::string& start) {
  // The empty application and end values come out as blanks.
  return KneControlFileOf({KneFileRecord(number, "", start, "")});
}

std::string KneFileRecord(const std::string& number, const std::string& application, const std::string& start,
                          const std::string& end) {
  std::string bytes(128, ' ');
  bytes[0] = 'V';
  Put(bytes, 1, 5, number);
  Put(bytes, 6, 2, application);
  Put(bytes, 32, 6, start);
  Put(bytes, 38, 6, end);
  return bytes;
}

std::string KneControlFileOf(const std::vector<std::string>& fileRecords) {
  std::string bytes(128, ' ');
  // Each record follows the 128-byte volume record, so offset 1 of the first record is offset 129
  // of the file.
  for (const std::string& record : fileRecords) bytes += record;
  return bytes;
}

std::string KneDataFile(const std::string& records, std::size_t blocks) {
  std::string bytes(93, 'H');
  bytes += records;
  // With blocks 0 the size rounds up: 93 bytes plus 256 bytes of records is 349 bytes, which
  // becomes 512; a given block count can also cut the text short.
  bytes.resize(blocks ? blocks * 256 : (bytes.size() + 255) / 256 * 256, '\0');
  return bytes;
}

}  // namespace bw::testing
