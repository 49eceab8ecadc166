// The database library's table reader on any file, and back: a table it reads, written by the
// library and read again, gives the same records.
#include <string>
#include <string_view>
#include <vector>

#include "db/booking_schema.h"
#include "db/kartei/csv.h"
#include "db/kartei/database.h"
#include "fuzz/booking_database.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kartei::Database db = bw::fuzz::BookingDatabase();
  static const std::vector<kartei::ImportColumn> columns = bw::fuzz::BookingColumns(db);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::vector<std::string>> records;
  std::string error;
  if (!kartei::ReadCsv(bytes, db, columns, records, error)) {
    if (error.rfind("Zeile ", 0) != 0) bw::fuzz::Broken("a refusal names its line");
    return 0;
  }
  db.ReplaceRecords(records);
  const std::string written = kartei::WriteCsv(db);
  std::vector<std::vector<std::string>> again;
  if (!kartei::ReadCsv(written, db, columns, again, error)) bw::fuzz::Broken("a written table is read back");
  if (again != records) bw::fuzz::Broken("a written table reads as the records it was written from");
  return 0;
}
