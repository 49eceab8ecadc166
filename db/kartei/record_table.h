#pragma once
// The records' values as the library keeps them: every value once, NUL-terminated, in large
// chunks of memory that never move, and per record a few bytes that say where its values lie.
// A value's address stays valid until the value is set again or the table is cleared, so the
// library can hand out its texts without copying or measuring them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kartei {

// Where a value lies: a number for each byte of the store, which maps it in pages of 64 KB to
// the chunks that hold them. 0 is the empty text, which every store holds at its beginning.
using TextRef = uint32_t;

class TextStore {
public:
  TextStore();
  TextStore(TextStore&&) noexcept = default;
  TextStore& operator=(TextStore&&) noexcept = default;

  // Copies text and a NUL behind it into the store. Throws std::bad_alloc when the store is
  // full: it addresses 2 GB, more than a 32-bit process has.
  TextRef Append(std::string_view text);
  // Takes bytes over as a chunk of its own, where they are, and returns the reference of the
  // first; the caller may then write into it (MutableAt).
  TextRef Adopt(std::string&& bytes);
  const char* At(TextRef ref) const { return pages_[ref >> kPageBits] + (ref & kPageMask); }
  char* MutableAt(TextRef ref) { return pages_[ref >> kPageBits] + (ref & kPageMask); }
  // The bytes appended and adopted: every value in it once, with its NUL.
  std::size_t size() const { return size_; }

private:
  static constexpr unsigned kPageBits = 16;
  static constexpr TextRef kPageMask = (TextRef{1} << kPageBits) - 1;
  static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
  // References stay below 2^31, so their top bit is free (RecordTable uses it).
  static constexpr std::size_t kMaxPages = std::size_t{1} << (31 - kPageBits);
  static constexpr std::size_t kLargestChunk = 128 * kPageSize;  // 8 MB

  // Gives the chunk at data pages of its own from the next free one on; returns its reference.
  TextRef Map(char* data, std::size_t size);

  std::vector<std::unique_ptr<char[]>> chunks_;
  std::vector<std::unique_ptr<std::string>> adopted_;  // a string object never moves its bytes
  std::vector<char*> pages_;
  char* current_ = nullptr;      // the chunk that short values go into
  TextRef currentRef_ = 0;       // its reference
  std::size_t used_ = 0;         // bytes used in it
  std::size_t capacity_ = 0;     // its size
  std::size_t size_ = 0;
};

// Rows of a fixed number of bytes in blocks that double in size and never move: a table that
// grows copies nothing and touches no memory but that of its own rows.
class RowBlocks {
public:
  explicit RowBlocks(std::size_t stride) : stride_(stride) {}
  RowBlocks(RowBlocks&&) noexcept = default;
  RowBlocks& operator=(RowBlocks&&) noexcept = default;

  std::size_t size() const { return count_; }
  std::size_t stride() const { return stride_; }
  uint8_t* At(std::size_t row) {
    std::size_t offset;
    const std::size_t block = BlockOf(row, offset);
    return blocks_[block].get() + offset * stride_;
  }
  const uint8_t* At(std::size_t row) const { return const_cast<RowBlocks*>(this)->At(row); }
  // A new row, every byte fill; returns it.
  uint8_t* Append(uint8_t fill);
  // Makes the blocks for this many rows beforehand.
  void Reserve(std::size_t rows);

private:
  // Block k holds 2^(firstShift_ + k) rows, the first of them row 2^firstShift_ * (2^k - 1).
  std::size_t BlockOf(std::size_t row, std::size_t& offset) const {
    const std::size_t block = static_cast<std::size_t>(std::bit_width((row >> firstShift_) + 1)) - 1;
    offset = row - (((std::size_t{1} << block) - 1) << firstShift_);
    return block;
  }
  void AddBlock();

