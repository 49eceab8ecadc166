#include "testing/kne_files.h"

namespace bw::testing {

std::string KneControlFile(const std::string& number, const std::string& start) {
  std::string bytes(256, ' ');
  bytes[128] = 'V';
  bytes.replace(129, 5, number.substr(0, 5));
  bytes.replace(160, 6, start.substr(0, 6));
  return bytes;
}

std::string KneDataFile(const std::string& records, std::size_t blocks) {
  std::string bytes(93, 'H');
  bytes += records;
  bytes.resize(blocks ? blocks * 256 : (bytes.size() + 255) / 256 * 256, '\0');
  return bytes;
}

}  // namespace bw::testing
