#include "pages/win/number_text_win.h"

#include <string>

#include "pages/number_text.h"

char DecimalSymbol() {
  static const char symbol = [] {
    char value[8] = {};
    GetProfileStringA("intl", "sDecimal", ",", value, sizeof value);
    // An empty setting would put a NUL into the text and cut it at the decimal point.
    return value[0] != '\0' ? value[0] : ',';
  }();
  return symbol;
}

void SetWindowNumber(HWND window, double value, int decimals) {
  // The text is set whole, however long; a cut number would read back as another value.
  const std::string text = FormatNumberText(value, decimals, true, DecimalSymbol());
  SetWindowTextA(window, text.c_str());
}

double GetWindowNumber(HWND window, int decimals) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return ParseNumberText(text, decimals);
}
