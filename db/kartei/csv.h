#pragma once
// The booking table as a CSV file: a header line of field names, ";" between values,
// Windows-1252, CR LF line ends, a value in double quotes (doubled inside) when it holds ";",
// a double quote, CR or LF, or begins or ends with a blank.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/file_sink.h"
#include "db/kartei/record_table.h"

namespace kartei {

class Database;

// The whole file for the database: every record in the order it was added, values as stored;
// handed to the sink piece by piece as it is made, or given whole.
void WriteCsv(const Database& db, bw::FileSink& sink);
std::string WriteCsv(const Database& db);

// One value as it is written to the file (quoted when it needs to be).
std::string CsvValue(std::string_view value);

// A header name that the import accepts, and the field it fills.
struct ImportColumn {
  std::string name;
  int field = 0;
};

// Reads a file for import: columns matched by name (in any order, missing ones stay empty),
// values checked by the kind of their field, amounts brought into the stored form. A file
// that begins with a UTF-8 byte-order mark is read as UTF-8 and must fit Windows-1252.
// Fills records with one record per booking (one value per field of db), or gives false with
// a German error that names the line and the column and leaves records as they were. Of
// several faults it names the one of the earliest kind: the file's quoting, a missing header
// line, the file's UTF-8, the header line's columns, then the first record in error.
// The file's bytes become the store of the records' values. journalDates, when given, gets
// the date of each record's journal field (Database::ReplaceRecords).
bool ReadCsv(std::string&& bytes, const Database& db, const std::vector<ImportColumn>& columns,
             RecordTable& records, std::string& error, std::vector<uint64_t>* journalDates = nullptr);
namespace detail {
// From this many bytes after its header line a file without quotes is read in two parts at once.
// Tests set it to read small files so, or large ones in one.
extern std::size_t readInTwoPartsFrom;
}  // namespace detail

// The same, one vector of values per record.
bool ReadCsv(std::string_view bytes, const Database& db, const std::vector<ImportColumn>& columns,
             std::vector<std::vector<std::string>>& records, std::string& error);

// An amount written the German way ("1.234,50", "-3,5") or in the stored form ("1234.50"),
// in the stored form with the given decimals; nullopt with the reason when it is none.
std::optional<std::string> NormalizeAmount(std::string_view text, int decimals, std::string& reason);

// Whether text (white space around allowed) is a whole number: an optional "-" and digits.
bool IsWholeNumber(std::string_view text);

// Whether text (white space around allowed) is a real date written day.month.year with a
// four-digit year.
bool IsRealDate(std::string_view text);
// The date's key (RecordDateKey) when text, without white space around it, is such a date;
// kNoDate else.
uint64_t RealDateKey(std::string_view text);

}  // namespace kartei
