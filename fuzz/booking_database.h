#pragma once
// The database library's own database with the eleven booking fields, as the program creates
// its working database, for targets that call the library's parts directly.
#include <vector>

#include "db/kartei/csv.h"
#include "db/kartei/database.h"

namespace bw::fuzz {

kartei::Database BookingDatabase();
// Every field by its name, as the program's import names them.
std::vector<kartei::ImportColumn> BookingColumns(const kartei::Database& db);

}  // namespace bw::fuzz
