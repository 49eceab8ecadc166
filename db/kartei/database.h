#pragma once
// The library's in-memory database: named fields of a kind, records of text values with
// identifiers that are never reused, and the orders in which records are listed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

class Database {
public:
  // Appends a field; index must be the next free one and the name new. Existing records get
  // an empty value for it.
  bool AddField(const Field& field, int index, std::string& error);
  const std::vector<Field>& fields() const { return fields_; }
  // The field with this name or title, -1 when there is none.
  int FieldIndex(std::string_view name) const;

  RecordId AddRecord();
  bool HasRecord(RecordId id) const { return Find(id) != nullptr; }
  bool SetValue(int field, RecordId id, std::string_view text);
  // The stored value (stable until it is set again or the records are replaced), or null.
  const std::string* Value(int field, RecordId id) const;
  void RemoveAllRecords() { records_.clear(); }
  size_t RecordCount() const { return records_.size(); }

  // Replaces every record by new ones holding these values (one vector per record, one value
  // per field; missing values are empty) and returns their identifiers in order.
  std::vector<RecordId> ReplaceRecords(std::vector<std::vector<std::string>> values);

  // Every record in the given order. Journal order sorts by the calendar date of the first
  // date field, records of the same day as added; records without a real date come last,
  // as added. Without a date field the journal is the insertion order.
  std::vector<RecordId> Records(ListOrder order) const;

  ListOrder listOrder = ListOrder::Insertion;  // the order set by the last sort
  std::string sortTopInfo;                      // the view named to the last SetListSortTopInfo

private:
  struct Record {
    RecordId id;
    std::vector<std::string> values;
  };
  const Record* Find(RecordId id) const;
  Record* Find(RecordId id);

  std::vector<Field> fields_;
  std::vector<Record> records_;  // insertion order, so ids ascend
  RecordId nextId_ = 1;
};

}  // namespace kartei
