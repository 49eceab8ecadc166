/*
 * Converts between single-byte Windows-1252 text and UTF-8, and guesses which of the two a file's
 * bytes use. Decoding takes each byte through CodePointOf and then AppendUtf8. Encoding takes each
 * character through DecodeUtf8 and then ByteOf, and stops at the first one that fails.
 * DetectTextFileEncoding uses DecodeUtf8 only to check that the bytes are valid.
 */
#include "util/cp1252.h"

#include <cstdint>

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves unassigned.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

constexpr char32_t kReplacement = 0xFFFD;

char32_t CodePointOf(unsigned char byte) {
  // Only 0x80 to 0x9F differ from their byte value; every other byte is its own code point, so
  // 0xFC gives U+00FC.
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char32_t mapped = kHighControls[byte - 0x80];
  return mapped != 0 ? mapped : kReplacement;
}

// Writes one to three bytes, which is enough because CodePointOf never yields more than U+FFFD.
// Example: U+00FC takes the two-byte branch, 0xC0|3 and 0x80|0x3C, giving C3 BC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The byte that writes c, or -1 when the code page has none (the C1 controls included).
int ByteOf(char32_t c) {
  // Code points that equal their byte value return at once. The C1 controls 0x80 to 0x9F reach the
  // table search and, not being listed there, give -1.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == c) return 0x80 + i;
  }
  return -1;
}

// Decodes one UTF-8 sequence at text[i]; false for anything malformed (overlong forms,
// surrogates, values past U+10FFFF, cut sequences).
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& out) {
  const auto lead = static_cast<unsigned char>(text[i]);
  int length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    out = lead;
    ++i;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // Leads 0xC0 and 0xC1 fall to the final else, as they could only start overlong two-byte
    // forms.
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  // Checked before any continuation byte is read, so a sequence cut off at the end never reads
  // past text; callers keep i below text.size().
  if (text.size() - i < static_cast<std::size_t>(length)) return false;
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong three- and four-byte forms. Example: E2 82 AC builds 0x2, then
  // 0x82, then 0x20AC, which passes.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  out = value;
  i += length;
  return true;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (const char c : text) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Utf8ToCp1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    // All or nothing: the first bad sequence or unwritable character returns nullopt and drops
    // what was already converted.
    if (!DecodeUtf8(text, i, c)) return std::nullopt;
    const int byte = ByteOf(c);
    if (byte < 0) return std::nullopt;
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

std::size_t Utf8BomLength(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

TextFileEncoding DetectTextFileEncoding(std::string_view bytes) {
  if (Utf8BomLength(bytes) != 0) return TextFileEncoding::Utf8WithBom;
  bool high = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t ignored = 0;
    // A high byte that starts no valid sequence decides Windows-1252 at once; a valid one sets
    // high and moves i past the whole sequence.
    if (!DecodeUtf8(bytes, i, ignored)) return TextFileEncoding::Cp1252;
    high = true;
  }
  return high ? TextFileEncoding::Utf8 : TextFileEncoding::Cp1252;
}
