#include "db/kartei/record_table.h"

#include <cstring>
#include <new>

namespace kartei {

namespace {

// A new database starts small; chunks double up to the largest size a reference can address.
constexpr std::size_t kFirstChunkSize = 4096;

}  // namespace

TextStore::TextStore() {
  current_ = NewChunk(kFirstChunkSize);
  capacity_ = kFirstChunkSize;
  chunks_[current_][0] = '\0';  // reference 0: the empty text
  used_ = 1;
}

std::size_t TextStore::NewChunk(std::size_t size) {
  if (chunks_.size() == kMaxChunks) throw std::bad_alloc();
  // Not zeroed: pages that are never written never take up memory.
  chunks_.emplace_back(new char[size]);
  return chunks_.size() - 1;
}

TextRef TextStore::Append(std::string_view text) {
  const std::size_t need = text.size() + 1;
  std::size_t chunk = current_;
  std::size_t offset = used_;
  if (need > kChunkSize) {
    // Too long for any chunk of its own size class: one chunk that holds just this value.
    // Its offset is 0, so the reference needs no more bits than any other.
    chunk = NewChunk(need);
    offset = 0;
  } else {
    if (need > capacity_ - used_) {
      std::size_t size = capacity_ * 2;
      if (size > kChunkSize) size = kChunkSize;
      if (size < need) size = need;
      chunk = NewChunk(size);
      current_ = chunk;
      capacity_ = size;
      used_ = 0;
    }
    offset = used_;
    used_ += need;
  }
  char* at = chunks_[chunk].get() + offset;
  std::memcpy(at, text.data(), text.size());
  at[text.size()] = '\0';
  return static_cast<TextRef>((chunk << kOffsetBits) | offset);
}

void RecordTable::Reserve(std::size_t records) {
  base_.reserve(records);
  distance_.reserve(records * fieldCount_);
}

void RecordTable::AddField() {
  const std::size_t records = size();
  const std::size_t wideRecords = wide_.size() / (fieldCount_ == 0 ? 1 : fieldCount_);
  std::vector<uint8_t> distance;
  distance.reserve(records * (fieldCount_ + 1));
  std::vector<TextRef> wide;
  wide.reserve(wideRecords * (fieldCount_ + 1));
  for (std::size_t r = 0; r < records; ++r) {
    distance.insert(distance.end(), distance_.begin() + static_cast<std::ptrdiff_t>(r * fieldCount_),
                    distance_.begin() + static_cast<std::ptrdiff_t>((r + 1) * fieldCount_));
    distance.push_back(kEmpty);
  }
  for (std::size_t w = 0; w < wideRecords; ++w) {
    wide.insert(wide.end(), wide_.begin() + static_cast<std::ptrdiff_t>(w * fieldCount_),
                wide_.begin() + static_cast<std::ptrdiff_t>((w + 1) * fieldCount_));
    wide.push_back(0);
  }
  distance_.swap(distance);
  wide_.swap(wide);
  ++fieldCount_;
}

std::size_t RecordTable::AddRecord() {
  distance_.insert(distance_.end(), fieldCount_, kEmpty);
  base_.push_back(0);
  return base_.size() - 1;
}

void RecordTable::Set(std::size_t record, std::size_t field, std::string_view text) {
  const TextRef old = RefOf(record, field);
  if (!text.empty() && old != 0) {
    char* place = store_.MutableAt(old);
    if (text.size() <= std::strlen(place)) {
      std::memcpy(place, text.data(), text.size());
      place[text.size()] = '\0';
      return;
    }
  }
  SetRef(record, field, text.empty() ? TextRef{0} : store_.Append(text));
}

void RecordTable::SetRef(std::size_t record, std::size_t field, TextRef ref) {
  uint32_t& base = base_[record];
  if (base & kWide) {
    wide_[(base & ~kWide) * fieldCount_ + field] = ref;
    return;
  }
  uint8_t& distance = distance_[record * fieldCount_ + field];
  if (ref == 0) {
    distance = kEmpty;
    return;
  }
  if (base == 0) base = ref;  // the record's first value
  if (ref >= base && ref - base < kEmpty) {
    distance = static_cast<uint8_t>(ref - base);
    return;
  }
  MakeWide(record);
  wide_[(base & ~kWide) * fieldCount_ + field] = ref;
}

void RecordTable::MakeWide(std::size_t record) {
  const std::size_t index = wide_.size() / fieldCount_;
  for (std::size_t field = 0; field < fieldCount_; ++field) wide_.push_back(RefOf(record, field));
  base_[record] = kWide | static_cast<uint32_t>(index);
}

}  // namespace kartei
