#include "db/kartei/csv.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

#include "core/large_buffer.h"
#include "db/kartei/database.h"
#include "db/kartei/selection.h"
#include "util/calendar.h"
#include "util/cp1252.h"
#include "util/text.h"

namespace kartei {

namespace detail {
std::size_t readInTwoPartsFrom = std::size_t{1} << 20;
}  // namespace detail

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  // Nearly every value of a table has nothing to trim.
  if (text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back()))) return text;
  return bw::Trim(text, bw::kBlanksAndTabs);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// "1.234.567": a first group of one to three digits, then groups of three after dots.
bool IsGroupedInteger(std::string_view text) {
  const size_t firstDot = text.find('.');
  if (firstDot == std::string_view::npos || firstDot == 0 || firstDot > 3) return false;
  if (!AllDigits(text.substr(0, firstDot))) return false;
  for (size_t i = firstDot; i < text.size(); i += 4) {
    if (text[i] != '.' || i + 4 > text.size() || !AllDigits(text.substr(i + 1, 3))) return false;
  }
  return true;
}

std::string WithoutDots(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c != '.') digits += c;
  }
  return digits;
}

const char kUtf8Bom[] = "\xEF\xBB\xBF";
const char kNotAnAmount[] = "Erwartet wird eine Zahl wie 1.234,50.";
const char kNoHeader[] = "Zeile 1: Die erste Zeile muss die Spaltennamen enthalten.";

std::string Shown(std::string_view value) {
  std::string shown(value.substr(0, 40));
  if (value.size() > 40) shown += "…";
  return shown;
}

std::string Where(int line, size_t column) {
  return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column);
}

// Whether text is already an amount in the stored form: an optional "-" (not before zero),
// the whole part without leading zeros, "." and the decimals. Three decimals are left out:
// with a single dot they make the amount ambiguous.
bool IsStoredAmount(std::string_view text, int decimals) {
  if (decimals <= 0 || decimals == 3) return false;
  const size_t places = static_cast<size_t>(decimals);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.size() < places + 2 || text[text.size() - places - 1] != '.') return false;
  const std::string_view whole = text.substr(0, text.size() - places - 1);
  const std::string_view fraction = text.substr(text.size() - places);
  if (!AllDigits(whole) || !AllDigits(fraction) || (whole.size() > 1 && whole.front() == '0')) return false;
  return !negative || whole != "0" || fraction.find_first_not_of('0') != std::string_view::npos;
}

// NormalizeAmount into a buffer that the caller keeps from value to value.
bool NormalizeAmountInto(std::string_view text, int decimals, std::string& result, std::string& reason) {
  if (IsStoredAmount(text, decimals)) {
    result.assign(text);
    return true;
  }
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string whole;
  std::string fraction;
  const size_t comma = text.find(',');
  if (comma != std::string_view::npos) {
    // German: decimal comma, dots only as thousands grouping.
    const std::string_view integer = text.substr(0, comma);
    fraction = std::string(text.substr(comma + 1));
    if (!(AllDigits(integer) || IsGroupedInteger(integer)) || !AllDigits(fraction)) {
      reason = kNotAnAmount;
      return false;
    }
    whole = WithoutDots(integer);
  } else {
    const size_t dots = static_cast<size_t>(std::count(text.begin(), text.end(), '.'));
    if (dots == 0 && AllDigits(text)) {
      whole = std::string(text);
    } else if (dots >= 2 && IsGroupedInteger(text)) {
      whole = WithoutDots(text);
    } else if (dots == 1) {
      const size_t dot = text.find('.');
      whole = std::string(text.substr(0, dot));
      fraction = std::string(text.substr(dot + 1));
      if (!AllDigits(whole) || !AllDigits(fraction)) {
        reason = kNotAnAmount;
        return false;
      }
      if (fraction.size() == 3) {
        // 1.234 may be a thousand with grouping or a decimal point: refuse rather than guess.
        reason = "Der Punkt ist mehrdeutig; bitte mit Dezimalkomma schreiben (1234,00 oder 1,234).";
        return false;
      }
    } else {
      reason = kNotAnAmount;
      return false;
    }
  }
  const size_t places = static_cast<size_t>(decimals);
  if (fraction.size() > places) {
    if (fraction.find_first_not_of('0', places) != std::string::npos) {
      reason = "Mehr als " + std::to_string(decimals) + " Nachkommastellen.";
      return false;
    }
    fraction.resize(places);
  }
  fraction.resize(places, '0');
  const size_t firstSignificant = whole.find_first_not_of('0');
  whole = firstSignificant == std::string::npos ? "0" : whole.substr(firstSignificant);
  const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  result.clear();
  if (negative && !zero) result += '-';
  result += whole;
  if (places > 0) {
    result += '.';
    result += fraction;
  }
  return true;
}

