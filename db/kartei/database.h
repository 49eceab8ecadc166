#pragma once
// The library's in-memory database: named fields of a kind, records of text values with
// identifiers that are never reused, and the orders in which records are listed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "db/kartei/record_table.h"

namespace kartei {

using RecordId = int32_t;

enum class FieldType { Text, Number, Date };

struct Field {
  std::string name;
  std::string title;
  FieldType type = FieldType::Text;
  int decimals = 0;
};

// The order of record lists: as added, or the journal (by the first date field).
enum class ListOrder { Insertion, Journal };

// The journal worked out: the positions of the records in journal order, their dates (as
// RecordDateKey gives them) ascending, the undated ones last.
struct JournalIndex {
  std::vector<uint32_t> order;
};

// A value as Value() finds it: null for a record or field that does not exist, else the text
// in the database's store. It reads like a pointer to the text; *value is a copy of it.
class StoredValue {
public:
  StoredValue() = default;
  explicit StoredValue(const char* text) : text_(text) {}
  const char* c_str() const { return text_; }
  std::string operator*() const { return text_; }
  explicit operator bool() const { return text_ != nullptr; }
  friend bool operator==(const StoredValue& value, std::nullptr_t) { return value.text_ == nullptr; }
  friend std::ostream& operator<<(std::ostream& out, const StoredValue& value) {
    return out << (value.text_ != nullptr ? value.text_ : "(kein Wert)");
  }

private:
  const char* text_ = nullptr;
};

class Database {
public:
  // Appends a field; index must be the next free one and the name new. Existing records get
  // an empty value for it.
  bool AddField(const Field& field, int index, std::string& error);
  const std::vector<Field>& fields() const { return fields_; }
  // The field with this name or title, -1 when there is none.
  int FieldIndex(std::string_view name) const;

  RecordId AddRecord();
  bool HasRecord(RecordId id) const { return IndexOf(id).has_value(); }
  bool SetValue(int field, RecordId id, std::string_view text);
  // The stored value (stable until it is set again or the records are replaced), or null.
  StoredValue Value(int field, RecordId id) const;
  // Value, for a caller that reads records one after the other along a list (FollowList).
  StoredValue Read(int field, RecordId id);

  // Reading ahead along a list the library handed out: callers read the records of a list
  // one after the other, field by field, and a record read at random costs a wait for memory
  // several times over. While the reads follow the list, the records a few places further on
  // are fetched into the processor's cache before they are asked for.
  void FollowList(std::vector<RecordId> list);
  void RemoveAllRecords();
  size_t RecordCount() const { return records_.size(); }

  // Replaces every record by new ones holding these values (one vector per record, one value
  // per field; missing values are empty) and returns their identifiers in order.
  std::vector<RecordId> ReplaceRecords(std::vector<std::vector<std::string>> values);
  // Replaces every record by the records of the table (made for this database's fields); they
  // get identifiers that follow one another, the first of which this returns. journalDates,
  // when its maker read them anyway, are the dates of the records' journal field as
  // RecordDateKey gives them, one per record: the journal then needs not read them again.
  RecordId ReplaceRecords(RecordTable&& table, std::vector<uint64_t> journalDates = {});

  // Every record in the given order. Journal order sorts by the calendar date of the first
  // date field, records of the same day as added; records without a real date come last,
  // as added. Without a date field the journal is the insertion order.
  std::vector<RecordId> Records(ListOrder order) const;
  // The first record of the journal; nullopt when there are no records.
  std::optional<RecordId> FirstOfJournal() const;
  // The first date field, -1 when there is none.
  int JournalField() const { return journalField_; }
  // The journal of the first date field (which must exist), worked out once and kept until a
  // record is added or removed or a date of that field is set: an export lists the journal
  // several times over, and a period is then one stretch of it.
  const JournalIndex& Journal() const;
  // The journal dates ReplaceRecords was given, until the journal is worked out from them or a
  // record or date changes; else null.
  const std::vector<uint64_t>* KnownJournalDates() const {
    return journalDates_.empty() || journalDates_.size() != records_.size() ? nullptr : &journalDates_;
  }

  // The records by position (0 to RecordCount() - 1, as added) and the identifier of each.
  const RecordTable& table() const { return records_; }
  RecordId IdAt(size_t index) const { return firstId_ + static_cast<RecordId>(index); }

  ListOrder listOrder = ListOrder::Insertion;  // the order set by the last sort
  std::string sortTopInfo;                      // the view named to the last SetListSortTopInfo

private:
  // Identifiers index the records directly: the records hold firstId_, firstId_ + 1, ...
  std::optional<size_t> IndexOf(RecordId id) const {
    const int64_t index = int64_t{id} - firstId_;
    if (index < 0 || index >= static_cast<int64_t>(records_.size())) return std::nullopt;
    return static_cast<size_t>(index);
  }

  void ReadAhead(RecordId id);
  void JournalChanged() {
    journalCurrent_ = false;
    journalDates_.clear();
  }

  std::vector<Field> fields_;
  RecordTable records_;
  std::vector<RecordId> followed_;  // the list read along
  size_t followedAt_ = 0;           // the place in it of the record read last
  RecordId firstId_ = 1;  // the identifier of the first record
  RecordId nextId_ = 1;   // the identifier of the next record added
  int journalField_ = -1;
  mutable std::vector<uint64_t> journalDates_;  // see KnownJournalDates; dropped once used
  mutable JournalIndex journal_;
  mutable bool journalCurrent_ = false;
};

}  // namespace kartei
