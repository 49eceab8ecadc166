/*
 * Reads bookings as maps from field name to value, from one of two sources. One is an
 * expected.json, parsed by a small JSON reader that accepts only objects, arrays and strings and
 * converts every string from UTF-8 to Windows-1252. The other is a semicolon-separated table whose
 * first row names the fields. Either way the file is read whole into memory first, and a file that
 * cannot be read counts as empty text.
 */
#include "testing/booking_tables.h"

#include <cstdint>
#include <string_view>

#include "core/files.h"
#include "util/cp1252.h"

namespace bw::testing {

namespace {

// The whole file; an empty text when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file) {
  std::string bytes;
  // A true result from ReadFileBytes stands for failure here, so the bytes are kept only when it
  // returns false.
  return ReadFileBytes(file.string(), bytes) ? std::string() : bytes;
}

// Encodes one code point in 1 to 4 UTF-8 bytes by size; for example 0xE9 falls below 0x800 and
// becomes 0xC3 0xA9.
void AppendUtf8(std::string& text, uint32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Just enough JSON for the shape above: objects, arrays and strings; the parse fails on
// anything else.
class JsonReader {
public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The top level must be an object whose only key is "bookings", given once; an empty object, a
  // second "bookings" or any other key gives nullopt, and so does anything but whitespace after
  // the closing brace.
  std::optional<std::vector<BookingRow>> Bookings() {
    std::vector<BookingRow> rows;
    if (!Take('{')) return std::nullopt;
    bool found = false;
    if (!Peek('}')) {
      do {
        std::string key;
        if (!String(key) || !Take(':')) return std::nullopt;
        if (key != "bookings" || found || !Rows(rows)) return std::nullopt;
        found = true;
      } while (Take(','));
    }
    if (!Take('}') || !found) return std::nullopt;
    SkipSpace();
    if (at_ != text_.size()) return std::nullopt;
    return rows;
  }

private:
  // Each element must be an object whose values are all strings; a key repeated within one row
  // keeps its last value, and "[]" yields no rows.
  bool Rows(std::vector<BookingRow>& rows) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
      BookingRow row;
      if (!Take('{')) return false;
      if (!Peek('}')) {
        do {
          std::string key, value;
          if (!String(key) || !Take(':') || !String(value)) return false;
          row[key] = value;
        } while (Take(','));
      }
      if (!Take('}')) return false;
      rows.push_back(std::move(row));
    } while (Take(','));
    return Take(']');
  }

  bool String(std::string& out) {
    if (!Take('"')) return false;
    std::string utf8;
    while (at_ < text_.size() && text_[at_] != '"') {
      const char c = text_[at_++];
      if (c != '\\') {
        utf8 += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char escape = text_[at_++];
      switch (escape) {
        case '"': case '\\': case '/': utf8 += escape; break;
        case 'b': utf8 += '\b'; break;
        case 'f': utf8 += '\f'; break;
        case 'n': utf8 += '\n'; break;
        case 'r': utf8 += '\r'; break;
        case 't': utf8 += '\t'; break;
        case 'u': {
          uint32_t code = 0;
          if (!Hex(code)) return false;
          if (code >= 0xD800 && code < 0xDC00) {
            uint32_t low = 0;
            if (!Take('\\') || at_ >= text_.size() || text_[at_++] != 'u' || !Hex(low) || low < 0xDC00 ||
                low >= 0xE000) {
              return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(utf8, code);
          break;
        }
        default: return false;
      }
    }
    // Running out of text before the closing quote fails the parse.
    if (at_ >= text_.size()) return false;
    ++at_;
    const std::optional<std::string> text = Utf8ToCp1252(utf8);
    if (!text) return false;
    out = *text;
    return true;
  }

  // Reads exactly four hex digits of either case and adds them onto code, so callers start with
  // code at 0; fewer than four remaining characters fail before anything is read.
  bool Hex(uint32_t& code) {
    if (text_.size() - at_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      code = code * 16 + static_cast<uint32_t>(digit);
    }
    return true;
  }

  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  // Skips whitespace first, so both Peek and Take let whitespace stand before any token.
  bool Peek(char c) {
    SkipSpace();
    return at_ < text_.size() && text_[at_] == c;
  }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// The rows of cells of a CSV text; quoted cells may hold ";", '"' (doubled) and line ends.
std::vector<std::vector<std::string>> SplitCsv(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote character and does not end the quoted
      // part.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
      continue;
    }
    // Marks the current line as having content; the opening quote itself sets it, so a line
    // holding only a quoted cell still counts.
    any = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      row.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\r' || c == '\n') {
      // CR LF counts as one line end; an empty line yields a row with one empty cell.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(std::move(cell));
      cell.clear();
      rows.push_back(std::move(row));
      row.clear();
      any = false;
    } else {
      cell += c;
    }
  }
  // Flushes a last line without a line end; text ending in a line end adds no empty row, so
  // "a;b\n" and "a;b" both give one row.
  if (any) {
    row.push_back(std::move(cell));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

std::optional<std::vector<BookingRow>> ReadExpectedBookings(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overload keeps a missing file from throwing; unreadable contents reach the
  // parser as empty text, which fails at the opening brace.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return JsonReader(ReadBytes(file)).Bookings();
}

// Row 0 is the header; each later row maps header names to cells by position, so extra cells are
// dropped, missing cells leave the field absent, and a repeated header name keeps the later
// column.
std::vector<BookingRow> ReadBookingTable(const std::filesystem::path& file) {
  const std::vector<std::vector<std::string>> rows = SplitCsv(ReadBytes(file));
  std::vector<BookingRow> bookings;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    BookingRow booking;
    for (std::size_t c = 0; c < rows[0].size() && c < rows[r].size(); ++c) booking[rows[0][c]] = rows[r][c];
    bookings.push_back(std::move(booking));
  }
  return bookings;
}

}  // namespace bw::testing