// Checks one value against the kind of its field and gives the form to store in value: the
// value itself, a part of it, or the amount as written into scratch; for a date, its key too.
bool CheckValue(const Field& field, std::string_view& value, std::string& scratch, uint64_t& dateKey,
                std::string& why) {
  if (value.empty()) return true;
  switch (field.type) {
    case FieldType::Text:
      return true;
    case FieldType::Date:
      if (const std::string_view trimmed = TrimBlanks(value); (dateKey = RealDateKey(trimmed)) != kNoDate) {
        value = trimmed;
        return true;
      }
      why = "„" + Shown(value) + "“ ist kein gültiges Datum der Form Tag.Monat.Jahr (zum Beispiel 3.3.2006).";
      return false;
    case FieldType::Number:
      if (field.decimals <= 0) {
        const std::string_view trimmed = TrimBlanks(value);
        if (IsWholeNumber(trimmed)) {
          value = trimmed;
          return true;
        }
        why = "„" + Shown(value) + "“ ist keine ganze Zahl.";
        return false;
      }
      if (IsStoredAmount(value, field.decimals)) return true;  // stored as it stands
      if (NormalizeAmountInto(value, field.decimals, scratch, why)) {
        value = scratch;
        return true;
      }
      why = "„" + Shown(value) + "“ ist kein Betrag: " + why;
      return false;
  }
  return true;
}

uint64_t EightBytes(const char* at) {
  uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// The high bit of each byte of the result says whether that byte of bytes is c, exactly: no
// carry runs from one byte into the next.
uint64_t BytesEqualTo(uint64_t bytes, char c) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const uint64_t x = bytes ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// What a byte means in the file: it ends a cell without quotes (";", CR, LF), it is a quote,
// or it ends a stored value (NUL). A value with any of them is written in quotes.
enum ByteRole : uint8_t { kOrdinary = 0, kEndsCell = 1, kQuote = 2, kEndsValue = 4 };

struct ByteRoles {
  uint8_t role[256] = {};
  constexpr ByteRoles() {
    role[static_cast<unsigned char>(';')] = kEndsCell;
    role[static_cast<unsigned char>('\r')] = kEndsCell;
    role[static_cast<unsigned char>('\n')] = kEndsCell;
    role[static_cast<unsigned char>('"')] = kQuote;
    role[0] = kEndsValue;
  }
};
constexpr ByteRoles kByteRoles;

size_t WrittenSize(std::string_view value, bool quoted) {
  if (!quoted) return value.size();
  return value.size() + 2 + static_cast<size_t>(std::count(value.begin(), value.end(), '"'));
}

void AppendValue(std::string& out, std::string_view value, bool quoted) {
  if (!quoted) {
    out.append(value);
    return;
  }
  out += '"';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Writes the file front to back into a buffer that goes to the sink whenever a line ends and
// a good part of it is filled. Most values are copied as they are, byte by byte until their
// NUL; only a record longer than the buffer's margin makes it grow.
class CsvWriter {
public:
  explicit CsvWriter(bw::FileSink& sink) : sink_(sink) { Resize(2 * kHandOverSize); }

  void Value(const char* value) {
    const size_t start = Used();
    const char* p = value;
    while (true) {
      while (out_ < limit_ && kByteRoles.role[static_cast<unsigned char>(*p)] == kOrdinary) *out_++ = *p++;
      if (out_ < limit_) break;
      Resize(2 * text_.size());  // a record longer than the margin
    }
    const char* const first = text_.data() + start;
    if (*p == '\0' && (out_ == first || (!IsBlank(first[0]) && !IsBlank(out_[-1])))) return;
    out_ = text_.data() + start;
    const std::string_view whole(value);
    const size_t written = WrittenSize(whole, true);
    if (start + written + kSlack > text_.size()) Resize(2 * (start + written + kSlack));
    char* q = out_;
    *q++ = '"';
    for (char c : whole) {
      if (c == '"') *q++ = '"';
      *q++ = c;
    }
    *q++ = '"';
    out_ = q;
  }
  // Separators and line ends go into the room kept behind the limit; each value checks it.
  void Separator() { *out_++ = ';'; }
  void LineEnd() {
    *out_++ = '\r';
    *out_++ = '\n';
    if (Used() >= kHandOverSize) HandOver();
  }
  void HandOver() {
    sink_.Write(std::string_view(text_.data(), Used()));
    out_ = text_.data();
  }

private:
  // What the sink is handed at a time, about: large enough that writing costs little per byte,
  // small enough to stay in the processor's cache.
  static constexpr size_t kHandOverSize = size_t{1} << 16;
  // Room behind the limit for the separator and line end written after a value.
  static constexpr size_t kSlack = 8;

  size_t Used() const { return static_cast<size_t>(out_ - text_.data()); }
  void Resize(size_t size) {
    const size_t used = out_ == nullptr ? 0 : Used();
    text_.resize(size);
    out_ = text_.data() + used;
    limit_ = text_.data() + size - kSlack;
  }

  bw::FileSink& sink_;
  std::string text_;
  char* out_ = nullptr;
  char* limit_ = nullptr;
};

// Keeps what it is handed, for a file wanted whole.
class StringSink : public bw::FileSink {
public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

}  // namespace

std::string CsvValue(std::string_view value) {
  const bool quote = value.find_first_of(";\"\r\n") != std::string_view::npos ||
                     (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())));
  std::string written;
  written.reserve(WrittenSize(value, quote));
  AppendValue(written, value, quote);
  return written;
}

