/*
 * Builds the library's database from the program's booking field descriptors, one field per index,
 * keeping each descriptor's date or number type and treating any other type as text; a field the
 * library refuses aborts through Broken. BookingColumns reads each field's index back by name from
 * that database, so call it on BookingDatabase's result.
 */
#include "fuzz/booking_database.h"

#include <string>

#include "db/booking_schema.h"
#include "fuzz/fuzz_target.h"

namespace bw::fuzz {

kartei::Database BookingDatabase() {
  kartei::Database db;
  for (int32_t index = 0; index < kBookingFieldCount; ++index) {
    const FieldDescriptor descriptor = MakeFieldDescriptor(index);
    kartei::Field field;
    field.name = descriptor.name;
    // A descriptor without a title gets an empty one.
    field.title = descriptor.title != nullptr ? descriptor.title : "";
    field.type = descriptor.type == KARTEI_FIELD_DATE     ? kartei::FieldType::Date
                 : descriptor.type == KARTEI_FIELD_NUMBER ? kartei::FieldType::Number
                                                          : kartei::FieldType::Text;
    field.decimals = descriptor.decimals;
    std::string error;
    if (!db.AddField(field, index, error)) Broken("the booking fields can be added");
  }
  return db;
}

std::vector<kartei::ImportColumn> BookingColumns(const kartei::Database& db) {
  std::vector<kartei::ImportColumn> columns;
  for (int32_t index = 0; index < kBookingFieldCount; ++index) {
    columns.push_back(kartei::ImportColumn{kBookingFieldNames[index], db.FieldIndex(kBookingFieldNames[index])});
  }
  return columns;
}

}  // namespace bw::fuzz
