#include "db/kartei/record_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kartei {
namespace {

// Texts of every size the store treats differently: empty, short, longer than a record's
// byte of distance reaches, and longer than a whole chunk.
std::string TextOfSize(size_t size, uint32_t seed) {
  std::string text(size, ' ');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (seed + i * 7) % 26);
  return text;
}

class Numbers {
public:
  uint32_t Below(uint32_t limit) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33) % limit;
  }

private:
  uint64_t state_ = 12;
};

size_t RandomSize(Numbers& numbers) {
  switch (numbers.Below(40)) {
    case 0: case 1: return 0;
    case 2: case 3: return 200 + numbers.Below(400);  // past the reach of one byte
    case 4: return 3000 + numbers.Below(5000);
    default: return numbers.Below(20);
  }
}

TEST(KarteiRecordTable, ValuesReadBackAsSetWhateverTheirSizeAndOrder) {
  RecordTable table(3);
  std::vector<std::vector<std::string>> model;
  Numbers numbers;
  for (int step = 0; step < 60000; ++step) {
    if (numbers.Below(10) < 3 || model.empty()) {
      EXPECT_EQ(table.AddRecord(), model.size());
      model.emplace_back(table.fieldCount());
    } else if (step % 20000 == 10000) {
      table.AddField();
      for (auto& record : model) record.emplace_back();
    } else {
      // Mostly the newest record field by field, as a reader fills it; now and then an older one.
      const size_t record = numbers.Below(4) == 0 ? numbers.Below(static_cast<uint32_t>(model.size())) : model.size() - 1;
      const size_t field = numbers.Below(static_cast<uint32_t>(table.fieldCount()));
      const std::string text = TextOfSize(RandomSize(numbers), static_cast<uint32_t>(step));
      table.Set(record, field, text);
      model[record][field] = text;
    }
  }
  const std::string huge = TextOfSize(3 * 1024 * 1024, 5);  // longer than any chunk
  table.Set(0, 1, huge);
  model[0][1] = huge;
  ASSERT_EQ(table.size(), model.size());
  for (size_t r = 0; r < model.size(); ++r) {
    for (size_t f = 0; f < model[r].size(); ++f) {
      ASSERT_EQ(table.Get(r, f), model[r][f]) << "record " << r << ", field " << f;
    }
  }
}

TEST(KarteiRecordTable, AValueStaysWhereItIsUntilItIsSetAgain) {
  RecordTable table(2);
  const size_t first = table.AddRecord();
  table.Set(first, 0, "bleibt");
  table.Set(first, 1, "lang genug für Kürzeres");
  const char* kept = table.Get(first, 0);
  const char* replaced = table.Get(first, 1);
  // Enough values after it to fill many chunks.
  for (int i = 0; i < 20000; ++i) {
    const size_t record = table.AddRecord();
    table.Set(record, 0, TextOfSize(100, static_cast<uint32_t>(i)));
  }
  EXPECT_EQ(table.Get(first, 0), kept);
  EXPECT_STREQ(kept, "bleibt");
  // A shorter value takes the place of the old one; a longer one goes elsewhere.
  table.Set(first, 1, "kürzer");
  EXPECT_EQ(table.Get(first, 1), replaced);
  EXPECT_STREQ(replaced, "kürzer");
  table.Set(first, 1, "jetzt deutlich länger als zuvor");
  EXPECT_STREQ(table.Get(first, 1), "jetzt deutlich länger als zuvor");
  table.Set(first, 1, "");
  EXPECT_STREQ(table.Get(first, 1), "");
  EXPECT_EQ(table.Get(first, 0), kept);
}

TEST(KarteiRecordTable, ClearKeepsTheFields) {
  RecordTable table(2);
  table.Set(table.AddRecord(), 1, "x");
  table.Clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.fieldCount(), 2u);
  const size_t record = table.AddRecord();
  EXPECT_STREQ(table.Get(record, 0), "");
  EXPECT_STREQ(table.Get(record, 1), "");
}

// A table that reserves its size before its first record lies in one block; more records than
// it reserved, and a field added on the way, go on in further blocks.
TEST(KarteiRecordTable, ReservedOrNotEveryRecordKeepsItsValues) {
  for (const size_t reserved : {size_t{0}, size_t{1}, size_t{1000}, size_t{5000}, size_t{70000}}) {
    SCOPED_TRACE(reserved);
    RecordTable table(2);
    table.Reserve(reserved);
    const size_t records = reserved + reserved / 2 + 3000;
    for (size_t r = 0; r < records; ++r) {
      EXPECT_EQ(table.AddRecord(), r);
      table.Set(r, r % 2, std::to_string(r));
      if (r == reserved) table.AddField();
    }
    ASSERT_EQ(table.size(), records);
    for (size_t r = 0; r < records; ++r) {
      ASSERT_EQ(table.Get(r, r % 2), std::to_string(r)) << r;
      ASSERT_STREQ(table.Get(r, 1 - r % 2), "") << r;
      ASSERT_STREQ(table.Get(r, 2), "") << r;
    }
  }
}

}  // namespace
}  // namespace kartei
