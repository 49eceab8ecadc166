#pragma once
// Numbers as the text of an edit control: fixed decimals, the regional decimal symbol,
// a comma always read as a decimal point.
#include <string>

// value with exactly decimals digits after the point; a half rounds away from zero (judged on
// the 17-significant-digit form). localized: "." becomes decimalSymbol. No grouping.
// The text is never cut: a value whose fixed text is longer than an edit buffer of 128 bytes
// (1e300 has 301 digits) is written whole, since a cut text would stand for another number.
// Negative decimals count as 0; a negative value keeps its "-" even when it rounds to zero
// ("-0.00"); infinities and NaN give "inf", "-inf" and "nan".
std::string FormatNumberText(double value, int decimals, bool localized, char decimalSymbol = ',');
// The text-to-number half of GetWindowNumber: "," read as ".", leading number, then rounded
// to decimals digits by the rule of FormatNumberText. The whole text is read, however long.
// A value whose 17 significant digits all lie before the cut is returned as it is (its fixed
// text would read back as the same value), so no long text is built; an overflowing text
// reads as an infinity, as the C library's reading gives it.
double ParseNumberText(const std::string& text, int decimals);
