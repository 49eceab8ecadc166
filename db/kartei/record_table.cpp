/*
 * TextStore copies each value with its NUL into the current chunk and starts a fourfold larger
 * chunk when that one is full. Every chunk is mapped to whole 64 KB pages, so a reference is a
 * page number times 65536 plus an offset. RowBlocks hands out fixed-size rows from power-of-two
 * blocks. RecordTable keeps per row a base reference and one distance byte per field, and moves a
 * record to wide_ once a value does not fit a byte.
 */
#include "db/kartei/record_table.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "core/large_buffer.h"

namespace kartei {

namespace {

// A new database starts small; chunks grow fourfold up to the largest size, so that a large
// one soon fills chunks large enough for large pages.
constexpr std::size_t kFirstChunkSize = 4096;

}  // namespace

// Reference 0 must be the empty text, so the first chunk is mapped at page 0 and its first byte is
// written before anything else.
TextStore::TextStore() {
  chunks_.emplace_back(new char[kFirstChunkSize]);
  current_ = chunks_.back().get();
  currentRef_ = Map(current_, kFirstChunkSize);
  capacity_ = kFirstChunkSize;
  current_[0] = '\0';  // reference 0: the empty text
  used_ = 1;
  size_ = 1;
}

TextRef TextStore::Map(char* data, std::size_t size) {
  const std::size_t first = pages_.size();
  // Whole pages, at least one, even for an empty chunk: a 4096-byte chunk takes one page, and the
  // next chunk starts at reference 65536.
  const std::size_t count = size == 0 ? 1 : (size + kPageSize - 1) / kPageSize;
  if (count > kMaxPages - first) throw std::bad_alloc();
  for (std::size_t page = 0; page < count; ++page) pages_.push_back(data + page * kPageSize);
  return static_cast<TextRef>(first << kPageBits);
}

TextRef TextStore::Append(std::string_view text) {
  const std::size_t need = text.size() + 1;
  char* at = nullptr;
  TextRef ref = 0;
  if (need > kLargestChunk) {
    // Longer than any chunk: a chunk that holds just this value; short values stay where they go.
    // Not zeroed: pages that are never written never take up memory.
    chunks_.emplace_back(new char[need]);
    at = chunks_.back().get();
    bw::platform::AdviseLargeBuffer(at, need);
    ref = Map(at, need);
  } else {
    // A value that does not fit in the rest of the current chunk starts a new one, and that rest
    // stays unused. Sizes go 4096, 16384, 65536 and so on up to 8 MB, and are never below need.
    if (need > capacity_ - used_) {
      std::size_t size = capacity_ * 4;
      if (size > kLargestChunk) size = kLargestChunk;
      if (size < need) size = need;
      chunks_.emplace_back(new char[size]);
      current_ = chunks_.back().get();
      bw::platform::AdviseLargeBuffer(current_, size);
      currentRef_ = Map(current_, size);
      capacity_ = size;
      used_ = 0;
    }
    at = current_ + used_;
    ref = currentRef_ + static_cast<TextRef>(used_);
    used_ += need;
  }
  std::memcpy(at, text.data(), text.size());
  at[text.size()] = '\0';
  size_ += need;
  return ref;
}

TextRef TextStore::Adopt(std::string&& bytes) {
  adopted_.push_back(std::make_unique<std::string>(std::move(bytes)));
  std::string& chunk = *adopted_.back();
  size_ += chunk.size();
  return Map(chunk.data(), chunk.size());
}

uint8_t* RowBlocks::Append(uint8_t fill) {
  std::size_t offset;
  if (BlockOf(count_, offset) == blocks_.size()) AddBlock();
  uint8_t* const row = At(count_++);
  std::memset(row, fill, stride_);
  return row;
}

void RowBlocks::Reserve(std::size_t rows) {
  if (rows == 0) return;
  if (blocks_.empty()) {
    // Only before the first block: bit_width(rows - 1) is the smallest shift whose block holds all
    // rows, so 5000 gives 13 (8192 rows); up to 1024 rows the shift stays 10.
    firstShift_ = std::max(firstShift_, static_cast<unsigned>(std::bit_width(rows - 1)));
  }
  std::size_t offset;
  const std::size_t last = BlockOf(rows - 1, offset);
  while (blocks_.size() <= last) AddBlock();
}

void RowBlocks::AddBlock() {
  const std::size_t shift = firstShift_ + blocks_.size();
  // Beyond what the process can address: a 32-bit process reaches it long before the shift does.
  if (shift >= std::numeric_limits<std::size_t>::digits ||
      (std::size_t{1} << shift) > std::numeric_limits<std::size_t>::max() / stride_) {
    throw std::bad_alloc();
  }
  const std::size_t bytes = (std::size_t{1} << shift) * stride_;
  // Not zeroed: the pages of rows never added never take up memory.
  blocks_.emplace_back(new uint8_t[bytes]);
  bw::platform::AdviseLargeBuffer(blocks_.back().get(), bytes);
}

void RecordTable::AddField() {
  // The stride may change, so every row is copied into new blocks; the kEmpty fill leaves the new
  // field's byte empty. For example, 3 fields give stride 8 and 5 fields give 12.
  RowBlocks rows(StrideFor(fieldCount_ + 1));
  rows.Reserve(size());
  for (std::size_t r = 0; r < size(); ++r) {
    std::memcpy(rows.Append(kEmpty), rows_.At(r), sizeof(uint32_t) + fieldCount_);
  }
  // Each wide record gets reference 0 for the new field; its index in wide_ stays the same, so the
  // bases need no change.
  const std::size_t wideRecords = fieldCount_ == 0 ? 0 : wide_.size() / fieldCount_;
  std::vector<TextRef> wide;
  wide.reserve(wideRecords * (fieldCount_ + 1));
  for (std::size_t w = 0; w < wideRecords; ++w) {
    wide.insert(wide.end(), wide_.begin() + static_cast<std::ptrdiff_t>(w * fieldCount_),
                wide_.begin() + static_cast<std::ptrdiff_t>((w + 1) * fieldCount_));
    wide.push_back(0);
  }
  rows_ = std::move(rows);
  wide_.swap(wide);
  ++fieldCount_;
}

void RecordTable::Reserve(std::size_t records) { rows_.Reserve(records); }

void RecordTable::AppendRecordsOf(const RecordTable& other) {
  // other's store must be as a new store leaves it, holding only the empty text.
  if (other.fieldCount_ != fieldCount_ || other.store_.size() != TextStore().size()) {
    throw std::logic_error("records of another table or store");
  }
  rows_.Reserve(size() + other.size());
  for (std::size_t r = 0; r < other.size(); ++r) {
    const uint8_t* const row = other.rows_.At(r);
    uint32_t base;
    std::memcpy(&base, row, sizeof base);
    // Distances count from an absolute base, so a narrow row reads the same here; a wide row's
    // base indexes other's wide_, so its values are set again one by one.
    if (!(base & kWide)) {
      // The references are this store's: the row says the same here.
      std::memcpy(rows_.Append(kEmpty), row, rows_.stride());
      continue;
    }
    const std::size_t record = AddRecord();
    for (std::size_t field = 0; field < fieldCount_; ++field) SetRef(record, field, other.RefOf(r, field));
  }
}

std::size_t RecordTable::AddRecord() {
  const std::size_t record = size();
  uint8_t* const row = rows_.Append(kEmpty);
  const uint32_t noValue = 0;
  std::memcpy(row, &noValue, sizeof noValue);
  return record;
}

void RecordTable::Set(std::size_t record, std::size_t field, std::string_view text) {
  const TextRef old = RefOf(record, field);
  // A non-empty value no longer than the old one's current length overwrites it in place, and
  // memmove allows the two to overlap. For example, Bonn replaces Berlin in place, and Hamburg,
  // which is longer than Bonn, is then appended.
  if (!text.empty() && old != 0) {
    char* place = store_.MutableAt(old);
    if (text.size() <= std::strlen(place)) {
      std::memmove(place, text.data(), text.size());
      place[text.size()] = '\0';
      return;
    }
  }
  SetRef(record, field, text.empty() ? TextRef{0} : store_.Append(text));
}

void RecordTable::SetRef(std::size_t record, std::size_t field, TextRef ref) {
  uint8_t* const row = rows_.At(record);
  uint32_t base;
  std::memcpy(&base, row, sizeof base);
  if (base & kWide) {
    wide_[(base & ~kWide) * fieldCount_ + field] = ref;
    return;
  }
  uint8_t& distance = row[sizeof(uint32_t) + field];
  if (ref == 0) {
    distance = kEmpty;
    return;
  }
  if (base == 0) {
    base = ref;  // the record's first value
    std::memcpy(row, &base, sizeof base);
  }
  // Distance 255 is kEmpty, so only 0 to 254 fit: with base 1000, ref 1010 gives 10, while 990 or
  // 1300 makes the record wide.
  if (ref >= base && ref - base < kEmpty) {
    distance = static_cast<uint8_t>(ref - base);
    return;
  }
  // MakeWide copies the record's references first and then turns its base into kWide plus an
  // index, so the base is read again here.
  MakeWide(record);
  wide_[(Base(record) & ~kWide) * fieldCount_ + field] = ref;
}

void RecordTable::MakeWide(std::size_t record) {
  const std::size_t index = wide_.size() / fieldCount_;
  for (std::size_t field = 0; field < fieldCount_; ++field) wide_.push_back(RefOf(record, field));
  SetBase(record, kWide | static_cast<uint32_t>(index));
}

}  // namespace kartei
