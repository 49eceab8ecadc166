// The database library's selection on any text, over records with real, cut and missing
// dates.
#include <string>
#include <string_view>

#include "db/kartei/database.h"
#include "db/kartei/selection.h"
#include "fuzz/booking_database.h"
#include "fuzz/fuzz_target.h"

namespace {

// Six records whose field 0 holds ordinary dates, a leap day, an empty value, a nonexistent day
// and an overlong year.
kartei::Database WithRecords() {
  kartei::Database db = bw::fuzz::BookingDatabase();
  for (const char* date : {"03.03.2006", "31.12.2005", "29.02.2008", "", "31.02.2006", "1.1.99999999999"}) {
    const kartei::RecordId id = db.AddRecord();
    db.SetValue(0, id, date);
  }
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once per process and const, so every input is matched against the same records.
  static const kartei::Database db = WithRecords();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto selection = kartei::ParseSelection(text, db, error);
  if (!selection) {
    if (error.empty()) bw::fuzz::Broken("a refused selection says why");
    return 0;
  }
  // Matches runs on every record for each parsed selection, so a crash while matching is found
  // even where no rule is checked.
  for (kartei::RecordId id : db.Records(kartei::ListOrder::Insertion)) {
    const bool matches = kartei::Matches(*selection, db, id);
    if (selection->terms.empty() && !matches) bw::fuzz::Broken("no term selects every record");
  }
  return 0;
}