void WriteCsv(const Database& db, bw::FileSink& sink) {
  const std::vector<Field>& fields = db.fields();
  const RecordTable& records = db.table();
  CsvWriter writer(sink);
  // Without fields a line per record all the same, each without a value.
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) writer.Separator();
    writer.Value(fields[i].name.c_str());
  }
  writer.LineEnd();
  for (size_t r = 0; r < records.size(); ++r) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) writer.Separator();
      writer.Value(records.Get(r, i));
    }
    writer.LineEnd();
  }
  writer.HandOver();
}

std::string WriteCsv(const Database& db) {
  StringSink sink;
  WriteCsv(db, sink);
  return std::move(sink.text);
}

std::optional<std::string> NormalizeAmount(std::string_view text, int decimals, std::string& reason) {
  std::string amount;
  if (!NormalizeAmountInto(text, decimals, amount, reason)) return std::nullopt;
  return amount;
}

bool IsWholeNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return AllDigits(text);
}

bool IsRealDate(std::string_view text) { return RealDateKey(TrimBlanks(text)) != kNoDate; }

uint64_t RealDateKey(std::string_view text) {
  // Day and month of one or two digits, a year of four, each part closed by its dot or the end.
  int parts[3] = {0, 0, 0};
  size_t digits[3] = {0, 0, 0};
  size_t part = 0;
  for (const char c : text) {
    if (c == '.') {
      if (++part == 3) return kNoDate;
    } else if (IsDigit(c)) {
      parts[part] = parts[part] * 10 + (c - '0');
      if (++digits[part] > (part == 2 ? 4 : 2)) return kNoDate;
    } else {
      return kNoDate;
    }
  }
  if (part != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] != 4) return kNoDate;
  const int day = parts[0], month = parts[1], year = parts[2];
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return kNoDate;
  return DayKey(year, month, day);
}

namespace {

// One cell of a row as it stands in the file: the text between its quotes, if it has them.
struct Cell {
  std::string_view raw;
  bool doubledQuotes = false;  // holds "" for each quote, to be undone
  int line = 0;
};

// The reading of a whole file. Each row is cut into cells and then checked; a fault ends the
// building of records, but the reading goes on as far as a fault of an earlier kind can still
// turn up, so that the file is refused for the same fault as if each kind were checked over the
// whole file before the next.
//
// The file's bytes become the records' store: each value is written, NUL-terminated, over the
// bytes already read, from the beginning of the file on. A value never takes more room than its
// cell and separator (quotes, blanks and UTF-8 only shrink it), so it never reaches a byte not
// yet read; an amount brought into the stored form may grow and then goes into the store after.
class CsvReader {
public:
  CsvReader(std::string&& bytes, const Database& db, const std::vector<ImportColumn>& columns)
      : db_(db), columns_(columns), records_(db.fields().size()) {
    const size_t size = bytes.size();
    fileRef_ = records_.store().Adopt(std::move(bytes));
    file_ = records_.store().MutableAt(fileRef_);
    marked_ = std::string_view(file_, size).substr(0, 3) == kUtf8Bom;
    text_ = std::string_view(file_, size).substr(marked_ ? 3 : 0);
    // Without a mark a file is UTF-8 when it holds bytes beyond ASCII and all of it reads as
    // UTF-8, as spreadsheet programs guess: Windows-1252 text that is also valid UTF-8 hardly
    // occurs, and reading UTF-8 as Windows-1252 would garble every umlaut.
    utf8_ = marked_ || DetectTextFileEncoding(text_) == TextFileEncoding::Utf8;
    holdsNul_ = std::memchr(text_.data(), '\0', text_.size()) != nullptr;
  }

