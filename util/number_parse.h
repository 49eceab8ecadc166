#pragma once
// The C library's lenient number reading, pinned down: leading white space, an optional
// sign, then digits; reading stops at the first character that does not fit.
#include <cstdint>
#include <string_view>

// The value of the leading decimal digits (no digits give 0). Saturates instead of overflowing.
int64_t LeadingInteger(std::string_view text);
// The leading decimal number with "." as decimal point and an optional exponent (no number gives 0).
double LeadingDouble(std::string_view text);
