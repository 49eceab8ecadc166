/*
 * Defines the eleven booking fields for the database library and builds the working database from
 * them. Each field's descriptor is derived from its index: KindOf picks date, number or text,
 * DecimalsOf picks the decimals, and the name from kBookingFieldNames serves as both name and
 * title. StartWorkingDatabase loads the library, names the application and then creates the
 * database, adding the fields in index order. AddBooking and ReadBooking move a booking's eleven
 * values in and out by the same indexes.
 */
#include "db/booking_schema.h"

#include <cstring>

namespace bw {

// The order must match the BookingField indexes, since every loop uses the index to pick the name.
const char* const kBookingFieldNames[kBookingFieldCount] = {
    "Datum",        "Belegnummer",   "Belegnummer2",  "Betrag",
    "Soll-Konto",   "Haben-Konto",   "DATEV-Schlüssel", "Buchungstext",
    "Währung",      "Kostenstelle1", "Kostenstelle2",
};

namespace {

KARTEI_FieldKind KindOf(int32_t field) {
  switch (field) {
    case kFieldDatum:
      return KARTEI_FIELD_DATE;
    case kFieldBetrag:
    case kFieldSollKonto:
    case kFieldHabenKonto:
    case kFieldDatevSchluessel:
      return KARTEI_FIELD_NUMBER;
    default:
      return KARTEI_FIELD_TEXT;
  }
}

// Accounts and posting keys are whole numbers; every other field carries two decimals.
int16_t DecimalsOf(int32_t field) {
  // For example, Soll-Konto gets 0, while Betrag and every text or date field get 2.
  return field == kFieldSollKonto || field == kFieldHabenKonto || field == kFieldDatevSchluessel ? 0 : 2;
}

}  // namespace

FieldDescriptor MakeFieldDescriptor(int32_t field) {
  FieldDescriptor descriptor;
  // Zeroes every member that is not set below.
  std::memset(&descriptor, 0, sizeof descriptor);
  descriptor.type = KindOf(field);
  descriptor.reserved8 = -1;
  descriptor.decimals = DecimalsOf(field);
  descriptor.reserved51 = 1;
  descriptor.reserved52 = 1;
  // Name and title both point into the static table, so the pointers outlive the descriptor.
  descriptor.name = kBookingFieldNames[field];
  descriptor.title = kBookingFieldNames[field];
  return descriptor;
}

KARTEI_RECORD AddBooking(const DatabaseLibrary& library, KARTEI_DB db, const BookingFields& fields) {
  const KARTEI_RECORD record = library.AddRecord(db, KARTEI_ROOT_CATEGORY, 0, 0, 0, -1, 1, 0);
  for (int32_t field = 0; field < kBookingFieldCount; ++field) {
    // Values are set by index on the record just added, one call per field.
    library.SetData(db, field, fields[field].c_str(), record, 0, 0, 0);
  }
  return record;
}

BookingFields ReadBooking(const DatabaseLibrary& library, KARTEI_DB db, KARTEI_RECORD record) {
  BookingFields fields;
  for (int32_t field = 0; field < kBookingFieldCount; ++field) {
    const char* text = library.GetData(db, field, record, field == kFieldDatum ? 0 : 1, 0);
    if (text) fields[field] = text;
  }
  return fields;
}

void NameApplication(const DatabaseLibrary& library) { library.SetApplicationName("BUCHWANDLER"); }

KARTEI_DB CreateWorkingDatabase(const DatabaseLibrary& library) {
  const KARTEI_DB db = library.OpenDB(nullptr, nullptr, 0, 0, 0, 1, 0, 1);
  if (db == nullptr) return nullptr;
  for (int32_t field = 0; field < kBookingFieldCount; ++field) {
    const FieldDescriptor descriptor = MakeFieldDescriptor(field);
    library.AddField(db, &descriptor, field, 1);
  }
  return db;
}

KARTEI_DB StartWorkingDatabase(DatabaseLibrary& library) {
  // Loading must come first: while the library is unbound, naming does nothing and creation
  // returns null.
  library.Load();
  NameApplication(library);
  return CreateWorkingDatabase(library);
}

}  // namespace bw
