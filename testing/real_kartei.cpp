#include "testing/real_kartei.h"

#include "db/booking_schema.h"
#include "db/database_library.h"

namespace bw::testing {

bool BindRealLibrary() {
  if (!databaseLibrary.loaded) StartWorkingDatabase();
  return databaseLibrary.loaded && workingDatabase;
}

void RealKarteiTest::SetUp() {
  ASSERT_TRUE(BindRealLibrary()) << "the database library beside the test program could not be bound";
  databaseLibrary.fn.KARTEI_EmptyData(workingDatabase, 1);
}

}  // namespace bw::testing
