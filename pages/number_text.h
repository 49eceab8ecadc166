#pragma once
// Numbers as the text of an edit control: fixed decimals, the regional decimal symbol,
// a comma always read as a decimal point.
#include <string>

// value with exactly decimals digits after the point; a half rounds away from zero (judged on
// the 17-significant-digit form). localized: "." becomes decimalSymbol. No grouping.
std::string FormatNumberText(double value, int decimals, bool localized, char decimalSymbol = ',');
// The text-to-number half of GetWindowNumber: "," read as ".", leading number, then rounded
// to decimals digits by the rule of FormatNumberText.
double ParseNumberText(const std::string& text, int decimals);
