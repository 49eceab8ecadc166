/*
 * Keeps one process-wide state on the real database library and gives a fixture that resets it
 * before each test. RealLibraryState creates the working database when it is first used.
 * BindRealLibrary reports whether both the binding and the database exist. SetUp empties the data
 * and resets the chosen period, folders and records. AllBookings reads the fields of every record
 * through the library's child list.
 */
#include "testing/real_kartei.h"

#include "db/booking_schema.h"

namespace bw::testing {

ProcessState& RealLibraryState() {
  static ProcessState state;
  // The check runs on every call, so a database that failed to start is tried again on the next
  // call rather than left missing.
  if (!state.workingDatabase) state.workingDatabase = StartWorkingDatabase(state.databaseLibrary);
  return state;
}

bool BindRealLibrary() {
  const ProcessState& state = RealLibraryState();
  return state.databaseLibrary.loaded() && state.workingDatabase;
}

void RealKarteiTest::SetUp() {
  ASSERT_TRUE(BindRealLibrary()) << "the database library beside the test program could not be bound";
  state.databaseLibrary.EmptyData(state.workingDatabase, 1);
  state.evaluationPeriod = EvaluationPeriod{};
  state.exportFolder.clear();
  state.storedImportPath = "EV01";
  state.batchExportFolder.clear();
  state.storedBatchPath.clear();
  state.importedRecords.clear();
}

std::vector<std::vector<std::string>> RealKarteiTest::AllBookings() {
  const DatabaseLibrary& library = state.databaseLibrary;
  ChildList list(library);
  EXPECT_NE(library.GetCategoryChildList(state.workingDatabase, KARTEI_ROOT_CATEGORY, 0, 0, 1, 0, &list.count,
                                         &list.list, 2, "", 0),
            0);
  std::vector<std::vector<std::string>> all;
  for (int32_t i = 0; i < list.count; ++i) {
    std::vector<std::string> values;
    for (int32_t field = 0; field < kBookingFieldCount; ++field) {
      const char* text = library.GetData(state.workingDatabase, field, list.list[i], field == 0 ? 0 : 1, 0);
      values.push_back(text ? text : "");
    }
    all.push_back(values);
  }
  return all;
}

}  // namespace bw::testing
