/*
 * Tests the booking schema: the eleven field names and their bytes, the FieldDescriptor built for
 * each field, and how CreateWorkingDatabase, NameApplication and StartWorkingDatabase call the
 * database library. The creation tests bind a DatabaseLibrary to neutral functions and swap in
 * recorders for OpenDB, AddField and SetApplicationName. These recorders write into a file-level
 * FakeCalls that SetUp resets. The last tests use WorkingDatabaseTest and StartWorkingDatabase and
 * need no fakes.
 */
#include "db/booking_schema.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "db/database_library.h"
#include "testing/fake_kartei.h"
#include "testing/working_database.h"

namespace bw {
namespace {

TEST(BookingSchema, FieldNamesAreWindows1252) {
  const char* const expected[kBookingFieldCount] = {
      "Datum",         "Belegnummer",  "Belegnummer2",  "Betrag",       "Soll-Konto",
      "Haben-Konto",   "DATEV-Schl\xFCssel", "Buchungstext", "W\xE4hrung", "Kostenstelle1",
      "Kostenstelle2"};
  for (int i = 0; i < kBookingFieldCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(kBookingFieldNames[i], expected[i]);
  }
  // Each umlaut takes one byte in Windows-1252, so these names are 7 and 15 bytes long; in UTF-8
  // they would be 8 and 16.
  EXPECT_EQ(std::strlen(kBookingFieldNames[kFieldWaehrung]), 7u);
  EXPECT_EQ(std::strlen(kBookingFieldNames[kFieldDatevSchluessel]), 15u);
}

TEST(BookingSchema, DescriptorBytesFollowTheLibrarysLayout) {
  // The date is kind 5, the amount is a number with 2 decimals and the account and key fields are
  // numbers with 0. All other fields are text, and for those decimals is still 2.
  const struct {
    int32_t field;
    int16_t type;
    int16_t decimals;
  } fields[] = {
      {kFieldDatum, 5, 2},     {kFieldBelegnummer, 0, 2},    {kFieldBelegnummer2, 0, 2},
      {kFieldBetrag, 1, 2},    {kFieldSollKonto, 1, 0},      {kFieldHabenKonto, 1, 0},
      {kFieldDatevSchluessel, 1, 0}, {kFieldBuchungstext, 0, 2}, {kFieldWaehrung, 0, 2},
      {kFieldKostenstelle1, 0, 2},   {kFieldKostenstelle2, 0, 2},
  };
  constexpr size_t kPointer = sizeof(void*);
  for (const auto& f : fields) {
    SCOPED_TRACE(f.field);
    const FieldDescriptor descriptor = MakeFieldDescriptor(f.field);
    unsigned char bytes[sizeof(FieldDescriptor)];
    std::memcpy(bytes, &descriptor, sizeof bytes);
    // Every byte before the name pointer is zero except these: the kind at 0, -1 in bytes 8 to 11,
    // decimals at 12, and 1 at 51 and 52. Checking only the low byte works because the layout is
    // little-endian and each value fits in one byte.
    for (size_t at = 0; at < 82; ++at) {
      unsigned char expected = 0;
      if (at == 0) expected = static_cast<unsigned char>(f.type);
      if (at >= 8 && at < 12) expected = 0xFF;  // -1
      if (at == 12) expected = static_cast<unsigned char>(f.decimals);
      if (at == 51 || at == 52) expected = 1;
      EXPECT_EQ(bytes[at], expected) << "offset " << at;
    }
    const char* name = nullptr;
    const char* title = nullptr;
    // The pointers are copied from raw bytes because their width differs between builds. Both must
    // be the array entry itself.
    std::memcpy(&name, bytes + 82, kPointer);
    std::memcpy(&title, bytes + 82 + kPointer, kPointer);
    EXPECT_EQ(name, kBookingFieldNames[f.field]);
    EXPECT_EQ(title, kBookingFieldNames[f.field]);
    // The int32 after the two pointers must be zero too.
    for (size_t at = 82 + 2 * kPointer; at < sizeof bytes; ++at) EXPECT_EQ(bytes[at], 0) << "offset " << at;
  }
}

// A library that records what the creation asks of it.
struct FakeCalls {
  // Stays null unless a test sets it, so FailedOpenAddsNoField sees the open fail.
  KARTEI_DB openResult = nullptr;
  int opened = 0;
  std::vector<std::string> openArguments;
  struct Added {
    KARTEI_DB db;
    int32_t index;
    int32_t flags;
    std::string name;
    int16_t type;
    int16_t decimals;
  };
  std::vector<Added> added;
  std::vector<std::string> applicationNames;
};
// The fakes are plain function pointers without a context, so they record into this object. SetUp
// makes a fresh one for each test.
FakeCalls fake;

KARTEI_DB FakeOpenDB(const char* file, const char* password, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                     int32_t f) {
  ++fake.opened;
  // Null pointers are recorded as the word null so they compare like ordinary arguments.
  fake.openArguments = {file == nullptr ? "null" : file, password == nullptr ? "null" : password,
                        std::to_string(a), std::to_string(b), std::to_string(c), std::to_string(d),
                        std::to_string(e), std::to_string(f)};
  return fake.openResult;
}

int32_t FakeAddField(KARTEI_DB db, const FieldDescriptor* descriptor, int32_t index, int32_t flags) {
  // Copies the name, so the record does not depend on the descriptor once the call has returned.
  fake.added.push_back({db, index, flags, descriptor->name, descriptor->type, descriptor->decimals});
  return 1;
}

int32_t FakeSetApplicationName(const char* name) {
  fake.applicationNames.push_back(name);
  return 1;
}

class BookingSchemaCreation : public ::testing::Test {
protected:
  void SetUp() override {
    fake = FakeCalls{};
    // Bind must report the library as loaded with only these three functions replaced.
    functions = testing::NeutralKarteiFunctions();
    functions.OpenDB = &FakeOpenDB;
    functions.AddField = &FakeAddField;
    functions.SetApplicationName = &FakeSetApplicationName;
    library.Bind(functions);
    ASSERT_EQ(library.loaded(), 1);
  }
  KarteiFunctions functions;
  DatabaseLibrary library;
};

TEST_F(BookingSchemaCreation, AddsTheElevenFieldsInOrder) {
  int handle = 0;
  fake.openResult = &handle;
  EXPECT_EQ(CreateWorkingDatabase(library), &handle);
  EXPECT_EQ(fake.opened, 1);
  // Null file and password, then these six numbers. Each field is added at its own index, with
  // flags 1, on the returned handle.
  EXPECT_EQ(fake.openArguments, (std::vector<std::string>{"null", "null", "0", "0", "0", "1", "0", "1"}));
  ASSERT_EQ(fake.added.size(), 11u);
  for (int32_t i = 0; i < kBookingFieldCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fake.added[i].db, &handle);
    EXPECT_EQ(fake.added[i].index, i);
    EXPECT_EQ(fake.added[i].flags, 1);
    EXPECT_EQ(fake.added[i].name, kBookingFieldNames[i]);
  }
  EXPECT_EQ(fake.added[kFieldDatum].type, KARTEI_FIELD_DATE);
  EXPECT_EQ(fake.added[kFieldBetrag].type, KARTEI_FIELD_NUMBER);
  EXPECT_EQ(fake.added[kFieldBetrag].decimals, 2);
  EXPECT_EQ(fake.added[kFieldHabenKonto].decimals, 0);
  EXPECT_EQ(fake.added[kFieldWaehrung].type, KARTEI_FIELD_TEXT);
}

TEST_F(BookingSchemaCreation, FailedOpenAddsNoField) {
  // openResult is still null, and creation stops before any AddField.
  EXPECT_EQ(CreateWorkingDatabase(library), nullptr);
  EXPECT_EQ(fake.opened, 1);
  EXPECT_TRUE(fake.added.empty());
}

TEST_F(BookingSchemaCreation, UnboundLibraryIsNeverCalled) {
  int handle = 0;
  fake.openResult = &handle;
  // With any one pointer cleared, Bind leaves the library unloaded. After that, neither creation
  // nor naming reaches a fake.
  functions.HasSameDataFields = nullptr;  // one name missing: unbound
  library.Bind(functions);
  ASSERT_EQ(library.loaded(), 0);
  EXPECT_EQ(CreateWorkingDatabase(library), nullptr);
  NameApplication(library);
  EXPECT_EQ(fake.opened, 0);
  EXPECT_TRUE(fake.added.empty());
  EXPECT_TRUE(fake.applicationNames.empty());
}

TEST_F(BookingSchemaCreation, NamesTheApplication) {
  NameApplication(library);
  EXPECT_EQ(fake.applicationNames, std::vector<std::string>{"BUCHWANDLER"});
}

using BookingSchemaInLibrary = testing::WorkingDatabaseTest;

TEST_F(BookingSchemaInLibrary, BookingReadsBackFieldByField) {
  // Leading zeros in the date, the trailing zero of the amount and the umlaut all come back
  // unchanged.
  const std::vector<std::string> booking = {"03.03.2006", "R17", "B2", "1234.50", "1200", "8400",
                                            "9",          "Miete März", "EUR", "KST1", "KST2"};
  const KARTEI_RECORD record = AddBooking(booking);
  EXPECT_EQ(Booking(record), booking);
}

TEST(BookingSchemaStartUp, BindsNamesAndCreatesTheWorkingDatabase) {
  DatabaseLibrary library;
  const KARTEI_DB db = StartWorkingDatabase(library);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(library.loaded(), 1);
  // The record is added under the root category so that SetData and GetData can reach its last
  // field.
  const KARTEI_RECORD record = library.AddRecord(db, KARTEI_ROOT_CATEGORY, 0, 0, 0, -1, 1, 0);
  EXPECT_EQ(library.SetData(db, kFieldKostenstelle2, "K", record, 0, 0, 0), 1);
  EXPECT_STREQ(library.GetData(db, kFieldKostenstelle2, record, 1, 0), "K");
  // A second start-up binds nothing new and opens a fresh database.
  const void* const module = library.module();
  ASSERT_NE(StartWorkingDatabase(library), nullptr);
  EXPECT_EQ(library.module(), module);
  EXPECT_NE(StartWorkingDatabase(library), db);
}

}  // namespace
}  // namespace bw