  bool Read(RecordTable& records, std::vector<uint64_t>* journalDates, std::string& error) {
    // One record per line at most: the tables of the records never grow while they fill.
    const size_t lines = LineEnds(0, text_.size()) + 1;
    records_.Reserve(lines);
    if (db_.JournalField() >= 0) bw::ReserveLargeBuffer(journalDates_, lines);
    if (position_ < text_.size()) {
      if (!SplitRow()) {
        error = syntaxError_;
        return false;
      }
      ReadHeader();
      if (!ReadRowsInTwoParts() && !ReadRows()) {
        error = syntaxError_;
        return false;
      }
    } else {
      Fault(Kind::NoHeader, 0, kNoHeader);
    }
    if (fault_ != Kind::None) {
      error = faultText_;
      return false;
    }
    records = std::move(records_);
    if (journalDates != nullptr) *journalDates = std::move(journalDates_);
    return true;
  }

private:
  // The reader of the rows from the line that begins at from up to to, in a file whose header
  // whole has read: its values are written over the file's bytes from from on, and its lines
  // are counted from 1 (Join turns them into lines of the whole file).
  CsvReader(const CsvReader& whole, size_t from, size_t to)
      : db_(whole.db_),
        columns_(whole.columns_),
        records_(whole.db_.fields().size()),
        fileRef_(whole.fileRef_),
        file_(whole.file_),
        marked_(whole.marked_),
        utf8_(whole.utf8_),
        text_(whole.text_.substr(0, to)),
        holdsNul_(whole.holdsNul_),
        written_(static_cast<size_t>(whole.text_.data() - whole.file_) + from),
        part_(true),
        position_(from),
        fieldOfColumn_(whole.fieldOfColumn_) {
    const size_t lines = LineEnds(from, to) + 1;
    records_.Reserve(lines);
    if (db_.JournalField() >= 0) bw::ReserveLargeBuffer(journalDates_, lines);
  }

  // False, with syntaxError_, for quotes that do not close or text after a closing quote.
  bool ReadRows() {
    while (position_ < text_.size()) {
      if (!SplitRow()) return false;
      ReadRow();
    }
    return true;
  }

