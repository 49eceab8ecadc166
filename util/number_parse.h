#pragma once
// The C library's lenient number reading, pinned down: leading white space, an optional
// sign, then digits; reading stops at the first character that does not fit.
#include <cstdint>
#include <string_view>

// The value of the leading decimal digits (no digits give 0). Saturates instead of overflowing.
int64_t LeadingInteger(std::string_view text);
// The leading decimal number with "." as decimal point and an optional exponent (no number gives 0).
double LeadingDouble(std::string_view text);

// An unsigned number as an edit field holds it, read strictly: blanks and tabs around it, an
// optional "+", then decimal digits and nothing else. A "-", no digits, or a zero written with
// a sign ("+0") is refused (false, value unchanged); a number beyond 32 bits reads as
// 4294967295, so that a range check names the range instead of calling it no number.
bool ReadUnsigned(std::string_view text, uint32_t& value);