  std::size_t stride_;
  // The first block's rows as a power of two: 1024, or as many as a table reserves before its
  // first row, so that a table whose size is known lies in one block.
  unsigned firstShift_ = 10;
  std::size_t count_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

// The values of records with a fixed number of fields. Per record, in one row of a few bytes:
// the reference of one of its values (the base) and one byte per field, the distance of that
// field's value from the base. Values set one after the other lie close together, so a byte
// almost always suffices; a record where it does not is kept "wide", with one full reference
// per field elsewhere.
class RecordTable {
public:
  explicit RecordTable(std::size_t fieldCount = 0) : fieldCount_(fieldCount), rows_(StrideFor(fieldCount)) {}
  RecordTable(RecordTable&&) noexcept = default;
  RecordTable& operator=(RecordTable&&) noexcept = default;

  std::size_t size() const { return rows_.size(); }
  std::size_t fieldCount() const { return fieldCount_; }

  void Reserve(std::size_t records);
  // A new field, empty in every record.
  void AddField();
  // A new record with every value empty; returns its index.
  std::size_t AddRecord();
  // Stores the value; a value no longer than the one it replaces takes its place.
  void Set(std::size_t record, std::size_t field, std::string_view text);
  // Makes a text already in the store (Adopt, MutableAt) the value.
  void SetStored(std::size_t record, std::size_t field, TextRef ref) { SetRef(record, field, ref); }
  // The value, NUL-terminated, never null.
  const char* Get(std::size_t record, std::size_t field) const { return store_.At(RefOf(record, field)); }
  // Removes every record; the fields stay.
  void Clear() { *this = RecordTable(fieldCount_); }
  // Adds the records of other, a table of the same fields whose values all lie in this one's
  // store (other's own store holds none).
  void AppendRecordsOf(const RecordTable& other);

  // Asks the processor to fetch the record's row, or the row's values, into its cache: a hint
  // for reading ahead, with no effect on what is read.
  void PrefetchRow(std::size_t record) const { Prefetch(rows_.At(record)); }
  void PrefetchValues(std::size_t record) const {
    const uint32_t base = Base(record);
    if (base == 0 || (base & kWide)) return;
    const char* values = store_.At(base);
    Prefetch(values);
    Prefetch(values + 64);
  }

  TextStore& store() { return store_; }
  const TextStore& store() const { return store_; }

private:
  static constexpr uint32_t kWide = uint32_t{1} << 31;  // the base is an index into wide_
  static constexpr uint8_t kEmpty = 0xFF;               // distance of an empty value

  static void Prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
    // A function that only prefetches looks to the compiler like one without any effect, and
    // it leaves out the calls of such functions: this says otherwise, and emits nothing.
    asm volatile("");
#else
    (void)address;
#endif
  }

  static std::size_t StrideFor(std::size_t fields) { return (sizeof(uint32_t) + fields + 3) & ~std::size_t{3}; }

  uint32_t Base(std::size_t record) const {
    uint32_t base;
    std::memcpy(&base, rows_.At(record), sizeof base);
    return base;
  }
  void SetBase(std::size_t record, uint32_t base) {
    std::memcpy(rows_.At(record), &base, sizeof base);
  }
  TextRef RefOf(std::size_t record, std::size_t field) const {
    const uint8_t* const row = rows_.At(record);
    uint32_t base;
    std::memcpy(&base, row, sizeof base);
    if (base & kWide) return wide_[(base & ~kWide) * fieldCount_ + field];
    const uint8_t distance = row[sizeof(uint32_t) + field];
    return distance == kEmpty ? TextRef{0} : base + distance;
  }
  void SetRef(std::size_t record, std::size_t field, TextRef ref);
  void MakeWide(std::size_t record);

  TextStore store_;
  std::size_t fieldCount_ = 0;
  RowBlocks rows_;              // per record: base (0 while it holds no value), then distances
  std::vector<TextRef> wide_;   // per wide record and field
};

}  // namespace kartei
