#include "util/number_parse.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips white space and an optional sign; returns the position after them.
std::size_t SkipBlanksAndSign(std::string_view text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  return i;
}

}  // namespace

int64_t LeadingInteger(std::string_view text) {
  bool negative = false;
  std::size_t i = SkipBlanksAndSign(text, negative);
  // Accumulated as a magnitude; the negative limit is one larger than the positive one.
  const uint64_t limit = negative ? uint64_t{1} << 63 : uint64_t{std::numeric_limits<int64_t>::max()};
  uint64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit;
      while (i < text.size() && IsDigit(text[i])) ++i;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<int64_t>(magnitude);
  if (magnitude == (uint64_t{1} << 63)) return std::numeric_limits<int64_t>::min();
  return -static_cast<int64_t>(magnitude);
}

double LeadingDouble(std::string_view text) {
  bool negative = false;
  const std::size_t start = SkipBlanksAndSign(text, negative);
  std::size_t i = start;

  std::size_t integerDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++integerDigits;
  std::size_t fractionDigits = 0;
  if (i < text.size() && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < text.size() && IsDigit(text[j])) ++j, ++fractionDigits;
    // A lone point is no number; "5." and ".5" are.
    if (integerDigits + fractionDigits > 0) i = j;
  }
  if (integerDigits + fractionDigits == 0) return 0.0;
  const std::size_t mantissaEnd = i;

  // An exponent counts only with at least one digit: "1e" and "1e+" read as 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }

  const std::string_view number = text.substr(start, i - start);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Decide between overflow and underflow from the decimal exponent of the first
    // significant digit, as the C library does (infinity or zero).
    long long exponent = 0;
    std::size_t firstSignificant = std::string::npos;
    long long position = static_cast<long long>(integerDigits);  // decimal places left of the point
    for (std::size_t k = start; k < mantissaEnd; ++k) {
      if (text[k] == '.') continue;
      --position;
      if (text[k] != '0') {
        firstSignificant = k;
        exponent = position;
        break;
      }
    }
    if (firstSignificant == std::string::npos) return negative ? -0.0 : 0.0;
    if (mantissaEnd < i) {
      const int64_t written = LeadingInteger(text.substr(mantissaEnd + 1, i - mantissaEnd - 1));
      const long long bound = std::numeric_limits<long long>::max() / 4;
      exponent += written > bound ? bound : (written < -bound ? -bound : written);
    }
    const double magnitude = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
  }
  if (error != std::errc() || end != number.data() + number.size()) return 0.0;
  return negative ? -value : value;
}

bool ReadUnsigned(std::string_view text, uint32_t& value) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '-') return false;
  const std::size_t first = i;
  if (i < text.size() && text[i] == '+') ++i;
  const std::size_t digitsStart = i;
  uint64_t result = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    result = result * 10 + static_cast<uint64_t>(text[i] - '0');
    if (result > UINT32_MAX) result = UINT32_MAX + uint64_t{1};  // saturates below
  }
  if (i == digitsStart) return false;
  // A zero counts as read only when the text starts with it: "+0" is refused like "+".
  if (result == 0 && text[first] != '0') return false;
  for (; i < text.size(); ++i) {
    if (!isBlank(text[i])) return false;
  }
  value = result > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(result);
  return true;
}
