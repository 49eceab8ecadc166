#pragma once
// The bookings of the working database: eleven fields with fixed indexes, the descriptor
// that tells the database library about one field, and the creation of the database.
#include <cstddef>
#include <cstdint>

#include "db/database_library.h"
#include "db/kartei_api.h"

// The record that describes one field to KARTEI_AddField. Its layout is the library's:
// packed, little-endian, 94 bytes with 4-byte pointers; 64-bit builds keep the members in the
// same order with 8-byte pointers.
#pragma pack(push, 1)
struct FieldDescriptor {
  int16_t type;               // 0: kind of the field (kFieldText, kFieldNumber, kFieldDate)
  int16_t reserved2;          // 2
  int32_t reserved4;          // 4
  int32_t reserved8;          // 8: always -1
  int16_t decimals;           // 12: decimals of a number (and 2 for the other kinds)
  uint8_t reserved14[16];     // 14
  uint8_t reserved30[4];      // 30
  uint8_t reserved34[16];     // 34
  uint8_t reserved50;         // 50
  uint8_t reserved51;         // 51: always 1
  uint8_t reserved52;         // 52: always 1
  uint8_t reserved53[5];      // 53
  uint8_t reserved58[24];     // 58
  const char* name;           // 82
  const char* title;          // 86 (90 with 8-byte pointers)
  int32_t reserved90;         // 90 (98 with 8-byte pointers)
};
#pragma pack(pop)

static_assert(offsetof(FieldDescriptor, decimals) == 12);
static_assert(offsetof(FieldDescriptor, reserved50) == 50);
static_assert(offsetof(FieldDescriptor, name) == 82);
static_assert(offsetof(FieldDescriptor, title) == 82 + sizeof(void*));
static_assert(offsetof(FieldDescriptor, reserved90) == 82 + 2 * sizeof(void*));
static_assert(sizeof(FieldDescriptor) == 86 + 2 * sizeof(void*));
#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(FieldDescriptor) == 94 && offsetof(FieldDescriptor, title) == 86);
#endif

namespace bw {

// Field kinds as the descriptor's `type` holds them.
enum FieldKind : int16_t { kFieldText = 0, kFieldNumber = 1, kFieldDate = 5 };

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

// The descriptor of one booking field (index 0 to 10) as the creation hands it to the library.
FieldDescriptor MakeFieldDescriptor(int32_t field);

// Names the application to a bound library ("BUCHWANDLER"); nothing while it is unbound.
void NameApplication(const DatabaseLibrary& library = databaseLibrary);

// Opens the working database through a bound library and adds the eleven fields in index
// order; sets workingDatabase (null when the library is unbound or refuses to open one) and
// returns it.
KARTEI_DB CreateWorkingDatabase(const DatabaseLibrary& library = databaseLibrary);

// Start-up's sequence on the process-wide binding: load the library, name the application,
// create the working database. Returns workingDatabase.
KARTEI_DB StartWorkingDatabase();

}  // namespace bw
