/*
 * Tests DatabaseLibrary, which binds a fixed, ordered list of kKarteiFunctionCount KARTEI
 * functions by name, and ChildList, which gives a list handed out by the library back to it. Load
 * and LoadFrom open a module and look each name up in list order, stopping at the first one
 * missing. loaded() is 1 only when every name was found, and a bound library ignores further
 * loads. Bind takes a table of functions directly, without a module. While unbound, the member
 * calls return neutral values instead of calling through the pointers.
 */
#include "db/database_library.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "core/platform.h"
#include "testing/fake_kartei.h"

namespace bw {
namespace {

// Test libraries are built beside the test programs, named as the platform names libraries.
std::string LibraryFile(const std::string& stem) { return platform::SharedLibraryFileName(stem); }

// Snapshots every slot in list order, so whole bindings can be compared as one vector, as the
// reload and Bind tests do.
std::vector<const void*> Addresses(const DatabaseLibrary& library) {
  std::vector<const void*> addresses;
  for (int i = 0; i < kKarteiFunctionCount; ++i) addresses.push_back(library.Address(i));
  return addresses;
}

TEST(DatabaseLibrary, StartsUnboundWithEveryWordZero) {
  DatabaseLibrary library;
  EXPECT_EQ(library.module(), nullptr);
  EXPECT_EQ(library.loaded(), 0);
  for (int i = 0; i < kKarteiFunctionCount; ++i) {
    SCOPED_TRACE(kKarteiFunctionNames[i]);
    EXPECT_EQ(library.Address(i), nullptr);
  }
  // An index one past the last must also answer nullptr rather than a slot.
  EXPECT_EQ(library.Address(kKarteiFunctionCount), nullptr);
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
  // Address(i) is found by position, so the names must be unique: every pair i < j is compared
  // once, N·(N−1)/2 checks in all.
  for (int i = 0; i < kKarteiFunctionCount; ++i) {
    for (int j = i + 1; j < kKarteiFunctionCount; ++j) {
      EXPECT_STRNE(kKarteiFunctionNames[i], kKarteiFunctionNames[j]);
    }
  }
}

TEST(DatabaseLibrary, BindsTheRealLibraryCompletely) {
  DatabaseLibrary library;
  library.Load();
  ASSERT_NE(library.module(), nullptr);
  EXPECT_EQ(library.loaded(), 1);
  for (int i = 0; i < kKarteiFunctionCount; ++i) {
    SCOPED_TRACE(kKarteiFunctionNames[i]);
    // Each pointer is the library's function of that name, in list order.
    EXPECT_EQ(library.Address(i), platform::FindFunction(library.module(), kKarteiFunctionNames[i]));
    EXPECT_NE(library.Address(i), nullptr);
  }
}

// Once loaded() is 1, neither Load nor LoadFrom of another library changes the module, the flag or
// any address.
TEST(DatabaseLibrary, SecondLoadChangesNothing) {
  DatabaseLibrary library;
  library.Load();
  ASSERT_EQ(library.loaded(), 1);
  const void* const module = library.module();
  const std::vector<const void*> before = Addresses(library);
  library.Load();
  library.LoadFrom(LibraryFile("kartei_lacks_last"));
  EXPECT_EQ(library.module(), module);
  EXPECT_EQ(library.loaded(), 1);
  EXPECT_EQ(Addresses(library), before);
}

// A file that cannot be opened leaves module, flag and every slot as a fresh library has them.
TEST(DatabaseLibrary, MissingLibraryLeavesItUnbound) {
  DatabaseLibrary library;
  library.LoadFrom(LibraryFile("kartei_not_there"));
  EXPECT_EQ(library.module(), nullptr);
  EXPECT_EQ(library.loaded(), 0);
  EXPECT_EQ(Addresses(library), std::vector<const void*>(kKarteiFunctionCount, nullptr));
}

TEST(DatabaseLibrary, LookupStopsAtTheFirstMissingName) {
  DatabaseLibrary library;
  library.LoadFrom(LibraryFile("kartei_lacks_backup"));
  ASSERT_NE(library.module(), nullptr);
  // The module stays open although loaded() is 0: being opened and being bound are separate
  // states.
  EXPECT_EQ(library.loaded(), 0);
  // KARTEI_Backup is the fifth name: the four before it are found, nothing after it is set.
  for (int i = 0; i < kKarteiFunctionCount; ++i) {
    SCOPED_TRACE(kKarteiFunctionNames[i]);
    EXPECT_EQ(library.Address(i) != nullptr, i < 4);
  }
}

TEST(DatabaseLibrary, LastNameMissingStillLeavesItUnbound) {
  DatabaseLibrary library;
  library.LoadFrom(LibraryFile("kartei_lacks_last"));
  ASSERT_NE(library.module(), nullptr);
  // Missing only the last name is enough for loaded() to be 0, while every earlier slot is still
  // set, as the loop below checks.
  EXPECT_EQ(library.loaded(), 0);
  for (int i = 0; i < kKarteiFunctionCount - 1; ++i) EXPECT_NE(library.Address(i), nullptr) << kKarteiFunctionNames[i];
  EXPECT_EQ(library.Address(kKarteiFunctionCount - 1), nullptr);
}

TEST(DatabaseLibrary, UnboundCallsGiveNeutralResults) {
  // Bound with a name missing: the module is there and the pointers are set, but the members
  // must not call through them.
  DatabaseLibrary partly;
  partly.LoadFrom(LibraryFile("kartei_lacks_last"));
  DatabaseLibrary absent;
  absent.LoadFrom(LibraryFile("kartei_not_there"));
  // A partly bound and an absent library must answer the same neutral values.
  for (const DatabaseLibrary* library : {&partly, &absent}) {
    int db = 0;
    EXPECT_EQ(library->SetApplicationName("BUCHWANDLER"), 0);
    EXPECT_EQ(library->SetPathMapper(nullptr, nullptr), 0);
    EXPECT_EQ(library->OpenDB(nullptr, nullptr, 0, 0, 0, 1, 0, 1), nullptr);
    EXPECT_EQ(library->AddField(&db, nullptr, 0, 1), 0);
    EXPECT_EQ(library->AddRecord(&db, KARTEI_ROOT_CATEGORY, 0, 0, 0, -1, 1, 0), -1);
    EXPECT_EQ(library->EmptyData(&db, 1), 0);
    EXPECT_EQ(library->GetData(&db, 0, 1, 0, 0), nullptr);
    EXPECT_EQ(library->SetData(&db, 0, "1.1.2006", 1, 0, 0, 0), 0);
    EXPECT_EQ(library->Sort(&db, KARTEI_JOURNAL_VIEW), 0);
    EXPECT_EQ(library->Seek(&db, -3, 0, 0, 1, 0, 0, 3), -1);
    EXPECT_EQ(library->SetListSortTopInfo(&db, KARTEI_JOURNAL_VIEW, 0, 1, 0), 0);
    // Count starts at 5 and list at an unrelated record, so the checks below prove both outputs
    // are reset to 0 and nullptr rather than left as passed in.
    int32_t count = 5;
    KARTEI_RECORD unrelated = 0;
    KARTEI_RECORD* list = &unrelated;
    EXPECT_EQ(library->GetCategoryChildList(&db, KARTEI_ROOT_CATEGORY, 0, 0, 1, 0, &count, &list, 2, "", 0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    count = 5;
    list = &unrelated;
    EXPECT_EQ(library->Import(&db, 0, 0, 0, 0, 0, 36, &count, &list, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(library->GetCategoryDeleteChildList(nullptr), 0);
    EXPECT_EQ(library->Export(&db, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 0, 0), 0);
    // Unbound, the error text is an empty string, not a null pointer.
    EXPECT_STREQ(library->GetLastErrorString(), "");
  }
}

TEST(DatabaseLibrary, CallsForwardWhileBound) {
  DatabaseLibrary library;
  library.Load();
  ASSERT_EQ(library.loaded(), 1);
  KARTEI_DB db = library.OpenDB(nullptr, nullptr, 0, 0, 0, 1, 0, 1);
  ASSERT_NE(db, nullptr);
  FieldDescriptor* none = nullptr;
  EXPECT_EQ(library.AddField(db, none, 0, 1), 0);  // a field needs a description
  const KARTEI_RECORD record = library.AddRecord(db, KARTEI_ROOT_CATEGORY, 0, 0, 0, -1, 1, 0);
  // A bound AddRecord returns a record of 0 or more, where an unbound one gives -1.
  EXPECT_GE(record, 0);
  // No field yet: setting and reading field 0 fail as the library says.
  EXPECT_EQ(library.SetData(db, 0, "x", record, 0, 0, 0), 0);
  EXPECT_EQ(library.GetData(db, 0, record, 0, 0), nullptr);
  // After the failed calls the bound library reports a non-empty error text, unlike the empty one
  // while unbound.
  EXPECT_STRNE(library.GetLastErrorString(), "");
}

TEST(DatabaseLibrary, BindingOtherFunctionsFollowsTheAllPresentRule) {
  DatabaseLibrary library;
  KarteiFunctions functions = testing::NeutralKarteiFunctions();
  // Bind sets loaded() to 1 without opening a module, from a table whose every entry is set.
  library.Bind(functions);
  EXPECT_EQ(library.loaded(), 1);
  EXPECT_EQ(library.module(), nullptr);
  // One null entry is enough to drop loaded() back to 0.
  functions.Backup = nullptr;
  library.Bind(functions);
  EXPECT_EQ(library.loaded(), 0);
  // Binding an all-null table clears every slot, so Bind replaces the whole table rather than
  // keeping earlier entries.
  library.Bind(KarteiFunctions{});
  EXPECT_EQ(Addresses(library), std::vector<const void*>(kKarteiFunctionCount, nullptr));
}

TEST(ChildList, GivesItsListBackOnce) {
  // Statics, because a lambda that converts to a plain function pointer cannot capture.
  static int given = 0;
  static KARTEI_RECORD* givenList = nullptr;
  KarteiFunctions functions = testing::NeutralKarteiFunctions();
  functions.GetCategoryDeleteChildList = [](KARTEI_RECORD* list) -> int32_t {
    ++given;
    givenList = list;
    return 1;
  };
  DatabaseLibrary library;
  library.Bind(functions);
  KARTEI_RECORD records[2] = {1, 2};
  {
    ChildList none(library);  // no list: nothing to give back
  }
  EXPECT_EQ(given, 0);
  {
    ChildList list(library);
    list.count = 2;
    list.list = records;
  }
  // The destructor gave the list back exactly once, passing the same pointer it held.
  EXPECT_EQ(given, 1);
  EXPECT_EQ(givenList, records);
  // Copying is disabled so no two ChildList objects can give back the same list.
  static_assert(!std::is_copy_constructible_v<ChildList> && !std::is_copy_assignable_v<ChildList>);
}

}  // namespace
}  // namespace bw
