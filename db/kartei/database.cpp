/*
 * Keeps the fields, the records in a RecordTable whose positions are identifier minus firstId_,
 * and a journal that is worked out on demand and cached. Every change to the set of records, or to
 * a value of the journal field, calls JournalChanged, which marks the cached journal stale and
 * drops the dates handed in by ReplaceRecords. Read, together with a list given to FollowList,
 * prefetches records further along that list. RemoveAllRecords and ReplaceRecords move firstId_ up
 * to nextId_, so identifiers handed out earlier no longer resolve.
 */
#include "db/kartei/database.h"

#include <stdexcept>

#include "db/kartei/selection.h"

namespace kartei {

bool Database::AddField(const Field& field, int index, std::string& error) {
  // Fields are only appended: with three fields, index 3 is accepted and any other index is
  // refused.
  if (index != static_cast<int>(fields_.size())) {
    error = "Feld " + std::to_string(index) + " kann nicht angelegt werden: Das nächste Feld ist " +
            std::to_string(fields_.size()) + ".";
    return false;
  }
  if (field.name.empty()) {
    error = "Ein Feld braucht einen Namen.";
    return false;
  }
  // Both the name and a non-empty title are checked against every existing name and title, so
  // FieldIndex stays unambiguous.
  if (FieldIndex(field.name) >= 0 || (!field.title.empty() && FieldIndex(field.title) >= 0)) {
    error = "Das Feld „" + field.name + "“ gibt es schon.";
    return false;
  }
  // Reserving first means the push_back below does not need to grow the vector after the table has
  // already gained its column.
  fields_.reserve(fields_.size() + 1);
  records_.AddField();
  JournalChanged();
  fields_.push_back(field);
  // Only the first date field becomes the journal field; date fields added later leave it
  // unchanged.
  if (journalField_ < 0 && field.type == FieldType::Date) journalField_ = index;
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
  records_.AddRecord();
  JournalChanged();
  // nextId_ stays equal to firstId_ plus the record count, so the new record's position maps back
  // to this identifier.
  return nextId_++;
}

bool Database::SetValue(int field, RecordId id, std::string_view text) {
  const auto index = IndexOf(id);
  if (!index || field < 0 || field >= static_cast<int>(fields_.size())) return false;
  records_.Set(*index, static_cast<size_t>(field), text);
  // Values of other fields do not affect the journal order, so the cache survives them.
  if (field == JournalField()) JournalChanged();
  return true;
}

StoredValue Database::Value(int field, RecordId id) const {
  const auto index = IndexOf(id);
  if (!index || field < 0 || field >= static_cast<int>(fields_.size())) return StoredValue();
  return StoredValue(records_.Get(*index, static_cast<size_t>(field)));
}

StoredValue Database::Read(int field, RecordId id) {
  ReadAhead(id);
  return Value(field, id);
}

void Database::FollowList(std::vector<RecordId> list) {
  followed_ = std::move(list);
  followedAt_ = 0;
}

void Database::ReadAhead(RecordId id) {
  // The rows of records this far ahead are fetched, and the values of those half as far, whose
  // rows were fetched a while ago: far enough to arrive in time, near enough to stay cached.
  constexpr size_t kRowsAhead = 16;
  constexpr size_t kValuesAhead = 8;
  const size_t count = followed_.size();
  // Reading several fields of one record calls this once per field; only a step to the next record
  // moves the place.
  if (followedAt_ < count && followed_[followedAt_] == id) return;  // the same record again
  if (followedAt_ + 1 < count && followed_[followedAt_ + 1] == id) {
    ++followedAt_;
  } else if (count > 0 && followed_[0] == id) {
    followedAt_ = 0;  // the list read from the start (again)
  } else {
    return;
  }
  auto prefetch = [&](size_t ahead, bool values) {
    if (followedAt_ + ahead >= count) return;
    const auto index = IndexOf(followed_[followedAt_ + ahead]);
    if (!index) return;
    if (values) {
      records_.PrefetchValues(*index);
    } else {
      records_.PrefetchRow(*index);
    }
  };
  prefetch(kRowsAhead, false);
  prefetch(kValuesAhead, true);
}

void Database::RemoveAllRecords() {
  records_.Clear();
  JournalChanged();
  // The table is empty now; old identifiers fall below firstId_ and IndexOf rejects them.
  firstId_ = nextId_;
}

std::vector<RecordId> Database::ReplaceRecords(std::vector<std::vector<std::string>> values) {
  RecordTable table(fields_.size());
  table.Reserve(values.size());
  for (const std::vector<std::string>& row : values) {
    const size_t record = table.AddRecord();
    // Values beyond the field count are dropped, and missing ones stay empty.
    for (size_t field = 0; field < row.size() && field < fields_.size(); ++field) table.Set(record, field, row[field]);
  }
  const RecordId first = ReplaceRecords(std::move(table));
  std::vector<RecordId> ids;
  ids.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i) ids.push_back(first + static_cast<RecordId>(i));
  return ids;
}

RecordId Database::ReplaceRecords(RecordTable&& table, std::vector<uint64_t> journalDates) {
  if (table.fieldCount() != fields_.size()) throw std::logic_error("records made for other fields");
  records_ = std::move(table);
  JournalChanged();
  // This must come after JournalChanged, which clears journalDates_; a count that does not match
  // the records is ignored.
  if (journalField_ >= 0 && journalDates.size() == records_.size()) journalDates_ = std::move(journalDates);
  firstId_ = nextId_;
  // For example, with nextId_ 5 and three records, the records get 5 to 7 and nextId_ becomes 8.
  nextId_ += static_cast<RecordId>(records_.size());
  return firstId_;
}

std::vector<RecordId> Database::Records(ListOrder order) const { return SelectRecords(*this, Selection{}, order); }

const JournalIndex& Database::Journal() const {
  if (!journalCurrent_) {
    journal_ = MakeJournal(*this);
    journalCurrent_ = true;
    // Swapping with an empty vector frees the dates' memory, since once the journal is made they
    // are no longer read.
    std::vector<uint64_t>().swap(journalDates_);
  }
  return journal_;
}

std::optional<RecordId> Database::FirstOfJournal() const {
  if (records_.size() == 0) return std::nullopt;
  // Without a date field the journal is the insertion order, so its first record is the first one
  // added.
  if (journalField_ < 0) return IdAt(0);
  // Worked out whole: whoever looks for the first of the journal mostly lists it next.
  return IdAt(Journal().order.front());
}

}  // namespace kartei
