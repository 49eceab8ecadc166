#include "pages/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "util/number_parse.h"

namespace {

constexpr int kSignificantDigits = 17;

// The 17 significant digits of |value| (correctly rounded) and the decimal exponent of the
// first one. value must be finite.
void SignificantDigits(double value, std::string& digits, int& exponent) {
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  digits.clear();
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] != '.') digits.push_back(text[i]);
  }
  exponent = std::atoi(std::string(text.substr(i + 1)).c_str());
}

// Adds one unit to a string of decimal digits ("999" becomes "1000").
void Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string FormatNumberText(double value, int decimals, bool localized, char decimalSymbol) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  std::string digits;
  int exponent = 0;
  SignificantDigits(value, digits, exponent);

  // units: |value| * 10^decimals as a digit string, cut and rounded on the 17-digit form.
  const long long kept = static_cast<long long>(exponent) + decimals + 1;
  std::string units;
  if (kept >= kSignificantDigits) {
    units = digits;
    units.append(static_cast<std::size_t>(kept - kSignificantDigits), '0');
  } else if (kept >= 0) {
    units = digits.substr(0, static_cast<std::size_t>(kept));
    if (digits[static_cast<std::size_t>(kept)] >= '5') Increment(units);
  }
  const std::size_t firstNonZero = units.find_first_not_of('0');
  units = firstNonZero == std::string::npos ? std::string() : units.substr(firstNonZero);
  const auto fraction = static_cast<std::size_t>(decimals);
  if (units.size() < fraction + 1) units.insert(0, fraction + 1 - units.size(), '0');

  // A negative value keeps its sign even when it rounds to zero, as the C library writes it.
  std::string text = std::signbit(value) ? "-" : "";
  text += units.substr(0, units.size() - fraction);
  if (fraction > 0) {
    text += localized ? decimalSymbol : '.';
    text += units.substr(units.size() - fraction);
  }
  return text;
}

double ParseNumberText(const std::string& text, int decimals) {
  std::string normalized = text;
  for (char& c : normalized) {
    if (c == ',') c = '.';
  }
  const double value = LeadingDouble(normalized);
  if (!std::isfinite(value)) return value;
  if (decimals < 0) decimals = 0;
  std::string digits;
  int exponent = 0;
  SignificantDigits(value, digits, exponent);
  // Every one of the 17 digits lies before the cut: the text would read back as the value
  // itself (17 digits identify a double), so the text need not be built at all.
  if (static_cast<long long>(exponent) + decimals + 1 >= kSignificantDigits) return value;
  return LeadingDouble(FormatNumberText(value, decimals, false));
}