  // A large file whose values hold no quotes, so that every line feed ends a row, is read in
  // two parts at once, each over its own bytes: the second from the first line that begins
  // after the middle. Its rows then follow those of the first, and of the faults of both the one
  // of the earlier kind counts, or the first one's. False when the file is not read so.
  bool ReadRowsInTwoParts() {
    if (fault_ != Kind::None || text_.size() - position_ < detail::readInTwoPartsFrom ||
        std::memchr(text_.data(), '"', text_.size()) != nullptr) {
      return false;
    }
    const void* lineFeed = std::memchr(text_.data() + text_.size() / 2, '\n', text_.size() - text_.size() / 2);
    if (lineFeed == nullptr) return false;
    const size_t middle = static_cast<size_t>(static_cast<const char*>(lineFeed) - text_.data()) + 1;
    if (middle <= position_ || middle >= text_.size()) return false;

    CsvReader later(*this, middle, text_.size());
    std::exception_ptr laterFailure;
    std::thread second;
    try {
      second = std::thread([&later, &laterFailure] {
        try {
          later.ReadRows();
        } catch (...) {
          laterFailure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      return false;  // no second thread to be had: read in one
    }
    const size_t end = text_.size();
    text_ = text_.substr(0, middle);
    try {
      ReadRows();
    } catch (...) {
      second.join();
      throw;
    }
    second.join();
    text_ = std::string_view(text_.data(), end);
    position_ = end;
    if (laterFailure) std::rethrow_exception(laterFailure);
    Join(later);
    return true;
  }

  // Takes over what the reader of the second part read: its fault when that is of an earlier
  // kind, with the line counted through the whole file; else its records.
  void Join(CsvReader& later) {
    if (later.fault_ < fault_) {
      const std::string counted = "Zeile " + std::to_string(later.faultLine_);
      const int line = later.faultLine_ + line_ - 1;
      Fault(later.fault_, line, "Zeile " + std::to_string(line) + later.faultText_.substr(counted.size()));
    }
    if (fault_ != Kind::None) return;
    const size_t first = records_.size();
    records_.AppendRecordsOf(later.records_);
    for (Deferred& value : later.deferred_) records_.Set(first + value.record, value.field, value.text);
    journalDates_.insert(journalDates_.end(), later.journalDates_.begin(), later.journalDates_.end());
    line_ += later.line_ - 1;
  }

  // The kinds of fault in the order in which they are looked for: no header line, UTF-8 that
  // does not fit, a header line with a column unknown or twice, a record in error.
  enum class Kind { NoHeader, Utf8, Header, Row, None };

  // text begins with "Zeile " and line, unless line is 0.
  void Fault(Kind kind, int line, std::string text) {
    if (kind >= fault_) return;
    fault_ = kind;
    faultLine_ = line;
    faultText_ = std::move(text);
  }

  bool IsLineEnd(size_t at) const { return text_[at] == '\r' || text_[at] == '\n'; }

  // Eight bytes at a time.
  size_t LineEnds(size_t from, size_t to) const {
    size_t count = 0;
    size_t at = from;
    for (; at + 8 <= to; at += 8) {
      const uint64_t lineFeeds = BytesEqualTo(EightBytes(text_.data() + at), '\n');
      count += static_cast<size_t>(((lineFeeds >> 7) * 0x0101010101010101ULL) >> 56);
    }
    for (; at < to; ++at) count += text_[at] == '\n';
    return count;
  }

  // The first ";", CR or LF from i on (or the end): cells are short, but most are found in the
  // first eight bytes looked at together.
  size_t CellEnd(size_t i) const {
    const size_t n = text_.size();
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 8 <= n; i += 8) {
        const uint64_t bytes = EightBytes(text_.data() + i);
        const uint64_t ends = BytesEqualTo(bytes, ';') | BytesEqualTo(bytes, '\r') | BytesEqualTo(bytes, '\n');
        if (ends != 0) return i + static_cast<size_t>(std::countr_zero(ends) / 8);
      }
    }
    while (i < n && !(kByteRoles.role[static_cast<unsigned char>(text_[i])] & kEndsCell)) ++i;
    return i;
  }

  // Cuts the next row into cells. Line ends (CR LF, LF or CR) end a row outside quotes and are
  // kept as they are inside them. False, with syntaxError_, for quotes that do not close or
  // text after a closing quote.
  bool SplitRow() {
    const size_t n = text_.size();
    size_t i = position_;
    cells_.clear();
    rowLine_ = line_;
    while (true) {
      Cell cell;
      cell.line = line_;
      const size_t column = cells_.size() + 1;
      if (i < n && text_[i] == '"') {
        const size_t begin = ++i;
        while (true) {
          if (i >= n) {
            syntaxError_ = Where(cell.line, column) +
                           ": Das Anführungszeichen am Anfang des Wertes wird nicht geschlossen.";
            return false;
          }
          const char c = text_[i];
          if (c == '"') {
            if (i + 1 < n && text_[i + 1] == '"') {
              cell.doubledQuotes = true;
              i += 2;
              continue;
            }
            break;
          }
          if (c == '\n' || (c == '\r' && !(i + 1 < n && text_[i + 1] == '\n'))) ++line_;
          ++i;
        }
        cell.raw = text_.substr(begin, i - begin);
        ++i;
        if (i < n && text_[i] != ';' && !IsLineEnd(i)) {
          syntaxError_ = Where(cell.line, column) +
                         ": Nach dem schließenden Anführungszeichen folgt weder „;“ noch das Zeilenende.";
          return false;
        }
      } else {
        const size_t begin = i;
        i = CellEnd(i);
        cell.raw = text_.substr(begin, i - begin);
      }
      cells_.push_back(cell);
      if (i < n && text_[i] == ';') {
        ++i;
        continue;
      }
      break;
    }
    if (i < n && text_[i] == '\r') {
      ++i;
      if (i < n && text_[i] == '\n') ++i;
      ++line_;
    } else if (i < n && text_[i] == '\n') {
      ++i;
      ++line_;
    }
    position_ = i;
    return true;
  }

  // The cell's text in Windows-1252, quotes undone: a view of the file where it can be, else of
  // buffer. False, with the fault noted, for UTF-8 that does not fit.
  bool CellText(size_t column, std::string& buffer, std::string_view& text) {
    const Cell& cell = cells_[column];
    text = cell.raw;
    if (cell.doubledQuotes) {
      buffer.clear();
      for (size_t i = 0; i < text.size(); ++i) {
        buffer += text[i];
        if (text[i] == '"') ++i;  // the second of the pair
      }
      text = buffer;
    }
    if (!utf8_) return true;
    auto converted = Utf8ToCp1252(std::string(text));
    if (!converted) {
      Fault(Kind::Utf8, cell.line, Where(cell.line, column + 1) +
                            (marked_ ? ": Die Datei ist als UTF-8 gekennzeichnet, aber dieser Wert ist kein UTF-8 "
                                       "oder enthält ein Zeichen, das es in Windows-1252 nicht gibt."
                                     : ": Die Datei ist in UTF-8 geschrieben, aber dieser Wert enthält ein Zeichen, "
                                       "das es in Windows-1252 nicht gibt."));
      return false;
    }
    buffer = std::move(*converted);
    text = buffer;
    return true;
  }

  // After a fault only a fault of an earlier kind matters: UTF-8 the cells from first on cannot
  // be read as (the cells before it are read and may already be overwritten).
  void CheckUtf8Only(size_t first = 0) {
    if (!utf8_ || fault_ <= Kind::Utf8) return;
    std::string_view text;
    for (size_t c = first; c < cells_.size(); ++c) {
      if (!CellText(c, cellBuffer_, text)) return;
    }
  }

  bool RowIsEmpty() const {
    for (const Cell& cell : cells_) {
      if (!cell.raw.empty()) return false;
    }
    return true;
  }

  void ReadHeader() {
    if (RowIsEmpty()) {
      Fault(Kind::NoHeader, 0, kNoHeader);
      return;
    }
    std::vector<std::string> names(cells_.size());
    for (size_t c = 0; c < cells_.size(); ++c) {
      std::string_view text;
      if (!CellText(c, cellBuffer_, text)) return;
      names[c] = std::string(text);
    }
    for (size_t c = 0; c < names.size(); ++c) {
      const std::string& name = names[c];
      int field = -1;
      for (const ImportColumn& column : columns_) {
        if (column.name == name) {
          field = column.field;
          break;
        }
      }
      if (field < 0) {
        std::string error = Where(rowLine_, c + 1) + ": Die Spalte „" + Shown(name) + "“ ist unbekannt.";
        // A header like "WÃ¤hrung" is UTF-8 read as Windows-1252: say so, it is easy to fix.
        const auto asUtf8 = utf8_ ? std::nullopt : Utf8ToCp1252(name);
        if (asUtf8 && *asUtf8 != name) {
          error += " Die Datei scheint UTF-8 ohne Byte-Order-Mark zu sein; bitte als Windows-1252 oder als UTF-8 "
                   "mit Byte-Order-Mark speichern.";
        }
        Fault(Kind::Header, rowLine_, std::move(error));
        return;
      }
      for (size_t earlier = 0; earlier < c; ++earlier) {
        if (fieldOfColumn_[earlier] == field) {
          Fault(Kind::Header, rowLine_, Where(rowLine_, c + 1) + ": Die Spalte „" + Shown(name) + "“ steht schon in Spalte " +
                                  std::to_string(earlier + 1) + ".");
          return;
        }
      }
      fieldOfColumn_.push_back(field);
    }
  }

  void ReadRow() {
    if (fault_ != Kind::None) {
      CheckUtf8Only();
      return;
    }
    // Rows of empty values carry no booking.
    if (RowIsEmpty()) return;
    if (cells_.size() > fieldOfColumn_.size()) {
      Fault(Kind::Row, rowLine_, Where(rowLine_, fieldOfColumn_.size() + 1) + ": Die Zeile hat " +
                           std::to_string(cells_.size()) + " Werte, die Kopfzeile aber nur " +
                           std::to_string(fieldOfColumn_.size()) + " Spalten.");
      CheckUtf8Only();
      return;
    }
    // A cut line would fill the columns it lacks with nothing (an account 0 in a KNE file).
    if (cells_.size() < fieldOfColumn_.size()) {
      Fault(Kind::Row, rowLine_, Where(rowLine_, cells_.size() + 1) + ": Die Zeile hat nur " + std::to_string(cells_.size()) +
                           (cells_.size() == 1 ? " Wert" : " Werte") + ", die Kopfzeile aber " +
                           std::to_string(fieldOfColumn_.size()) + " Spalten.");
      CheckUtf8Only();
      return;
    }
    const std::vector<Field>& fields = db_.fields();
    const size_t record = records_.AddRecord();
    if (db_.JournalField() >= 0) journalDates_.push_back(kNoDate);
    for (size_t c = 0; c < cells_.size(); ++c) {
      std::string_view value;
      if (!CellText(c, cellBuffer_, value)) return;
      const size_t field = static_cast<size_t>(fieldOfColumn_[c]);
      bool valid = false;
      if (holdsNul_ && value.find('\0') != std::string_view::npos) {
        // A text ends at its first NUL: what follows would be lost.
        why_ = "Der Wert enthält ein Nullzeichen (Byte 0), das in einem Text der Datenbank nicht stehen kann.";
      } else {
        uint64_t dateKey = kNoDate;
        valid = CheckValue(fields[field], value, amountBuffer_, dateKey, why_);
        if (static_cast<int>(field) == db_.JournalField()) journalDates_[record] = dateKey;
      }
      if (!valid) {
        Fault(Kind::Row, cells_[c].line, Where(cells_[c].line, c + 1) + " („" + fields[field].name + "“): " + why_);
        CheckUtf8Only(c + 1);
        return;
      }
      if (value.empty()) continue;
      // Everything before the next cell is read.
      const char* const unread = c + 1 < cells_.size() ? cells_[c + 1].raw.data() : text_.data() + position_;
      char* const place = file_ + written_;
      if (static_cast<size_t>(unread - place) > value.size()) {
        std::memmove(place, value.data(), value.size());
        place[value.size()] = '\0';
        records_.SetStored(record, field, fileRef_ + static_cast<TextRef>(written_));
        written_ += value.size() + 1;
      } else if (part_) {
        // Only the whole reader's table has the store: set once the parts are joined.
        deferred_.push_back(Deferred{record, field, std::string(value)});
      } else {
        records_.Set(record, field, value);
      }
    }
  }

  const Database& db_;
  const std::vector<ImportColumn>& columns_;
  RecordTable records_;
  TextRef fileRef_ = 0;     // the file's first byte in the store
  char* file_ = nullptr;
  bool marked_ = false;  // begins with the UTF-8 byte-order mark
  bool utf8_ = false;
  std::string_view text_;   // the file after its byte-order mark
  bool holdsNul_ = false;   // whether a NUL byte stands anywhere in it
  size_t written_ = 0;      // bytes of values written over the file
  // A part's reader: a value that does not fit over the file waits for the join.
  bool part_ = false;
  struct Deferred {
    size_t record;
    size_t field;
    std::string text;
  };
  std::vector<Deferred> deferred_;

  size_t position_ = 0;
  int line_ = 1;
  int rowLine_ = 1;
  std::vector<Cell> cells_;
  std::vector<int> fieldOfColumn_;
  std::string cellBuffer_;
  std::string amountBuffer_;
  std::vector<uint64_t> journalDates_;  // per record, the date of the journal's field
  std::string why_;

  std::string syntaxError_;
  Kind fault_ = Kind::None;
  int faultLine_ = 0;
  std::string faultText_;
};

}  // namespace

bool ReadCsv(std::string&& bytes, const Database& db, const std::vector<ImportColumn>& columns,
             RecordTable& records, std::string& error, std::vector<uint64_t>* journalDates) {
  return CsvReader(std::move(bytes), db, columns).Read(records, journalDates, error);
}

bool ReadCsv(std::string_view bytes, const Database& db, const std::vector<ImportColumn>& columns,
             std::vector<std::vector<std::string>>& records, std::string& error) {
  RecordTable table;
  if (!ReadCsv(std::string(bytes), db, columns, table, error)) return false;
  std::vector<std::vector<std::string>> result(table.size());
  for (size_t r = 0; r < table.size(); ++r) {
    for (size_t f = 0; f < table.fieldCount(); ++f) result[r].emplace_back(table.Get(r, f));
  }
  records = std::move(result);
  return true;
}

}  // namespace kartei
