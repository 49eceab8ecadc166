#include "db/database_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

// Test libraries are built beside the test programs, named as the platform names libraries.
std::string LibraryFile(const std::string& stem) {
#if defined(_WIN32)
  return stem + ".dll";
#else
  return "lib" + stem + ".so";
#endif
}

std::vector<void*> Slots(const DatabaseLibrary& library) {
  return std::vector<void*>(library.slots, library.slots + kKarteiFunctionCount);
}

TEST(DatabaseLibrary, StartsUnboundWithEveryWordZero) {
  DatabaseLibrary library;
  EXPECT_EQ(library.module, nullptr);
  EXPECT_EQ(library.loaded, 0);
  for (int i = 0; i < kKarteiFunctionCount; ++i) {
    SCOPED_TRACE(kKarteiFunctionNames[i]);
    EXPECT_EQ(library.slots[i], nullptr);
  }
}

TEST(DatabaseLibrary, NamesFollowTheListOrder) {
  EXPECT_STREQ(kKarteiFunctionNames[0], "KARTEI_SetApplicationName");
  EXPECT_STREQ(kKarteiFunctionNames[2], "KARTEI_SetPathMapper");
  EXPECT_STREQ(kKarteiFunctionNames[5], "KARTEI_OpenDB");
  EXPECT_STREQ(kKarteiFunctionNames[12], "KARTEI_AddField");
  EXPECT_STREQ(kKarteiFunctionNames[31], "KARTEI_Seek");
  EXPECT_STREQ(kKarteiFunctionNames[45], "KARTEI_Import");
  EXPECT_STREQ(kKarteiFunctionNames[53], "KARTEI_GetLastErrorString");
  EXPECT_STREQ(kKarteiFunctionNames[83], "KARTEI_HasSameDataFields");
  for (int i = 0; i < kKarteiFunctionCount; ++i) {
    for (int j = i + 1; j < kKarteiFunctionCount; ++j) {
      EXPECT_STRNE(kKarteiFunctionNames[i], kKarteiFunctionNames[j]);
    }
  }
}

TEST(DatabaseLibrary, BindsTheRealLibraryCompletely) {
  DatabaseLibrary library;
  library.Load();
  ASSERT_NE(library.module, nullptr);
  EXPECT_EQ(library.loaded, 1);
  for (int i = 0; i < kKarteiFunctionCount; ++i) {
    SCOPED_TRACE(kKarteiFunctionNames[i]);
    EXPECT_NE(library.slots[i], nullptr);
  }
  // The typed members are the slots of their list position.
  EXPECT_EQ(reinterpret_cast<void*>(library.fn.KARTEI_OpenDB), library.slots[5]);
  EXPECT_EQ(reinterpret_cast<void*>(library.fn.KARTEI_GetLastErrorString), library.slots[53]);
}

TEST(DatabaseLibrary, SecondLoadChangesNothing) {
  DatabaseLibrary library;
  library.Load();
  ASSERT_EQ(library.loaded, 1);
  void* const module = library.module;
  const std::vector<void*> before = Slots(library);
  library.Load();
  library.LoadFrom(LibraryFile("kartei_lacks_last").c_str());
  EXPECT_EQ(library.module, module);
  EXPECT_EQ(library.loaded, 1);
  EXPECT_EQ(Slots(library), before);
}

TEST(DatabaseLibrary, MissingLibraryLeavesItUnbound) {
  DatabaseLibrary library;
  library.LoadFrom(LibraryFile("kartei_not_there").c_str());
  EXPECT_EQ(library.module, nullptr);
  EXPECT_EQ(library.loaded, 0);
  EXPECT_EQ(Slots(library), std::vector<void*>(kKarteiFunctionCount, nullptr));
}

TEST(DatabaseLibrary, LookupStopsAtTheFirstMissingName) {
  DatabaseLibrary library;
  library.LoadFrom(LibraryFile("kartei_lacks_backup").c_str());
  ASSERT_NE(library.module, nullptr);
  EXPECT_EQ(library.loaded, 0);
  // KARTEI_Backup is the fifth name: the four before it are found, nothing after it is set.
  for (int i = 0; i < kKarteiFunctionCount; ++i) {
    SCOPED_TRACE(kKarteiFunctionNames[i]);
    EXPECT_EQ(library.slots[i] != nullptr, i < 4);
  }
}

TEST(DatabaseLibrary, LastNameMissingStillLeavesItUnbound) {
  DatabaseLibrary library;
  library.LoadFrom(LibraryFile("kartei_lacks_last").c_str());
  ASSERT_NE(library.module, nullptr);
  EXPECT_EQ(library.loaded, 0);
  for (int i = 0; i < kKarteiFunctionCount - 1; ++i) EXPECT_NE(library.slots[i], nullptr) << kKarteiFunctionNames[i];
  EXPECT_EQ(library.slots[kKarteiFunctionCount - 1], nullptr);
}

TEST(DatabaseLibrary, UnboundDataCallsGiveNeutralResults) {
  // Bound with a name missing: the module is there and the pointers are set, but the members
  // must not call through them.
  DatabaseLibrary partly;
  partly.LoadFrom(LibraryFile("kartei_lacks_last").c_str());
  DatabaseLibrary absent;
  absent.LoadFrom(LibraryFile("kartei_not_there").c_str());
  for (const DatabaseLibrary* library : {&partly, &absent}) {
    int db = 0;
    EXPECT_EQ(library->GetData(&db, 0, 1, 0, 0), nullptr);
    EXPECT_EQ(library->SetData(&db, 0, "1.1.2006", 1, 0, 0, 0), 0);
  }
}

TEST(DatabaseLibrary, DataCallsForwardWhileBound) {
  DatabaseLibrary library;
  library.Load();
  ASSERT_EQ(library.loaded, 1);
  KARTEI_DB db = library.fn.KARTEI_OpenDB(nullptr, nullptr, 0, 0, 0, 1, 0, 1);
  ASSERT_NE(db, nullptr);
  FieldDescriptor* none = nullptr;
  EXPECT_EQ(library.fn.KARTEI_AddField(db, none, 0, 1), 0);  // a field needs a description
  const KARTEI_RECORD record = library.fn.KARTEI_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
  EXPECT_GE(record, 0);
  // No field yet: setting and reading field 0 fail as the library says.
  EXPECT_EQ(library.SetData(db, 0, "x", record, 0, 0, 0), 0);
  EXPECT_EQ(library.GetData(db, 0, record, 0, 0), nullptr);
  EXPECT_STRNE(library.fn.KARTEI_GetLastErrorString(), "");
}

}  // namespace
}  // namespace bw
