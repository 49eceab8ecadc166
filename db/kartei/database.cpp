#include "db/kartei/database.h"

#include <algorithm>

#include "db/kartei/selection.h"

namespace kartei {

bool Database::AddField(const Field& field, int index, std::string& error) {
  if (index != static_cast<int>(fields_.size())) {
    error = "Feld " + std::to_string(index) + " kann nicht angelegt werden: Das nächste Feld ist " +
            std::to_string(fields_.size()) + ".";
    return false;
  }
  if (field.name.empty()) {
    error = "Ein Feld braucht einen Namen.";
    return false;
  }
  if (FieldIndex(field.name) >= 0 || (!field.title.empty() && FieldIndex(field.title) >= 0)) {
    error = "Das Feld „" + field.name + "“ gibt es schon.";
    return false;
  }
  fields_.push_back(field);
  for (Record& record : records_) record.values.emplace_back();
  return true;
}

int Database::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == name) return static_cast<int>(i);
  }
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!fields_[i].title.empty() && fields_[i].title == name) return static_cast<int>(i);
  }
  return -1;
}

RecordId Database::AddRecord() {
  records_.push_back(Record{nextId_, std::vector<std::string>(fields_.size())});
  return nextId_++;
}

const Database::Record* Database::Find(RecordId id) const {
  // Identifiers ascend in insertion order, so a binary search finds any record.
  auto it = std::lower_bound(records_.begin(), records_.end(), id,
                             [](const Record& record, RecordId wanted) { return record.id < wanted; });
  return it != records_.end() && it->id == id ? &*it : nullptr;
}

Database::Record* Database::Find(RecordId id) {
  return const_cast<Record*>(static_cast<const Database*>(this)->Find(id));
}

bool Database::SetValue(int field, RecordId id, std::string_view text) {
  Record* record = Find(id);
  if (record == nullptr || field < 0 || field >= static_cast<int>(fields_.size())) return false;
  record->values[static_cast<size_t>(field)].assign(text);
  return true;
}

const std::string* Database::Value(int field, RecordId id) const {
  const Record* record = Find(id);
  if (record == nullptr || field < 0 || field >= static_cast<int>(fields_.size())) return nullptr;
  return &record->values[static_cast<size_t>(field)];
}

std::vector<RecordId> Database::ReplaceRecords(std::vector<std::vector<std::string>> values) {
  std::vector<Record> fresh;
  fresh.reserve(values.size());
  std::vector<RecordId> ids;
  ids.reserve(values.size());
  RecordId id = nextId_;
  for (std::vector<std::string>& row : values) {
    row.resize(fields_.size());
    fresh.push_back(Record{id, std::move(row)});
    ids.push_back(id++);
  }
  // Nothing above touched the database, so a failure there leaves it as it was.
  records_.swap(fresh);
  nextId_ = id;
  return ids;
}

std::vector<RecordId> Database::Records(ListOrder order) const {
  std::vector<RecordId> ids;
  ids.reserve(records_.size());
  for (const Record& record : records_) ids.push_back(record.id);
  if (order == ListOrder::Insertion) return ids;
  int dateField = -1;
  for (size_t i = 0; i < fields_.size() && dateField < 0; ++i) {
    if (fields_[i].type == FieldType::Date) dateField = static_cast<int>(i);
  }
  if (dateField < 0) return ids;
  struct Keyed {
    std::optional<DateKey> date;
    RecordId id;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(records_.size());
  for (const Record& record : records_) {
    keyed.push_back(Keyed{ParseRecordDate(record.values[static_cast<size_t>(dateField)]), record.id});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (!a.date || !b.date) return a.date.has_value() && !b.date.has_value();
    return *a.date < *b.date;
  });
  for (size_t i = 0; i < keyed.size(); ++i) ids[i] = keyed[i].id;
  return ids;
}

}  // namespace kartei
