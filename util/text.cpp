/*
 * Implements bw's shared text helpers on plain bytes: trimming by a character set, filling "%1" to
 * "%9" placeholders, spelling out German letters of Windows-1252 text, and changing the case of
 * ASCII letters only. None of them consults the C locale, so results stay the same whatever locale
 * the program sets.
 */
#include "util/text.h"

#include <vector>

namespace bw {

// The result is a view into text, so it is valid only as long as the caller's text lives.
std::string_view Trim(std::string_view text, std::string_view characters) {
  // Most texts have nothing to trim: two looks tell.
  if (text.empty() || (characters.find(text.front()) == std::string_view::npos &&
                       characters.find(text.back()) == std::string_view::npos)) {
    return text;
  }
  const std::size_t first = text.find_first_not_of(characters);
  // When every character is in the set, an empty view at the end of text is returned, so it still
  // points into text.
  if (first == std::string_view::npos) return text.substr(text.size());
  const std::size_t last = text.find_last_not_of(characters);
  // Example: for "  ab " first is 2 and last is 3, so substr(2, 2) gives "ab".
  return text.substr(first, last - first + 1);
}

std::string Substitute(std::string_view text, std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> values(arguments);
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only one digit follows a percent sign, so at most nine arguments can be named and "%10" is
    // argument one followed by "0".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
      // A number without an argument falls through, so the percent sign is copied here and the
      // digit on the next round.
      if (index < values.size()) {
        result += values[index];
        // Skips the digit; the value is appended, not scanned again, so percent signs inside it
        // stay.
        ++i;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

std::string WriteOutUmlauts(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    // The cast lets bytes above 0x7F match the case labels, which a signed char could never equal.
    switch (static_cast<unsigned char>(c)) {
      case 0xF6: result += "oe"; break;  // ö
      case 0xE4: result += "ae"; break;  // ä
      case 0xFC: result += "ue"; break;  // ü
      case 0xC4: result += "Ae"; break;  // Ä
      case 0xD6: result += "Oe"; break;  // Ö
      case 0xDC: result += "Ue"; break;  // Ü
      case 0xDF: result += "ss"; break;  // ß
      default: result += c; break;
    }
  }
  return result;
}

std::string AsciiUpperCase(std::string text) {
  for (char& c : text) {
    // A plain range check instead of toupper keeps bytes above 0x7F unchanged under any locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string AsciiLowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace bw
