#pragma once
// Record selection: expressions of date comparisons such as
//   \eval{Datum|>=|1.3.2006} and \eval{Datum|<=|31.3.2006};
// the dates they compare are read by the contract's rule (db/kartei_dates.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/kartei/database.h"
#include "db/kartei_dates.h"

namespace kartei {

// The date of a record's value (read up to its NUL) as one number that orders as the dates
// do; kNoDate, after every date, when the value holds no real date.
inline constexpr uint64_t kNoDate = ~uint64_t{0};
uint64_t RecordDateKey(const char* text);
// The same for a real calendar day given by its parts.
uint64_t DayKey(long year, long month, long day);

enum class Comparison { AtLeast, AtMost };

struct Term {
  int field = 0;
  Comparison comparison = Comparison::AtLeast;
  DateKey bound;
};

struct Selection {
  std::vector<Term> terms;  // all must hold; none selects every record
};

// Parses an expression against the database's fields: terms "\eval{field|op|date}" with op
// ">=" or "<=" on a date field, joined by " and ", an optional ";" at the end, white space
// around the whole. Empty text selects all. nullopt with a German error for anything else.
std::optional<Selection> ParseSelection(std::string_view text, const Database& db, std::string& error);

// Whether the record satisfies every term; a record whose date field holds no real date
// satisfies no term.
bool Matches(const Selection& selection, const Database& db, int32_t record);

// The records that satisfy the selection, in the given order (Database::Records). Each
// record's date is read once, however many terms and sorts use it; in journal order the dates
// are those the database keeps with its journal, and a range of the journal's own field is
// found in it by halving.
std::vector<RecordId> SelectRecords(const Database& db, const Selection& selection, ListOrder order);

// Works out the journal of the database's first date field (Database::Journal keeps it).
JournalIndex MakeJournal(const Database& db);

}  // namespace kartei
