#include "db/kartei/selection.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "core/large_buffer.h"
#include "db/kartei/database.h"
#include "util/text.h"

namespace kartei {

namespace {

// Blanks, tabs and line ends around an expression do not count.
std::string_view Trim(std::string_view text) { return bw::Trim(text, " \t\r\n"); }

// A date as one number: year, month, day in bit fields that compare as the parts do. A bound
// need not be a real day; its month is kept only up to 13 and its day up to 32, which compare
// with every real day as the full values would.
uint64_t PackedDate(const DateKey& key) {
  const uint64_t month = key.month > 12 ? 13 : static_cast<uint64_t>(key.month);
  const uint64_t day = key.month > 12 ? 0 : key.day > 31 ? 32 : static_cast<uint64_t>(key.day);
  return (static_cast<uint64_t>(key.year) << 10) | (month << 6) | day;
}

// The positions in journal order of records with these dates (kNoDate for none). The dates
// of a database mostly lie within a few years, a few thousand different values: then counting
// them sorts in two passes; else a sort. Either keeps records of the same day as added.
std::vector<uint32_t> JournalOrder(const std::vector<uint64_t>& dates) {
  uint64_t first = kNoDate;
  uint64_t last = 0;
  for (const uint64_t date : dates) {
    if (date == kNoDate) continue;
    first = std::min(first, date);
    last = std::max(last, date);
  }
  std::vector<uint32_t> order(dates.size());
  if (first == kNoDate || last - first <= 4 * dates.size() + 4096) {
    // One slot per date from first to last, and one for the undated, which come last.
    const size_t undated = first == kNoDate ? 0 : static_cast<size_t>(last - first) + 1;
    std::vector<uint32_t> start(undated + 2, 0);
    auto slot = [&](uint64_t date) { return date == kNoDate ? undated : static_cast<size_t>(date - first); };
    for (const uint64_t date : dates) ++start[slot(date) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    for (size_t i = 0; i < dates.size(); ++i) order[start[slot(dates[i])]++] = static_cast<uint32_t>(i);
    return order;
  }
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&dates](uint32_t a, uint32_t b) { return dates[a] < dates[b]; });
  return order;
}

}  // namespace

uint64_t DayKey(long year, long month, long day) { return PackedDate(DateKey{year, month, day}); }

uint64_t RecordDateKey(const char* text) {
  // The form nearly every stored date has, day and month of one or two digits and a year of
  // four, is read straight away; any other the general way.
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10u; };
  const char* p = text;
  long parts[3] = {0, 0, 0};
  bool plain = true;
  for (int part = 0; part < 3 && plain; ++part) {
    const int most = part == 2 ? 4 : 2;
    int length = 0;
    while (length < most && digit(*p)) {
      parts[part] = parts[part] * 10 + (*p++ - '0');
      ++length;
    }
    plain = part == 2 ? length == 4 && *p == '\0' : length > 0 && *p++ == '.';
  }
  if (plain) {
    const DateKey key{parts[2], parts[1], parts[0]};
    return detail::IsRealDay(key) ? PackedDate(key) : kNoDate;
  }
  const auto key = detail::ReadDate(text, [](const char* at) { return *at == '\0'; });
  return key && detail::IsRealDay(*key) ? PackedDate(*key) : kNoDate;
}

std::optional<Selection> ParseSelection(std::string_view text, const Database& db, std::string& error) {
  static constexpr std::string_view kOpen = "\\eval{";
  static constexpr std::string_view kAnd = " and ";
  const std::string whole(text);
  text = Trim(text);
  if (!text.empty() && text.back() == ';') text = Trim(text.substr(0, text.size() - 1));
  Selection selection;
  if (text.empty()) return selection;
  auto fail = [&](const std::string& why) {
    error = "Die Auswahl „" + whole + "“ ist ungültig: " + why;
    return std::nullopt;
  };
  while (true) {
    if (text.substr(0, kOpen.size()) != kOpen) return fail("Erwartet wird „\\eval{“.");
    text.remove_prefix(kOpen.size());
    const size_t close = text.find('}');
    if (close == std::string_view::npos) return fail("Es fehlt die schließende Klammer „}“.");
    const std::string_view body = text.substr(0, close);
    text.remove_prefix(close + 1);
    const size_t bar1 = body.find('|');
    const size_t bar2 = bar1 == std::string_view::npos ? bar1 : body.find('|', bar1 + 1);
    if (bar2 == std::string_view::npos || body.find('|', bar2 + 1) != std::string_view::npos ||
        body.find('{') != std::string_view::npos) {
      return fail("Ein Vergleich hat die Form \\eval{Feld|Operator|Datum}.");
    }
    const std::string_view fieldName = body.substr(0, bar1);
    const std::string_view op = body.substr(bar1 + 1, bar2 - bar1 - 1);
    const std::string_view value = body.substr(bar2 + 1);
    Term term;
    term.field = db.FieldIndex(fieldName);
    if (term.field < 0) return fail("Das Feld „" + std::string(fieldName) + "“ gibt es nicht.");
    if (db.fields()[static_cast<size_t>(term.field)].type != FieldType::Date) {
      return fail("Das Feld „" + std::string(fieldName) + "“ ist kein Datumsfeld.");
    }
    if (op == ">=") {
      term.comparison = Comparison::AtLeast;
    } else if (op == "<=") {
      term.comparison = Comparison::AtMost;
    } else {
      return fail("Der Operator „" + std::string(op) + "“ ist unbekannt (erlaubt: >= und <=).");
    }
    const auto bound = ParseBoundDate(value);
    if (!bound) return fail("„" + std::string(value) + "“ ist kein Datum aus Tag, Monat und Jahr.");
    term.bound = *bound;
    selection.terms.push_back(term);
    if (text.empty()) return selection;
    if (text.substr(0, kAnd.size()) != kAnd) return fail("Vergleiche werden mit „ and “ verbunden.");
    text.remove_prefix(kAnd.size());
  }
}

