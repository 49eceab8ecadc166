#pragma once
// Numbers in edit controls, written with the regional decimal symbol and read back with a
// comma always taken as the decimal point.
#include <windows.h>

// The first character of win.ini "intl"/"sDecimal" ("," when the key is absent or empty),
// read on first use and kept for the rest of the process.
char DecimalSymbol();
// Shows value with exactly decimals digits after the regional decimal symbol.
void SetWindowNumber(HWND window, double value, int decimals);
// The window's text as a number rounded to decimals digits; text that is no number gives 0.
double GetWindowNumber(HWND window, int decimals);
