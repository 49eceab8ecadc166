// The booking decoder on any data file, adding to the real library's working database.
#include <string>

#include "db/booking_schema.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/quiet_user.h"
#include "kne/booking_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static so the library is bound once per process; each input then empties the data and the
  // imported list, so bookings from earlier inputs never count.
  static bw::ProcessState state;
  if (!state.workingDatabase) state.workingDatabase = bw::StartWorkingDatabase(state.databaseLibrary);
  if (!state.workingDatabase) bw::fuzz::Broken("the database library beside the target is bound");
  state.databaseLibrary.EmptyData(state.workingDatabase, 1);
  state.importedRecords.clear();
  bw::fuzz::QuietUser user;
  const bool added = bw::DecodeBookingData(state, data, size, bw::kFirstBookingOffset, 2006, user);
  // Equal values mean the result and the imported list disagree.
  if (added == state.importedRecords.empty()) bw::fuzz::Broken("true exactly when bookings were added");
  // A failed decode must show kNoBookingsFound exactly once.
  if (!added && user.messages != 1) bw::fuzz::Broken("no booking is said once");
  return 0;
}
