// The export in the DATEV-Format on the real database library, where a working database of the
// size a batch cannot hold is quick to fill.
#include <gtest/gtest.h>

#include "db/booking_schema.h"
#include "extf/batch_export_run.h"
#include "testing/memory_profile.h"
#include "testing/real_kartei.h"
#include "testing/scripted_user.h"
#include "testing/temp_dir.h"

namespace bw {
namespace {

class BatchRealLibraryTest : public testing::RealKarteiTest {
protected:
  testing::TempDir dir;
  testing::MemoryProfile profile;
  testing::ScriptedUser user;
};

TEST_F(BatchRealLibraryTest, MoreBookingsThanABatchHoldsAreRefused) {
  profile.Set("DATEV", "BERATERNUMMER", "1001");
  const BookingFields booking = {"02.01.2024", "", "", "1.00", "1200", "8400"};
  for (int i = 0; i < 100000; ++i) AddBooking(state.databaseLibrary, state.workingDatabase, booking);
  user.ExpectExportSheet()
      .ExpectFolder(dir.Folder())
      .ExpectMessage("Im Zeitraum liegen 100000 Buchungen; ein Buchungsstapel nimmt h\xF6" "chstens 99999 auf. Bitte "
                     "w\xE4hlen Sie auf der Seite \x84" "Auswertungszeitraum festlegen\x93 einen k\xFCrzeren Zeitraum.");
  ConversionContext context{user, profile, state, '.', 2024};
  EXPECT_EQ(RunExtfExport(context), RunOutcome::Failed);
  EXPECT_TRUE(dir.List().empty());
}

}  // namespace
}  // namespace bw
