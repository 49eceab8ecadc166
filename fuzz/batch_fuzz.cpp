// The reader of batches in the DATEV-Format on any file: it reads the batch or refuses it
// naming a line, and what it reads is a year's bookings with a date each.
#include <string_view>

#include "db/booking_schema.h"
#include "extf/batch_reader.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  extf::BatchContents contents;
  if (const auto refusal = extf::ReadBatch(bytes, contents)) {
    if (refusal->rfind("Zeile ", 0) != 0) bw::fuzz::Broken("a refusal names its line");
    if (!contents.bookings.empty()) bw::fuzz::Broken("a refused batch hands out no booking");
    return 0;
  }
  for (const bw::BookingFields& booking : contents.bookings) {
    if (booking[bw::kFieldDatum].empty()) bw::fuzz::Broken("a booking read has its date");
  }
  return 0;
}