bool Matches(const Selection& selection, const Database& db, int32_t record) {
  for (const Term& term : selection.terms) {
    const StoredValue value = db.Value(term.field, record);
    if (!value) return false;
    const auto date = ParseRecordDate(value.c_str());
    if (!date) return false;
    if (term.comparison == Comparison::AtLeast ? *date < term.bound : *date > term.bound) return false;
  }
  return true;
}

JournalIndex MakeJournal(const Database& db) {
  const int field = db.JournalField();
  if (field < 0) throw std::logic_error("a journal without a date field");
  if (const std::vector<uint64_t>* known = db.KnownJournalDates()) return JournalIndex{JournalOrder(*known)};
  const RecordTable& table = db.table();
  std::vector<uint64_t> dates;
  bw::ReserveLargeBuffer(dates, table.size());
  for (size_t i = 0; i < table.size(); ++i) dates.push_back(RecordDateKey(table.Get(i, static_cast<size_t>(field))));
  return JournalIndex{JournalOrder(dates)};
}

std::vector<RecordId> SelectRecords(const Database& db, const Selection& selection, ListOrder order) {
  // The terms as one range of dates per field they name.
  struct Range {
    size_t field;
    uint64_t low = 0;
    uint64_t high = kNoDate;
  };
  std::vector<Range> ranges;
  for (const Term& term : selection.terms) {
    const size_t field = static_cast<size_t>(term.field);
    auto range = std::find_if(ranges.begin(), ranges.end(), [field](const Range& r) { return r.field == field; });
    if (range == ranges.end()) range = ranges.insert(ranges.end(), Range{field});
    const uint64_t bound = PackedDate(term.bound);
    if (term.comparison == Comparison::AtLeast) {
      range->low = std::max(range->low, bound);
    } else {
      range->high = std::min(range->high, bound);
    }
  }
  const RecordTable& table = db.table();
  auto chosen = [&](size_t index, const Range* except) {
    for (const Range& range : ranges) {
      if (&range == except) continue;
      const uint64_t date = RecordDateKey(table.Get(index, range.field));
      if (date == kNoDate || date < range.low || date > range.high) return false;
    }
    return true;
  };

  std::vector<RecordId> ids;
  const int journalField = order == ListOrder::Journal ? db.JournalField() : -1;
  if (journalField < 0) {
    bw::ReserveLargeBuffer(ids, table.size());
    for (size_t i = 0; i < table.size(); ++i) {
      if (chosen(i, nullptr)) ids.push_back(db.IdAt(i));
    }
    return ids;
  }
  // The journal's dates ascend: the records of a range of its field lie together in it. A
  // record without a date satisfies no term, so a term on the journal's field leaves the
  // undated ones out.
  const JournalIndex& journal = db.Journal();
  const auto journalRange = std::find_if(ranges.begin(), ranges.end(), [journalField](const Range& r) {
    return r.field == static_cast<size_t>(journalField);
  });
  uint64_t low = 0;
  uint64_t high = kNoDate;
  if (journalRange != ranges.end()) {
    low = journalRange->low;
    high = std::min(kNoDate - 1, journalRange->high);
  }
  // Halving reads a few dozen dates again rather than keeping every record's date beside it.
  auto dateOf = [&](uint32_t index) { return RecordDateKey(table.Get(index, static_cast<size_t>(journalField))); };
  const auto begin = std::partition_point(journal.order.begin(), journal.order.end(),
                                          [&](uint32_t index) { return dateOf(index) < low; });
  const auto end = low > high ? begin : std::partition_point(begin, journal.order.end(), [&](uint32_t index) {
    return dateOf(index) <= high;
  });
  const size_t from = static_cast<size_t>(begin - journal.order.begin());
  const size_t to = static_cast<size_t>(end - journal.order.begin());
  const Range* const covered = journalRange != ranges.end() ? &*journalRange : nullptr;
  const bool others = ranges.size() > (covered != nullptr ? 1u : 0u);
  bw::ReserveLargeBuffer(ids, to - from);
  for (size_t at = from; at < to; ++at) {
    const size_t index = journal.order[at];
    if (!others || chosen(index, covered)) ids.push_back(db.IdAt(index));
  }
  return ids;
}

}  // namespace kartei
