#pragma once
// The records' values as the library keeps them: every value once, NUL-terminated, in large
// chunks of memory that never move, and per record a few bytes that say where its values lie.
// A value's address stays valid until the value is set again or the table is cleared, so the
// library can hand out its texts without copying or measuring them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kartei {

// Where a value lies: chunk number and offset within the chunk in one number. 0 is the empty
// text, which every table holds once at its very beginning.
using TextRef = uint32_t;

class TextStore {
public:
  TextStore();
  TextStore(TextStore&&) noexcept = default;
  TextStore& operator=(TextStore&&) noexcept = default;

  // Copies text and a NUL behind it into the store. Throws std::bad_alloc when the store is
  // full: it addresses 2 GB, more than a 32-bit process has.
  TextRef Append(std::string_view text);
  const char* At(TextRef ref) const { return chunks_[ref >> kOffsetBits].get() + (ref & kOffsetMask); }
  char* MutableAt(TextRef ref) { return chunks_[ref >> kOffsetBits].get() + (ref & kOffsetMask); }

private:
  static constexpr unsigned kOffsetBits = 20;
  static constexpr TextRef kOffsetMask = (TextRef{1} << kOffsetBits) - 1;
  static constexpr std::size_t kChunkSize = std::size_t{1} << kOffsetBits;
  // Chunk numbers stay below 2^11, so a reference keeps its top bit free (RecordTable uses it).
  static constexpr std::size_t kMaxChunks = std::size_t{1} << 11;

  std::size_t NewChunk(std::size_t size);

  std::vector<std::unique_ptr<char[]>> chunks_;
  std::size_t current_ = 0;      // the chunk that short values go into
  std::size_t used_ = 0;         // bytes used in it
  std::size_t capacity_ = 0;     // its size
};

// The values of records with a fixed number of fields. Per record: the reference of one of
// its values (the base) and one byte per field, the distance of that field's value from the
// base. Values set one after the other lie close together, so a byte almost always suffices;
// a record where it does not is kept "wide", with one full reference per field.
class RecordTable {
public:
  explicit RecordTable(std::size_t fieldCount = 0) : fieldCount_(fieldCount) {}
  RecordTable(RecordTable&&) noexcept = default;
  RecordTable& operator=(RecordTable&&) noexcept = default;

  std::size_t size() const { return base_.size(); }
  std::size_t fieldCount() const { return fieldCount_; }

  void Reserve(std::size_t records);
  // A new field, empty in every record.
  void AddField();
  // A new record with every value empty; returns its index.
  std::size_t AddRecord();
  // Stores the value; a value no longer than the one it replaces takes its place.
  void Set(std::size_t record, std::size_t field, std::string_view text);
  // The value, NUL-terminated, never null.
  const char* Get(std::size_t record, std::size_t field) const { return store_.At(RefOf(record, field)); }
  // Removes every record; the fields stay.
  void Clear() { *this = RecordTable(fieldCount_); }

private:
  static constexpr uint32_t kWide = uint32_t{1} << 31;  // base_ holds an index into wide_
  static constexpr uint8_t kEmpty = 0xFF;               // distance of an empty value

  TextRef RefOf(std::size_t record, std::size_t field) const {
    const uint32_t base = base_[record];
    if (base & kWide) return wide_[(base & ~kWide) * fieldCount_ + field];
    const uint8_t distance = distance_[record * fieldCount_ + field];
    return distance == kEmpty ? TextRef{0} : base + distance;
  }
  void SetRef(std::size_t record, std::size_t field, TextRef ref);
  void MakeWide(std::size_t record);

  TextStore store_;
  std::size_t fieldCount_ = 0;
  std::vector<uint32_t> base_;      // per record; 0 while it holds no value
  std::vector<uint8_t> distance_;   // per record and field
  std::vector<TextRef> wide_;       // per wide record and field
};

}  // namespace kartei
