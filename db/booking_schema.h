#pragma once
// The bookings of the working database: eleven fields with fixed indexes, the descriptor
// that tells the database library about one field, and the creation of the database.
#include <array>
#include <cstdint>
#include <string>

#include "db/database_library.h"
#include "db/kartei_api.h"

namespace bw {

// The eleven fields of a booking, by index.
enum BookingField : int32_t {
  kFieldDatum = 0,
  kFieldBelegnummer = 1,
  kFieldBelegnummer2 = 2,
  kFieldBetrag = 3,
  kFieldSollKonto = 4,
  kFieldHabenKonto = 5,
  kFieldDatevSchluessel = 6,
  kFieldBuchungstext = 7,
  kFieldWaehrung = 8,
  kFieldKostenstelle1 = 9,
  kFieldKostenstelle2 = 10,
};
inline constexpr int32_t kBookingFieldCount = 11;

// The field names in index order (Windows-1252); KARTEI_Import receives this table twice.
extern const char* const kBookingFieldNames[kBookingFieldCount];

// One booking's eleven values as the library exchanges them, in index order.
using BookingFields = std::array<std::string, kBookingFieldCount>;

// Adds one record holding fields to db and returns its identifier.
KARTEI_RECORD AddBooking(const DatabaseLibrary& library, KARTEI_DB db, const BookingFields& fields);
// The eleven values of a record (mode 0 for "Datum", 1 for the others); a null text reads as empty.
BookingFields ReadBooking(const DatabaseLibrary& library, KARTEI_DB db, KARTEI_RECORD record);

// The descriptor of one booking field (index 0 to 10) as the creation hands it to the library.
FieldDescriptor MakeFieldDescriptor(int32_t field);

// Names the application to a bound library ("BUCHWANDLER"); nothing while it is unbound.
void NameApplication(const DatabaseLibrary& library);

// Opens the working database through a bound library and adds the eleven fields in index
// order. Returns it; null when the library is unbound or refuses to open one (no field is
// added then).
KARTEI_DB CreateWorkingDatabase(const DatabaseLibrary& library);

// Start-up's sequence: load the library, name the application, create the working database.
// Returns the working database (null when any step failed).
KARTEI_DB StartWorkingDatabase(DatabaseLibrary& library);

}  // namespace bw
